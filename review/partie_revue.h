// A game to review: its deal, its first board and the moves that stand, with what the
// player saw of its score.
#pragma once

#include "rules/donne.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vz {

namespace historique {
struct Partie;
}

struct PartieRevue {
    std::uint32_t donne = kDonneMin;
    Couleurs depart{};
    std::vector<int> coups; // cells (11 x row + column) pressed, on the board before each move
    // The total shown in play, when known: higher than what the moves make after an
    // undo, which keeps the points of the removal it undid.
    std::optional<int> scoreAffiche;
    int annulations = 0;
};

// A recorded game, ready to review. Nothing when its moves do not read or one is not a
// group on the board the moves before it leave, with `pourquoi` saying so in French and
// naming the first such move: "Le coup 4 (5,7) n'est pas un groupe : la partie ne peut
// pas être revue."
std::optional<PartieRevue> PartieDeLHistorique(const historique::Partie& partie, std::string* pourquoi = nullptr);

} // namespace vz
