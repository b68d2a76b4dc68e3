// The search for the best game of a position: the sequence of removals with the highest
// score under the game's rules (n x (n - 1) per group, gravity, closing of empty columns,
// the end test and the bonus for ten figures or fewer). Plain C++, no Qt.
#pragma once

#include "rules/donne.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vz::recherche {

// The search's version, stored with each best game found: raise it when the search
// changes enough that games found before no longer say what it can do.
inline constexpr int kVersionRecherche = 1;

// A game found: one cell of each removed group, in play order, each an index
// (11 x row + column) into the board as it stands just before that removal, and the score
// the game's own rules give that sequence, bonus included.
struct Partie {
    std::vector<int> coups;
    int score = 0;
    // Playouts the search had run when it found this game (or, returned, in all).
    std::uint64_t playouts = 0;
};

// The budget a caller plans, which shapes the search: a short one (a hint, half a second
// or so) is better served by a shallower method, which a longer one outgrows. Either way
// the search is the same anytime search, and stops whenever it is told.
enum class Allure { Courte, Longue };
// The shape for a search planned to last `duree`: short under two seconds.
Allure AllurePour(std::chrono::milliseconds duree);

// How a search is driven. Every field left as it is means "no limit" or "nobody listens";
// with no limit at all, a search of a deal runs until the process ends, so callers set one.
struct Controle {
    // Playouts at most: with the same position and seed, the same budget gives the same game.
    std::uint64_t playoutsMax = UINT64_MAX;
    // Asked between playouts, often enough that a stop takes effect at once; false ends
    // the search, which then returns its best so far.
    std::function<bool()> continuer;
    Allure allure = Allure::Longue;
    // Called on the searching thread with each better game found.
    std::function<void(const Partie&)> amelioration;
    // Asked on the searching thread at each step of the search's outer loop (every few
    // hundred playouts): a game found elsewhere for this position (cells as Partie gives
    // them), to improve on when it beats the search's own. False when there is none new.
    std::function<bool(std::vector<int>& coups)> apport;
};

// Searches `depart` (colours 1..5 per cell, 0 for empty; figures rest on the bottom and
// columns on the left, as the rules leave them) and returns the best game found. It runs
// on the calling thread and touches no shared state: searches on several threads are
// independent. The greedy game comes first, so even a search stopped at once has a game.
Partie Chercher(const Couleurs& depart, std::uint64_t graine, const Controle& controle);

} // namespace vz::recherche
