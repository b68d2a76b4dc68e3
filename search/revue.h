// The review of a played game: for each position before a move, the best final score
// still reachable, the loss of each move, and the better line where a move lost points.
// Plain C++, no Qt.
#pragma once

#include "recherche.h"

#include "rules/donne.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vz::recherche {

// One move of the game under review. Cells are indices (11 x row + column, row 0 at the
// top) into the board as it stands just before the removal they name.
struct CoupRevu {
    int cellule = 0; // the cell pressed
    int gain = 0;    // that removal's points
    int total = 0;   // the total after it, no bonus
    // The best final score still reachable before and after the move, the points already
    // made and the end's bonus included. Chained backwards, so avant >= apres, and a
    // move's apres is the next move's avant; at the end of a finished game apres is its
    // score.
    int avant = 0;
    int apres = 0;
    int Perte() const { return avant - apres; }
    // When Perte() > 0: the search's line from the position before the move, to the end
    // of the game, which scores exactly avant when replayed through the rules; its first
    // cell is a cell of the better group. Empty otherwise.
    std::vector<int> suite;
    // The position before this move was solved exactly (20 figures or fewer).
    bool exacte = false;
    // Playouts spent searching the position before this move (none when solved exactly).
    std::uint64_t playouts = 0;
};

struct Revue {
    std::vector<CoupRevu> coups;
    int score = 0;          // what the moves make, the bonus included when the game is over
    bool finie = false;     // no move is left after the last one
    std::uint64_t playouts = 0;
    double avancement = 0;  // 0..1: share of the budget spent
};

// The moves checked against the board: every cell must name a group of two or more on
// the board as the moves before it leave it, and no move may come after the end. The
// French message names the move ("coup 4 (3,7) : case vide", "coup 2 (5,1) : figure
// seule", "coup 12 (1,1) : la partie est déjà finie"); nothing when all is well.
std::optional<std::string> VerifierPartie(const Couleurs& depart, const std::vector<int>& coups);

struct ControleRevue {
    // The whole review's budget, spread over the positions; the same seed and budget
    // give the same review, on any number of threads. A longer review continues a shorter
    // one: its first playouts at each position are the same.
    std::uint64_t playoutsMax = UINT64_MAX;
    // Asked between playouts by every worker, one call at a time; false stops the review
    // within one playout, which then returns what it has.
    std::function<bool()> continuer;
    // Worker threads; 0 for std::thread::hardware_concurrency().
    int fils = 0;
    // The time the caller plans to give the review, if any: it shapes each position's
    // search (as AllurePour does), measures Revue::avancement, and the review returns by
    // then (with the threads it started ended). With neither this nor a
    // budget in playouts, the review is shaped for 15 seconds.
    std::chrono::milliseconds duree{0};
    // Called on the thread that called Revoir each time the values improve: the first
    // pass over every position, then each round of refinement (a second or so on two
    // cores at first). Every review it is handed is whole: chained, its lines replayable.
    std::function<void(const Revue&)> progres;
};

// Reviews the game `coups` (checked by VerifierPartie first; a game that fails it is
// reviewed up to its first bad move) played from `depart`.
Revue Revoir(const Couleurs& depart, const std::vector<int>& coups, std::uint64_t graine,
             const ControleRevue& controle);

} // namespace vz::recherche
