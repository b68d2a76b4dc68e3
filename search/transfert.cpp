// Lines carried from a position to the next on a board of named figures.
#include "transfert.h"

#include "jeux.h"
#include "plateau.h"

#include <algorithm>

namespace vz::recherche {

// Tracks a board where each figure keeps as its name the cell it started on, so a line found on
// one position can be replayed on a later one. Jouer removes a group and packs the board the way
// the rules do. Transferer first plays a line on a copy of the earlier board to learn which named
// figures each removal takes. It then replays each removal on the later board through the first of
// those figures still present, and greedy play finishes the game.
Figures::Figures(const Couleurs& depart) : couleurs_(depart)
{
    for (int i = 0; i < kCellules; ++i)
        noms_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(depart[static_cast<std::size_t>(i)] ? i : -1);
}

std::vector<int> Figures::Groupe(int cellule) const
{
    std::vector<int> groupe;
    if (cellule < 0 || cellule >= kCellules || noms_[static_cast<std::size_t>(cellule)] < 0)
        return groupe;
    // Empty cells read as colour 0, and the start cell is never empty, so the fill never spreads
    // into them.
    const auto couleur = [this](int i) {
        const int nom = noms_[static_cast<std::size_t>(i)];
        return nom < 0 ? 0 : couleurs_[static_cast<std::size_t>(nom)];
    };
    std::array<bool, kCellules> dedans{};
    groupe.push_back(cellule);
    dedans[static_cast<std::size_t>(cellule)] = true;
    // Breadth-first: groupe grows while it is scanned, and dedans keeps any cell from being added
    // twice.
    for (std::size_t k = 0; k < groupe.size(); ++k) {
        const int r = groupe[k] / kColonnes, c = groupe[k] % kColonnes;
        const int voisins[4][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
        for (const auto& v : voisins) {
            if (v[0] < 0 || v[0] >= kRangees || v[1] < 0 || v[1] >= kColonnes)
                continue;
            const int j = kColonnes * v[0] + v[1];
            if (!dedans[static_cast<std::size_t>(j)] && couleur(j) == couleur(cellule)) {
                dedans[static_cast<std::size_t>(j)] = true;
                groupe.push_back(j);
            }
        }
    }
    return groupe;
}

std::vector<int> Figures::Jouer(int cellule)
{
    const std::vector<int> groupe = Groupe(cellule);
    std::vector<int> retirees;
    // An empty or lone cell leaves the board unchanged and removes nothing.
    if (groupe.size() < 2)
        return retirees;
    for (int i : groupe) {
        retirees.push_back(noms_[static_cast<std::size_t>(i)]);
        noms_[static_cast<std::size_t>(i)] = -1;
    }
    // Each column falls to the bottom, then the columns that hold any close to the left.
    std::array<std::int16_t, kCellules> tasse;
    tasse.fill(-1);
    int colonne = 0;
    // r2 fills each column from the bottom, and colonne moves on only after a column that held a
    // figure, so if column 2 empties, column 3 lands in column 2.
    for (int c = 0; c < kColonnes; ++c) {
        int r2 = kRangees - 1;
        for (int r = kRangees - 1; r >= 0; --r)
            if (const auto nom = noms_[static_cast<std::size_t>(kColonnes * r + c)]; nom >= 0)
                tasse[static_cast<std::size_t>(kColonnes * r2-- + colonne)] = nom;
        if (r2 < kRangees - 1)
            ++colonne;
    }
    noms_ = tasse;
    // Sorted names make Transferer try the lowest surviving name of a removal first.
    std::sort(retirees.begin(), retirees.end());
    return retirees;
}

int Figures::Case(int figure) const
{
    const auto it = std::find(noms_.begin(), noms_.end(), figure);
    return it == noms_.end() ? -1 : static_cast<int>(it - noms_.begin());
}

Couleurs Figures::EnCouleurs() const
{
    Couleurs c{};
    for (int i = 0; i < kCellules; ++i)
        if (const int nom = noms_[static_cast<std::size_t>(i)]; nom >= 0)
            c[static_cast<std::size_t>(i)] = couleurs_[static_cast<std::size_t>(nom)];
    return c;
}

Transfert Transferer(const Figures& avant, const std::vector<int>& suite, const Figures& apres)
{
    // The line's removals as sets of figures.
    Figures ombre = avant;
    std::vector<std::vector<int>> retraits;
    for (int cellule : suite)
        retraits.push_back(ombre.Jouer(cellule));

    Transfert t;
    Figures p = apres;
    for (const std::vector<int>& retrait : retraits) {
        // Only the first figure still on the board chooses the cell, so each removal makes at most
        // one move; a removal whose figures are all gone is skipped.
        for (int figure : retrait) {
            const int cellule = p.Case(figure);
            if (cellule < 0)
                continue;
            const std::size_t n = p.Jouer(cellule).size();
            if (n > 0) {
                t.suite.push_back(cellule);
                t.score += Points(static_cast<int>(n));
            }
            break;
        }
    }
    // Whatever the line left playable, greedy play finishes; it earns the bonus itself.
    const Plateau reste(p.EnCouleurs());
    std::vector<int> fin;
    const int points = JeuGlouton(reste, &fin);
    t.suite.insert(t.suite.end(), fin.begin(), fin.end());
    // When greedy has nothing left to play but the line made moves, the bonus for what remains is
    // added here; otherwise greedy's points already include it.
    t.score += fin.empty() && !t.suite.empty() ? Bonus(reste.restantes) : points;
    return t;
}

} // namespace vz::recherche
