// The cells' places on the board: the spacing derived from the board's width.
#pragma once

#include "rules/grille.h"

#include <cstdint>

namespace vz {

// The distance between neighbouring cells for a board this wide (twips): an eleventh
// of the width, rounded to a whole number, halves to even.
std::int16_t PasDesBilles(double largeurPlateau);

// Sets every cell's Left and Top (twips), rows of cells from 120, 120 at the step of
// PasDesBilles: a row wraps once the running left passes the width less 1.5 steps.
void PlacerBilles(Grille& g, double largeurPlateau);

// The height (logical pixels) of a board shown in a window beside the game (the review's,
// the best game's) on a screen whose available height is `hauteurLibre`: about what the
// main board takes of such a screen, so that its figures read as large, and never more
// than the design's.
int HauteurPlateauAnnexe(int hauteurLibre);

} // namespace vz
