// The keyboard cursor's moves over the board, and what a click on a cell would do.
#pragma once

#include "grille.h"

#include <array>

namespace vz {

enum class Sens { Gauche, Droite, Haut, Bas };

// The nearest occupied cell from `depart` in that direction, in its row (left, right) or
// its column (up, down), skipping empty cells; `depart` itself when there is none, so the
// cursor stays at the edge.
int CurseurVers(const Grille& g, int depart, Sens sens);

// The first and the last occupied cell of `depart`'s row; `depart` in an empty row.
int PremiereDeLaRangee(const Grille& g, int depart);
int DerniereDeLaRangee(const Grille& g, int depart);

// Where the cursor rests after the board changed: `depart` if it is still occupied,
// else the occupied cell fewest steps away, a step being one row or one column (the
// distance is |rows| + |columns|). On a tie the lower row on screen wins (the larger
// row index: figures fall, so that is where the board still holds them), then the left
// column. `depart` on an empty board.
int CurseurPlusProche(const Grille& g, int depart);

// The size of the group a click on cell i would mark: 1 for a lone figure, 0 for an
// empty cell. The model is left as it is.
int TailleGroupe(const Grille& g, int i);

// Marks in `vu` every cell of occupied cell i's group (the cells a click on it would
// mark) and returns their number. Cells already marked in `vu` are not entered.
int MarquerGroupe(const Grille& g, int i, std::array<bool, kCellules>& vu);

} // namespace vz
