// The replay of a best game: every step is the board, mark and total the rules give.
#include "best/rejeu.h"

#include "../rules/dessins.h"
#include "../rules/environnement_factice.h"

#include "rules/texte.h"

#include <gtest/gtest.h>

#include <random>

namespace vz::test {
namespace {

std::array<Image, 6> References()
{
    Grille g;
    DonnerReferences(g);
    return g.Reference;
}

Couleurs CouleursDe(const char* dessin)
{
    Grille g;
    EXPECT_TRUE(LireTexteGrille(g, dessin));
    Couleurs c{};
    for (int i = 0; i < kCellules; ++i)
        c[static_cast<std::size_t>(i)] =
            g.Bille[static_cast<std::size_t>(i)].Visible ? static_cast<std::uint8_t>(g.Bille[static_cast<std::size_t>(i)].Tag[0] - '0') : 0;
    return c;
}

// What the game itself shows before each removal of a game: board, marks, crosses, total.
struct Vue {
    std::string cases, marques, croix, total;
    bool operator==(const Vue&) const = default;
};

Vue VueDe(const Grille& g) { return {TexteGrille(g), TexteSelection(g), TexteCroix(g), g.lblTotal}; }

// A random game of the deal played on the rules themselves: the cell of each removal and
// what the game showed with that group marked, then the final view.
struct PartieJouee {
    recherche::Partie partie;
    std::vector<Vue> vues;
};

PartieJouee JouerAuHasard(std::uint32_t numero, std::uint64_t graine)
{
    Grille g;
    DonnerReferences(g);
    ModIni store;
    EnvironnementFactice env;
    Regles regles(g, store, env);
    const Couleurs depart = DonneNumero(numero);
    for (std::int16_t i = 0; i < kCellules; ++i) {
        g.Bille[static_cast<std::size_t>(i)].Visible = true;
        regles.AffecteCouleur(i, depart[static_cast<std::size_t>(i)]);
    }
    std::mt19937_64 hasard(graine);
    PartieJouee jouee;
    while (!regles.PartieFinie()) {
        std::vector<int> jouables; // figures with a neighbour of their colour
        for (std::int16_t i = 0; i < kCellules; ++i) {
            for (float sens = 1; sens <= 4; sens += 1) {
                const std::int16_t p = Regles::BilleProche(sens, i);
                if (g.Bille[static_cast<std::size_t>(i)].Visible && p >= 0 &&
                    g.Bille[static_cast<std::size_t>(p)].Tag == g.Bille[static_cast<std::size_t>(i)].Tag) {
                    jouables.push_back(i);
                    break;
                }
            }
        }
        const int coup = jouables[hasard() % jouables.size()];
        regles.Bille_Click(static_cast<std::int16_t>(coup));
        jouee.vues.push_back(VueDe(g));
        regles.Bille_Click(static_cast<std::int16_t>(coup));
        jouee.partie.coups.push_back(coup);
    }
    jouee.vues.push_back(VueDe(g));
    jouee.partie.score = std::stoi(g.lblTotal);
    return jouee;
}

// Stepping in any order shows exactly what the game showed at that point: a replay that
// drifts from the rules (a stale mark, a total counted twice, a step back that forgets
// a fall) shows a board the player never had.
TEST(Rejeu, ChaqueEtapeEstLaVueDuJeu)
{
    for (const auto& [numero, graine] : {std::pair{1u, 1u}, std::pair{1234567u, 2u}, std::pair{4294967295u, 3u}}) {
        const PartieJouee jouee = JouerAuHasard(numero, graine);
        Rejeu rejeu(DonneNumero(numero), jouee.partie, References());
        const int n = static_cast<int>(jouee.partie.coups.size());
        ASSERT_EQ(rejeu.Etapes(), n);
        EXPECT_EQ(rejeu.Score(), jouee.partie.score);

        std::vector<int> ordre; // forward to the end, back to the start, then jumps
        for (int k = 1; k <= n; ++k)
            ordre.push_back(k);
        for (int k = n - 1; k >= 0; --k)
            ordre.push_back(k);
        std::mt19937 saut(graine);
        for (int i = 0; i < 20; ++i)
            ordre.push_back(static_cast<int>(saut() % static_cast<unsigned>(n + 1)));
        EXPECT_EQ(VueDe(rejeu.grille()), jouee.vues[0]);
        for (int k : ordre) {
            if (k == rejeu.Etape() + 1)
                rejeu.Suivant();
            else if (k == rejeu.Etape() - 1)
                rejeu.Precedent();
            else
                rejeu.Aller(k);
            ASSERT_EQ(rejeu.Etape(), k);
            ASSERT_EQ(VueDe(rejeu.grille()), jouee.vues[static_cast<std::size_t>(k)])
                << "deal " << numero << ", step " << k;
        }
        rejeu.Aller(n);
        EXPECT_EQ(rejeu.Total(), jouee.partie.score);
        rejeu.Suivant(); // held at the ends
        EXPECT_EQ(rejeu.Etape(), n);
        rejeu.Aller(-3);
        EXPECT_EQ(rejeu.Etape(), 0);
    }
}

// A game the rules would not play is shown up to its first impossible move, and the
// score shown is the rules' own, whatever the game claimed.
TEST(Rejeu, UnCoupImpossibleCoupeLaPartie)
{
    const Couleurs depart = CouleursDe(kTroisGroupes);
    const int basGauche = 11 * 11; // the pair of 1s, then the three 2s that fall there
    struct Cas {
        std::vector<int> coups;
        int etapes;
        int score;
    };
    const Cas cas[] = {
        {{basGauche, basGauche}, 2, 8},
        {{basGauche, 1, basGauche}, 1, 2}, // a 2 left alone by the fall
        {{basGauche, 0, basGauche}, 1, 2}, // emptied by the fall
        {{0}, 0, 0},                        // alone from the start
        {{basGauche, -1}, 1, 2},
        {{basGauche, kCellules}, 1, 2},
    };
    for (const Cas& c : cas) {
        Rejeu rejeu(depart, recherche::Partie{c.coups, 999}, References());
        EXPECT_EQ(rejeu.Etapes(), c.etapes) << ::testing::PrintToString(c.coups);
        EXPECT_EQ(rejeu.Score(), c.score) << ::testing::PrintToString(c.coups);
    }
}

// What each step says, the end with and without a bonus; the colour is the group's,
// the total the one its removal reaches.
TEST(Rejeu, AnnonceDesEtapes)
{
    const int paireDe1 = 11 * 11;
    const int groupeDe2 = 11 * 11;
    const int groupeDe3 = 11 * 11 + 9;
    Rejeu rejeu(CouleursDe(kTroisGroupes), recherche::Partie{{paireDe1, groupeDe2, groupeDe3}, 14}, References());
    const std::string attendu[] = {
        "Coup 1 sur 3 : groupe de 2 rouges, 2 points, total après ce coup : 2",
        "Coup 2 sur 3 : groupe de 3 vertes, 6 points, total après ce coup : 8",
        "Coup 3 sur 3 : groupe de 3 bleues, 6 points, total après ce coup : 14",
        "Fin de la partie : 124 figures restantes, total 14",
    };
    for (int k = 0; k <= 3; ++k) {
        rejeu.Aller(k);
        EXPECT_EQ(rejeu.Annonce(), attendu[k]);
    }

    Rejeu presqueVide(CouleursDe(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        4..........
        4455.......
    )"),
                      recherche::Partie{{11 * 11 + 2, 11 * 11}, 0}, References());
    presqueVide.Aller(2);
    EXPECT_EQ(presqueVide.Annonce(), "Fin de la partie : plus aucune figure, bonus 100 points, total 108");
    EXPECT_EQ(presqueVide.Score(), 108);
    presqueVide.Aller(1);
    EXPECT_EQ(presqueVide.Annonce(), "Coup 2 sur 2 : groupe de 3 orange, 6 points, total après ce coup : 8");
}

} // namespace
} // namespace vz::test
