// Boards as text pictures, 12 lines of 11 characters, for tests and debugging.
#pragma once

#include "grille.h"

#include <string>
#include <string_view>

namespace vz {

// One character per cell, row 0 first, each line ended by '\n': '.' for an empty cell,
// the Tag for a figure ('1'..'5'), '?' for a Tag that is neither.
std::string TexteGrille(const Grille& g);

// '#' for a cell with BorderStyle 1, '.' otherwise.
std::string TexteSelection(const Grille& g);

// 'X' where a cross is shown, '.' otherwise.
std::string TexteCroix(const Grille& g);

// Fills every cell from a picture in TexteGrille's form: '.' empties a cell, '1'..'5'
// puts a figure with the reference picture of that colour. Blank lines and blanks at
// either end of a line are skipped, so a picture can be indented in a test. Every
// BorderStyle becomes 0. False, leaving the board untouched, unless the picture holds
// exactly 12 lines of 11 such characters.
bool LireTexteGrille(Grille& g, std::string_view texte);

} // namespace vz
