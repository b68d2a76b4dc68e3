// The higher of two reviews' values, position by position.
#include "revue_gardee.h"

#include <algorithm>

namespace vz {

recherche::Revue Garder(const recherche::Revue& ancienne, const recherche::Revue& nouvelle)
{
    if (nouvelle.coups.size() != ancienne.coups.size())
        return nouvelle.coups.empty() ? ancienne : nouvelle; // another game, or nothing yet
    recherche::Revue r = nouvelle;
    r.playouts += ancienne.playouts;
    for (std::size_t k = 0; k < r.coups.size(); ++k) {
        const recherche::CoupRevu& a = ancienne.coups[k];
        recherche::CoupRevu& c = r.coups[k];
        if (a.avant > c.avant) {
            c.avant = a.avant;
            c.suite = a.suite; // the line that scores it: the position is the same
        }
        c.apres = std::max(a.apres, c.apres);
        if (c.Perte() <= 0)
            c.suite.clear();
        c.exacte = c.exacte || a.exacte;
        c.playouts += a.playouts;
        // The time in all: a review that went on from the earlier lines counts theirs.
        c.secondes = std::max(c.secondes, a.secondes);
    }
    // The best line known from each position, to keep for the next review.
    if (r.lignes.size() != ancienne.lignes.size()) {
        if (r.lignes.empty())
            r.lignes = ancienne.lignes;
        return r;
    }
    for (std::size_t k = 0; k < r.lignes.size(); ++k) {
        if (ancienne.lignes[k].points > r.lignes[k].points)
            r.lignes[k] = ancienne.lignes[k];
    }
    return r;
}

} // namespace vz
