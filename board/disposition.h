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

} // namespace vz
