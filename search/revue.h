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
    // Seconds of search the position before this move has had in all, earlier analyses'
    // kept time included (ControleRevue::connue).
    double secondes = 0;
};

// What analysis found from one position: a whole line to the end of the game and what it
// makes from there, the end's bonus included; a review starts from it and hands back a
// better one, so what is kept only grows.
struct LigneConnue {
    std::vector<int> coups; // cells as Partie gives them, from the position
    int points = 0;
    bool exacte = false;    // the best there is: the position was solved to its end
    double secondes = 0;    // of search spent on the position in all
};

struct Revue {
    std::vector<CoupRevu> coups;
    int score = 0;          // what the moves make, the bonus included when the game is over
    bool finie = false;     // no move is left after the last one
    std::uint64_t playouts = 0;
    double avancement = 0;  // 0..1: share of the budget spent
    // For each position, before each move and after the last: the best whole line known
    // from it, replayed through the rules (its points are what it makes), the time spent
    // on it in all. Kept by the caller to start the next review from.
    std::vector<LigneConnue> lignes;
};

// The boards before each move and after the last, as the moves leave them (stopping at the
// first that VerifierPartie refuses): the positions Revue::lignes and ControleRevue::connue
// speak of.
std::vector<Couleurs> PositionsDe(const Couleurs& depart, const std::vector<int>& coups);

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
    // What earlier analysis found from a position, asked once for each before the search
    // starts, on the calling thread. A line is replayed through the rules and used only if
    // it is whole; the review starts from it, so no value falls below what was kept.
    std::function<std::optional<LigneConnue>(const Couleurs&)> connue;
};

// Reviews the game `coups` (checked by VerifierPartie first; a game that fails it is
// reviewed up to its first bad move) played from `depart`.
Revue Revoir(const Couleurs& depart, const std::vector<int>& coups, std::uint64_t graine,
             const ControleRevue& controle);

// The values what is known gives at once, without searching (the greedy game where
// nothing is known): what a review window shows before its search has run. Only
// `connue` of the control is used.
Revue RevueConnue(const Couleurs& depart, const std::vector<int>& coups, const ControleRevue& controle);

} // namespace vz::recherche
