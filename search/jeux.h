// Whole games played by a fixed policy on the search's board: the playouts of the search,
// and the yardsticks it is measured against.
#pragma once

#include "plateau.h"

#include <cstdint>
#include <vector>

namespace vz::recherche {

// The search's generator (splitmix64): small, fast, and the same on every machine.
class Alea {
public:
    explicit Alea(std::uint64_t graine) : etat_(graine) {}
    std::uint64_t Suivant()
    {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0..n-1, n > 0.
    int Entre(int n) { return static_cast<int>((Suivant() >> 32) * static_cast<std::uint64_t>(n) >> 32); }

private:
    std::uint64_t etat_;
};

// Plays `p` to its end with random moves that spare the colour most common at the start,
// while a move of another colour exists, so that colour gathers into one large group.
// Appends each move's cell (Plateau::Indice) to `coups` when given; returns the points
// scored from `p`, the bonus included when a move was played (here, or before `p` when
// `dejaJoue`): a game ends, and earns its bonus, only after a removal.
int JeuEpargnant(Plateau p, Alea& alea, std::vector<int>* coups = nullptr, bool dejaJoue = false);

// Plays `p` to its end, always taking the largest group (the first found on a tie).
int JeuGlouton(Plateau p, std::vector<int>* coups = nullptr);

} // namespace vz::recherche
