// A whole game of a deal, played through the rules: what a search would claim, for the
// tests of what keeps a deal's best.
#pragma once

#include "best/rejeu.h"

#include <charconv>
#include <string>

namespace vz::test {

struct Jouee {
    recherche::Partie partie;
    int avantDernier = 0; // the total before the last move
};

// Deal `numero` played to its end through the rules, each move on the first cell of a
// group of two or more.
inline Jouee JouerJusquAuBout(std::uint32_t numero)
{
    const Couleurs depart = DonneNumero(numero);
    Grille g;
    ModIni store;
    EnvironnementMuet env;
    Regles regles(g, store, env);
    for (std::int16_t i = 0; i < kCellules; ++i) {
        g.Bille[static_cast<std::size_t>(i)].Visible = depart[static_cast<std::size_t>(i)] != 0;
        regles.AffecteCouleur(i, static_cast<float>(depart[static_cast<std::size_t>(i)]));
    }
    const auto entier = [](const std::string& texte) {
        int n = 0;
        std::from_chars(texte.data(), texte.data() + texte.size(), n);
        return n;
    };
    Jouee jouee;
    while (!regles.PartieFinie()) {
        for (std::int16_t i = 0; i < kCellules; ++i) {
            if (!g.Bille[static_cast<std::size_t>(i)].Visible)
                continue;
            regles.Bille_Click(i);
            int marquees = 0;
            for (const Bille& b : g.Bille)
                marquees += b.BorderStyle == 1 ? 1 : 0;
            if (marquees < 2)
                continue; // the rules unmark a lone figure's press
            jouee.avantDernier = entier(g.lblTotal);
            regles.Bille_Click(i);
            jouee.partie.coups.push_back(i);
            break;
        }
    }
    jouee.partie.score = entier(g.lblTotal);
    return jouee;
}

} // namespace vz::test
