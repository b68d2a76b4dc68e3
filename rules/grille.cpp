// The model's design state and the checks of its invariants.
#include "grille.h"

#include <cstdio>
#include <cstdlib>

namespace vz {

Grille::Grille()
{
    for (int i = 0; i < kCellules; ++i) {
        Bille[i].Left = kCelluleGauche(i);
        Bille[i].Top = kCelluleHaut(i);
    }
}

void EchecInvariant(const char* condition, const char* fichier, int ligne)
{
    std::fprintf(stderr, "%s:%d: board invariant broken: %s\n", fichier, ligne, condition);
    std::abort();
}

bool Coherente(const Grille& g)
{
    for (const vz::Bille& b : g.Bille) {
        if (b.Visible != (b.Tag != "0"))
            return false;
        if (b.BorderStyle != 0 && b.BorderStyle != 1)
            return false;
    }
    return true;
}

bool Tassee(const Grille& g)
{
    bool colonneVide = false;
    for (int colonne = 0; colonne < kColonnes; ++colonne) {
        bool figureAuDessus = false;
        for (int rangee = 0; rangee < kRangees; ++rangee) {
            bool occupee = g.Bille[kColonnes * rangee + colonne].Visible;
            if (occupee)
                figureAuDessus = true;
            else if (figureAuDessus)
                return false; // a hole under a figure
        }
        if (figureAuDessus && colonneVide)
            return false; // a filled column right of an empty one
        if (!figureAuDessus)
            colonneVide = true;
    }
    return true;
}

} // namespace vz
