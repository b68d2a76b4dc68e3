// The review's sentences: good French for every colour, the numbers grouped, a move that
// cost nothing said so.
#include "review/phrases.h"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

std::string Texte(const QString& s)
{
    return s.toStdString();
}

const std::string kInsecable = "\u00a0";

// Figures are feminine ("figures"), and "orange" stays invariable: a masculine or an
// "oranges" here is what a French player notices first.
TEST(Phrases, CouleursAuFeminin)
{
    const std::pair<Groupe, std::string> cas[] = {
        {{1, 5}, "5 rouges"}, {{2, 2}, "2 vertes"}, {{3, 3}, "3 bleues"}, {{4, 4}, "4 orange"}, {{5, 12}, "12 violettes"},
    };
    for (const auto& [groupe, attendu] : cas)
        EXPECT_EQ(Texte(Figures(groupe)), attendu) << groupe.couleur;
}

// Thousands grouped with a no-break space, so that a number never breaks across lines;
// the space before ":" and ";" is one too (see the sentences below).
TEST(Phrases, NombresGroupes)
{
    EXPECT_EQ(Texte(Nombre(0)), "0");
    EXPECT_EQ(Texte(Nombre(999)), "999");
    EXPECT_EQ(Texte(Nombre(1180)), "1" + kInsecable + "180");
    EXPECT_EQ(Texte(Nombre(-32768)), "-32" + kInsecable + "768");
    EXPECT_EQ(Texte(Nombre(1234567)), "1" + kInsecable + "234" + kInsecable + "567");
}

TEST(Phrases, CoupCouteuxCoupGratuitEtRevueEnCours)
{
    recherche::CoupRevu couteux;
    couteux.avant = 1180;
    couteux.apres = 1040;
    couteux.suite = {5};
    EXPECT_EQ(Texte(PhraseCoup(12, 38, {3, 3}, &couteux, {1, 5})),
              "Coup 12 sur 38\u00a0: vous avez pris 3 bleues, 6 points. Le meilleur coup, 5 rouges, gardait 1" + kInsecable +
                  "180 points possibles\u00a0; ce coup en a coûté 140.");

    recherche::CoupRevu gratuit;
    gratuit.avant = gratuit.apres = 1180;
    EXPECT_EQ(Texte(PhraseCoup(1, 38, {4, 2}, &gratuit, {})),
              "Coup 1 sur 38\u00a0: vous avez pris 2 orange, 2 points. Ce coup n'a rien coûté\u00a0: il gardait les 1" +
                  kInsecable + "180 points possibles.");

    EXPECT_EQ(Texte(PhraseCoup(2, 3, {5, 4}, nullptr, {})),
              "Coup 2 sur 3\u00a0: vous avez pris 4 violettes, 12 points. La revue de ce coup est en cours.");
}

TEST(Phrases, FinEtListe)
{
    EXPECT_EQ(Texte(PhraseFin(38, 1240, true, 1240)), "Fin de la partie après 38 coups\u00a0: score 1" + kInsecable +
                                                            "240, bonus compris.");
    EXPECT_EQ(Texte(PhraseFin(1, 2, false, 900)),
              "La partie s'arrête après 1 coup, à 2 points. Le meilleur score encore possible était 900.");
    EXPECT_EQ(Texte(LigneCouteux(12, 140, {3, 3}, {1, 5})),
              "Coup 12\u00a0: 140 points perdus (3 bleues au lieu de 5 rouges)");
    EXPECT_EQ(Texte(LigneCouteux(3, 1, {2, 2}, {})), "Coup 3\u00a0: 1 point perdu");
}

// The review's end names the costliest move and its loss, or says that none cost a point.
TEST(Phrases, FinDeLaRevue)
{
    EXPECT_EQ(Texte(PhraseRevueFinie(false, 3, 1148)),
              "Revue terminée\u00a0: le coup le plus coûteux est le coup 3, qui a coûté 1" + kInsecable + "148 points.");
    EXPECT_EQ(Texte(PhraseRevueFinie(true, 0, 0)), "Revue arrêtée\u00a0: aucun coup n'a coûté de points.");
}

} // namespace
} // namespace vz::test
