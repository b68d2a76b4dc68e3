// Plays a game the search returned through the rules' own removal code, and small boards
// for the tests.
#pragma once

#include "tests/rules/environnement_factice.h"

#include "rules/donne.h"
#include "rules/regles.h"
#include "rules/texte.h"
#include "settings/modini.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vz::test {

// The board as a text picture, '.' for an empty cell.
inline std::string Texte(const Couleurs& p)
{
    std::string t;
    for (int i = 0; i < kCellules; ++i) {
        t += p[i] ? static_cast<char>('0' + p[i]) : '.';
        if (i % kColonnes == kColonnes - 1)
            t += '\n';
    }
    return t;
}

// The cells (11 x row + column) of the group holding cell `i`, found on the plain array:
// nothing of the search's board is shared, so the tests can hold it to this.
inline std::vector<int> GroupeDe(const Couleurs& p, int i)
{
    std::vector<int> groupe{i};
    std::array<bool, kCellules> dedans{};
    dedans[static_cast<std::size_t>(i)] = true;
    for (std::size_t k = 0; k < groupe.size(); ++k) {
        const int r = groupe[k] / kColonnes, c = groupe[k] % kColonnes;
        for (auto [dr, dc] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
            const int r2 = r + dr, c2 = c + dc;
            if (r2 < 0 || r2 >= kRangees || c2 < 0 || c2 >= kColonnes)
                continue;
            const int j = kColonnes * r2 + c2;
            if (p[j] == p[i] && !dedans[static_cast<std::size_t>(j)]) {
                dedans[static_cast<std::size_t>(j)] = true;
                groupe.push_back(j);
            }
        }
    }
    return groupe;
}

// The score the rules give `coups` played from `depart`: each cell clicked twice, as a
// player removes a group. A failure when a cell is empty or alone, or when the game has
// not ended after the last removal; -1 then.
inline int ScoreDesRegles(const Couleurs& depart, const std::vector<int>& coups)
{
    Grille g;
    DonnerReferences(g);
    ModIni ini;
    EnvironnementFactice env;
    Regles regles(g, ini, env);
    EXPECT_TRUE(LireTexteGrille(g, Texte(depart)));
    for (std::size_t k = 0; k < coups.size(); ++k) {
        const auto i = static_cast<std::int16_t>(coups[k]);
        if (i < 0 || i >= kCellules || !g.Bille[i].Visible || g.fraScoreVisible) {
            ADD_FAILURE() << "move " << k << " (cell " << i << ") plays nothing on\n" << TexteGrille(g);
            return -1;
        }
        regles.Bille_Click(i);
        if (g.Bille[i].BorderStyle != 1) {
            ADD_FAILURE() << "move " << k << " (cell " << i << ") is a lone figure on\n" << TexteGrille(g);
            return -1;
        }
        regles.Bille_Click(i);
    }
    if (!coups.empty() && !g.fraScoreVisible) {
        ADD_FAILURE() << "the game has not ended:\n" << TexteGrille(g);
        return -1;
    }
    return g.lblTotal.empty() ? 0 : std::stoi(g.lblTotal);
}

// The board the rules leave after `coups` played from `depart` (each cell clicked twice),
// read back as colours: the position a review's line starts from.
inline Couleurs ApresCoups(const Couleurs& depart, const std::vector<int>& coups)
{
    Grille g;
    DonnerReferences(g);
    ModIni ini;
    EnvironnementFactice env;
    Regles regles(g, ini, env);
    EXPECT_TRUE(LireTexteGrille(g, Texte(depart)));
    for (int i : coups) {
        regles.Bille_Click(static_cast<std::int16_t>(i));
        regles.Bille_Click(static_cast<std::int16_t>(i));
    }
    Couleurs p{};
    for (int i = 0; i < kCellules; ++i)
        p[i] = static_cast<std::uint8_t>(g.Bille[i].Tag[0] - '0');
    return p;
}

} // namespace vz::test
