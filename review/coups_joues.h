// The moves of the game on the main board, kept as they are played, and those of the
// last game played, so that the review can open on either.
#pragma once

#include "partie_revue.h"

#include "rules/grille.h"

#include <cstdint>
#include <optional>

namespace vz {

class Regles;

class CoupsJoues {
public:
    // A new deal, `numero`, whose first board is `depart`: the game on the board, if a
    // move was made, becomes the last one played.
    void Nouvelle(std::uint32_t numero, const Couleurs& depart);
    // A group was removed by a press on `cellule`; `g` and `regles` as the removal left
    // them, for the total shown.
    void Retire(int cellule, const Grille& g, const Regles& regles);
    // The player undid the last removal; its points stay in the total shown.
    void Annule();

    // The game in progress if a move was made, else the last one played; nothing before
    // the first removal of the run.
    std::optional<PartieRevue> AReviser() const;

private:
    PartieRevue enCours_;
    std::optional<PartieRevue> derniere_;
};

} // namespace vz
