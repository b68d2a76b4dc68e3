// A row of the review's move list: a move of the game, or of a line the player tries from
// one of its positions (a variante). Plain C++, no Qt.
#pragma once

#include "marques.h"

#include <optional>

namespace vz {

struct LigneCoup {
    int numero = 0;  // counted from 1, from the deal's first board
    int cellule = 0; // 11 x row + column, row 0 at the top, on the board before the move
    int couleur = 0; // 1..5
    int points = 0;  // the removal's own
    std::optional<int> perte; // none until the review has valued the move
    Marque marque = Marque::aucune;
    bool exacte = false;   // the position before the move was solved to its end
    double secondes = 0;   // else how long it has been searched, in all
    bool branche = false;  // a move of the player's variante, not of the game
};

} // namespace vz
