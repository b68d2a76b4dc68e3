// The cursor's moves, as plain functions of the board.
#include "curseur.h"

#include <array>
#include <cstdlib>

namespace vz {

namespace {

bool Occupee(const Grille& g, int i) { return g.Bille[static_cast<std::size_t>(i)].Visible; }

} // namespace

int CurseurVers(const Grille& g, int depart, Sens sens)
{
    // An index off the board comes back unchanged rather than clamped; the other functions here do
    // the same.
    if (depart < 0 || depart >= kCellules)
        return depart;
    int rangee = depart / kColonnes;
    int colonne = depart % kColonnes;
    const int dr = sens == Sens::Haut ? -1 : sens == Sens::Bas ? 1 : 0;
    const int dc = sens == Sens::Gauche ? -1 : sens == Sens::Droite ? 1 : 0;
    // Only one of dr and dc is nonzero, so this walks one cell at a time along the row or the
    // column, past empty cells.
    for (;;) {
        rangee += dr;
        colonne += dc;
        // Leaving the board without meeting a figure leaves the cursor where it was.
        if (rangee < 0 || rangee >= kRangees || colonne < 0 || colonne >= kColonnes)
            return depart;
        const int i = kColonnes * rangee + colonne;
        if (Occupee(g, i))
            return i;
    }
}

int PremiereDeLaRangee(const Grille& g, int depart)
{
    if (depart < 0 || depart >= kCellules)
        return depart;
    // The start of depart's row: depart 25 gives 25 - 3 = 22.
    const int debut = depart - depart % kColonnes;
    for (int i = debut; i < debut + kColonnes; ++i) {
        if (Occupee(g, i))
            return i;
    }
    return depart;
}

int DerniereDeLaRangee(const Grille& g, int depart)
{
    if (depart < 0 || depart >= kCellules)
        return depart;
    const int debut = depart - depart % kColonnes;
    for (int i = debut + kColonnes - 1; i >= debut; --i) {
        if (Occupee(g, i))
            return i;
    }
    return depart;
}

int CurseurPlusProche(const Grille& g, int depart)
{
    // A start cell that still holds a figure wins at once, so the cursor only moves when its
    // figure is gone.
    if (depart < 0 || depart >= kCellules || Occupee(g, depart))
        return depart;
    const int r0 = depart / kColonnes;
    const int c0 = depart % kColonnes;
    int meilleure = depart;
    // Any real distance is at most (kRangees - 1) + (kColonnes - 1), so the first occupied cell
    // always beats this, and on an empty board depart is kept.
    int distance = kRangees + kColonnes; // beyond any real one
    // Rows from the bottom up and columns from the left: the first cell found at the
    // least distance is the one the tie rule wants.
    for (int rangee = kRangees - 1; rangee >= 0; --rangee) {
        for (int colonne = 0; colonne < kColonnes; ++colonne) {
            const int i = kColonnes * rangee + colonne;
            const int d = std::abs(rangee - r0) + std::abs(colonne - c0);
            // The strict < keeps the cell found first among equals, which is what makes the scan
            // order the tie rule.
            if (Occupee(g, i) && d < distance) {
                meilleure = i;
                distance = d;
            }
        }
    }
    return meilleure;
}

int MarquerGroupe(const Grille& g, int i, std::array<bool, kCellules>& vu)
{
    // The click rule's closure: same Tag, across and down.
    std::array<int, kCellules> pile;
    // Each cell is marked in vu before it is pushed, so it is pushed at most once and the stack
    // never holds more than kCellules entries.
    int n = 0;
    int taille = 0;
    vu[static_cast<std::size_t>(i)] = true;
    pile[n++] = i;
    const std::string& tag = g.Bille[static_cast<std::size_t>(i)].Tag;
    while (n > 0) {
        const int origine = pile[--n];
        ++taille;
        const int rangee = origine / kColonnes;
        const int colonne = origine % kColonnes;
        // -1 marks a neighbour off the board; the column tests stop a step left or right from
        // wrapping onto the next row.
        const int voisins[4] = {colonne > 0 ? origine - 1 : -1, colonne < kColonnes - 1 ? origine + 1 : -1,
                                rangee > 0 ? origine - kColonnes : -1, rangee < kRangees - 1 ? origine + kColonnes : -1};
        for (int p : voisins) {
            // Only Tag equality joins the group; occupancy is checked by the callers, as
            // TailleGroupe does.
            if (p >= 0 && !vu[static_cast<std::size_t>(p)] && g.Bille[static_cast<std::size_t>(p)].Tag == tag) {
                vu[static_cast<std::size_t>(p)] = true;
                pile[n++] = p;
            }
        }
    }
    return taille;
}

int TailleGroupe(const Grille& g, int i)
{
    if (i < 0 || i >= kCellules || !Occupee(g, i))
        return 0;
    // A fresh all-false vu, so no cell of the group is skipped.
    std::array<bool, kCellules> vu{};
    return MarquerGroupe(g, i, vu);
}

} // namespace vz
