// A line found for one position carried over to the next, with the move played slipped in:
// the review's positions share what their searches found.
#pragma once

#include "rules/donne.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vz::recherche {

// A board whose figures keep their names: each cell holds the figure that started at
// some cell of the first board (its index there), -1 where empty.
class Figures {
public:
    explicit Figures(const Couleurs& depart);

    // Removes the group at `cellule` (11 x row + column, as the board now stands), lets the
    // figures fall and closes empty columns, as the rules do. Returns the names of the
    // figures removed, none when the cell is empty or alone.
    std::vector<int> Jouer(int cellule);
    // The cell of a figure, -1 once removed.
    int Case(int figure) const;
    Couleurs EnCouleurs() const;

private:
    std::vector<int> Groupe(int cellule) const;

    std::array<std::int16_t, kCellules> noms_{};
    Couleurs couleurs_{}; // of each figure, by its name
};

// The line `suite` (cells of `avant`, to the end of the game) played from the board `apres`
// that `avant` became after a move: each removal replayed on the group that now holds the
// first of its figures still there, one already gone skipped, and greedy play to the end
// should the line's end not be one. The cells from `apres`, and what they score from it,
// the end's bonus included. When the line removes the move's group as it stands, all else
// unchanged, it scores from `apres` what it scored from `avant` less that group's points.
struct Transfert {
    std::vector<int> suite;
    int score = 0;
};
Transfert Transferer(const Figures& avant, const std::vector<int>& suite, const Figures& apres);

} // namespace vz::recherche
