// The search on every core: several searches of one position, each with a seed of its own,
// handing each other their best games so that each improves on the best any has found.
#pragma once

#include "recherche.h"

#include <optional>

namespace vz::recherche {

// How the work is shared out. Left at 0, both follow the machine.
struct Parallelisme {
    // Threads the searches run on; 0 for std::thread::hardware_concurrency() (at least 1).
    int fils = 0;
    // Searches of the position ("voies"), seeds of their own: 0 for one per thread or, when a
    // playout budget is given, kVoiesAuBudget, so that the game found does not depend on the
    // machine.
    int voies = 0;
    // Whether the searches hand each other their games; without, they only meet at the end
    // (the better of independent searches, which the benchmark compares against).
    bool partager = true;
    // Playouts a search goes without finding a better game of its own before it takes
    // another's; unset for what suits the search's shape.
    std::optional<std::uint64_t> patience = std::nullopt;
};

inline constexpr int kVoiesAuBudget = 2;

// Searches `depart` as Chercher does, with the searches of `parallelisme`. A playout budget
// (Controle::playoutsMax) is shared between them, and they meet every few hundred playouts
// to hand over their games, so the same seed, budget and searches give the same game on any
// number of threads; with only a time limit they hand them over as they are found, and
// nothing waits. `continuer` is then asked on every search's thread, and `amelioration`
// called on one of them at a time, each game better than all before. `apport` is asked once,
// before they start: a game found before, which every search starts from. With one search,
// the game is the one Chercher finds with the same seed.
Partie ChercherPartout(const Couleurs& depart, std::uint64_t graine, const Controle& controle,
                       const Parallelisme& parallelisme = {});

} // namespace vz::recherche
