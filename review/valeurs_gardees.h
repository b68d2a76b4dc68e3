// The review's values kept while a line is reviewed again: a fresh review starts low, and
// what an earlier one found for the same boards must not fall meanwhile. Plain C++.
#pragma once

#include "search/revue.h"

#include <functional>

namespace vz {

// Tells whether `cellule` names, on the board before move `coup` of the line under
// review, the group that the line takes there.
using MemeCoup = std::function<bool(int coup, int cellule)>;

// The values of `nouvelle`, a review of a line, raised board by board to what `gardee`
// knew: `gardee` reviewed a line whose first `communs` moves are the same, so it knows
// the boards before each of them and the one after, each with a line from it that makes
// its value; where such a line goes on as the reviewed line does, the boards it passes
// are worth as much. Each board keeps the greater value and the line and certainty of
// whichever found it, so the values stay chained (a move's apres is the next move's
// avant) and a move that loses points has a line that makes them.
recherche::Revue Fusionner(const recherche::Revue& gardee, int communs, const recherche::Revue& nouvelle,
                           const MemeCoup& memeCoup);

} // namespace vz
