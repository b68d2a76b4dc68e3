// What assistive tools see of the board: a table of 12 rows and 11 columns whose cells
// read the model each time they are asked, and the French words they speak.
#pragma once

#include "rules/grille.h"

#include <QAccessible>
#include <QString>

#include <string>

namespace vz {

class Plateau;

// The role every cell takes, while the board stays a table (its row and column counts
// serve the screen reader's table commands). Orca reads the whole row of a table cell
// whenever the focus changes row, eleven cells for each key Up or Down; a list item it
// reads alone, name then description, and adds no word of its own. Button, graphic or
// section roles each add their own word to every cell.
inline constexpr QAccessible::Role kRoleCellule = QAccessible::ListItem;

// Installs the factory that gives the board widget its interface. Costs nothing until
// a tool asks for the board: the interfaces are made then, the cells one by one.
void InstallerPlateauAccessible();

// The cell's place and content, rows and columns counted from 1 at the top left, as the
// table's own coordinates read: "Rangée 3, colonne 5, rouge", "Rangée 3, colonne 5, vide".
QString NomCellule(const Grille& g, int i);

// What a click on the cell would do: "groupe de 7, 42 points", or "seule" for a figure
// without a neighbour of its colour, after "marquée, " while its group is marked (a
// click then removes it); empty for an empty cell.
QString DescriptionCellule(const Grille& g, int i);

// Tells a listening tool that cell i of the board has the focus; nothing at all while
// no tool listens. `nouvelle`: the cell changed under the focus, and is given a new
// interface, since a screen reader says nothing when the focus goes again to the
// object it is on.
void AnnoncerFocusCellule(Plateau* plateau, int i, bool nouvelle);

// After a removal, the points of the group it took (as the Selection box showed them)
// and the new total, bonus included: "6 points gagnés, total 48"; empty when the total
// did not grow (an undo, a deal).
QString AnnonceRetrait(const std::string& points, const std::string& totalAvant, const std::string& totalApres);

} // namespace vz
