// Replaying a claimed game through the rules, on a board and a store of its own.
#include "partie_verifiee.h"

#include "rejeu.h"

#include <charconv>

namespace vz {

bool PartieVerifiee(const Couleurs& depart, const recherche::Partie& partie)
{
    if (partie.coups.empty())
        return false;
    Grille g;
    ModIni store; // the player's statistics are never touched
    EnvironnementMuet env;
    Regles regles(g, store, env);
    for (std::int16_t i = 0; i < kCellules; ++i) {
        g.Bille[static_cast<std::size_t>(i)].Visible = depart[static_cast<std::size_t>(i)] != 0;
        regles.AffecteCouleur(i, static_cast<float>(depart[static_cast<std::size_t>(i)]));
    }
    for (int coup : partie.coups) {
        if (regles.PartieFinie() || coup < 0 || coup >= kCellules || !g.Bille[static_cast<std::size_t>(coup)].Visible)
            return false;
        // A first press marks the group, the second takes it, as a player's two clicks do.
        regles.Bille_Click(static_cast<std::int16_t>(coup));
        int marquees = 0;
        for (const Bille& b : g.Bille)
            marquees += b.BorderStyle == 1 ? 1 : 0;
        if (marquees < 2)
            return false;
        regles.Bille_Click(static_cast<std::int16_t>(coup));
    }
    int score = -1;
    const auto [fin, erreur] = std::from_chars(g.lblTotal.data(), g.lblTotal.data() + g.lblTotal.size(), score);
    return erreur == std::errc() && fin == g.lblTotal.data() + g.lblTotal.size() && regles.PartieFinie() &&
           score == partie.score;
}

} // namespace vz
