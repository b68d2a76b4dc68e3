// What a review or a search found from a position, as the history keeps it: the board as
// text, the line as moves "r,c r,c …". Plain C++, no Qt.
#pragma once

#include "positions.h"

#include "rules/donne.h"
#include "search/revue.h"

#include <optional>
#include <string>
#include <vector>

namespace vz::historique {

// 132 characters, row by row from the top: '0' for an empty cell, '1' to '5' for a colour.
std::string TextePosition(const Couleurs& position);

// What the history keeps of `ligne` found from `position`, reached from deal `donne`.
PositionConnue PositionGardee(const Couleurs& position, std::uint32_t donne, const recherche::LigneConnue& ligne);
// The line kept, as a review takes it (which replays it before believing it); nothing when
// its moves do not read.
std::optional<recherche::LigneConnue> LigneGardee(const PositionConnue& gardee);

// Every position a whole game from `depart` goes through, each with the rest of the game
// as its line; `secondes` of search counted for `depart` alone.
std::vector<PositionConnue> PositionsDeLaLigne(const Couleurs& depart, std::uint32_t donne,
                                               const recherche::Partie& partie, double secondes);

// Every position of a review with a line, ready to keep.
std::vector<PositionConnue> PositionsDeLaRevue(const Couleurs& depart, const std::vector<int>& coups,
                                               std::uint32_t donne, const recherche::Revue& revue);

} // namespace vz::historique
