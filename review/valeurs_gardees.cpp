// The review's values, never lower than what was found before for the same boards.
#include "valeurs_gardees.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vz {

namespace {

// What is known of a board: its best value found and a line from it that makes it.
struct Connu {
    int valeur = 0;
    std::vector<int> ligne;
    bool exacte = false;
    std::uint64_t playouts = 0;
    double secondes = 0;
};

// Board k (k < the moves of `revue`) as `revue` knows it: its moves from there, each
// keeping the value, up to the first that loses, whose better line then ends it.
Connu Depuis(const recherche::Revue& revue, std::size_t k)
{
    const recherche::CoupRevu& coup = revue.coups[k];
    Connu connu{coup.avant, {}, coup.exacte, coup.playouts, coup.secondes};
    std::size_t j = k;
    for (; j < revue.coups.size() && revue.coups[j].Perte() <= 0; ++j)
        connu.ligne.push_back(revue.coups[j].cellule);
    if (j < revue.coups.size())
        connu.ligne.insert(connu.ligne.end(), revue.coups[j].suite.begin(), revue.coups[j].suite.end());
    return connu;
}

int Valeur(const recherche::Revue& revue, std::size_t k)
{
    return k < revue.coups.size() ? revue.coups[k].avant : revue.coups[k - 1].apres;
}

} // namespace

recherche::Revue Fusionner(const recherche::Revue& gardee, int communs, const recherche::Revue& nouvelle,
                           const MemeCoup& memeCoup)
{
    const std::size_t n = nouvelle.coups.size();
    if (gardee.coups.empty() || n == 0)
        return nouvelle;
    const std::size_t c = std::min({static_cast<std::size_t>(std::max(0, communs)), gardee.coups.size(), n});

    std::vector<std::optional<Connu>> connus(n + 1);
    for (std::size_t k = 0; k <= c; ++k) {
        if (k < gardee.coups.size())
            connus[k] = Depuis(gardee, k);
        else if (k == n)
            connus[k] = Connu{Valeur(gardee, k), {}, false, 0, 0}; // the end of the same line
    }
    // A known line that takes the line's own move reaches the next board with its value.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::optional<Connu>& avant = connus[k - 1];
        if (!avant || avant->ligne.empty() || !memeCoup(static_cast<int>(k - 1), avant->ligne.front()))
            continue;
        if (avant->ligne.size() == 1 && k < n)
            continue; // a line that ends there cannot go on as the reviewed one does
        if (!connus[k] || connus[k]->valeur < avant->valeur)
            connus[k] = Connu{avant->valeur, std::vector<int>(avant->ligne.begin() + 1, avant->ligne.end()), false, 0, 0};
    }

    recherche::Revue fusion = nouvelle;
    std::vector<int> valeurs(n + 1);
    for (std::size_t k = 0; k <= n; ++k)
        valeurs[k] = std::max(Valeur(nouvelle, k), connus[k] ? connus[k]->valeur : 0);
    for (std::size_t k = 0; k < n; ++k) {
        recherche::CoupRevu& coup = fusion.coups[k];
        if (connus[k] && connus[k]->valeur > coup.avant) {
            coup.suite = connus[k]->ligne;
            coup.exacte = connus[k]->exacte;
            coup.playouts = std::max(coup.playouts, connus[k]->playouts);
            coup.secondes = std::max(coup.secondes, connus[k]->secondes);
        }
        coup.avant = valeurs[k];
        coup.apres = valeurs[k + 1];
        // The board after the move may be found worth what the one before is: the move
        // then cost nothing, and has no better line to show.
        if (coup.Perte() <= 0)
            coup.suite.clear();
    }
    return fusion;
}

} // namespace vz
