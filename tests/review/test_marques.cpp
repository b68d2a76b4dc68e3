// The move list's marks at each threshold's edge, and the values a longer analysis keeps.
#include "review/marques.h"
#include "review/revue_gardee.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vz::test {
namespace {

TEST(Marques, ParPartDeLaValeurPerdue)
{
    struct Cas {
        int perte, avant;
        Marque attendue;
    };
    const Cas cas[] = {
        {0, 1000, Marque::aucune},
        {-5, 1000, Marque::aucune},        // a value that rose: nothing lost
        {39, 1000, Marque::aucune},        // 3.9 %: not rounded up
        {40, 1000, Marque::imprecision},
        {99, 1000, Marque::imprecision},
        {100, 1000, Marque::erreur},
        {199, 1000, Marque::erreur},
        {200, 1000, Marque::gaffe},
        {1000, 1000, Marque::gaffe},
        {40, 2000, Marque::aucune},        // the same loss, a richer position
        {40, 120, Marque::gaffe},
        {5, 0, Marque::aucune},            // a position worth nothing
        {INT_MAX / 2, INT_MAX, Marque::gaffe}, // no overflow
    };
    for (const Cas& c : cas)
        EXPECT_EQ(MarqueDe(c.perte, c.avant), c.attendue) << c.perte << " of " << c.avant;
    EXPECT_EQ(std::string(NomMarque(Marque::imprecision)), "imprécision");
    EXPECT_EQ(std::string(NomMarque(Marque::erreur)), "erreur");
    EXPECT_EQ(std::string(NomMarque(Marque::gaffe)), "gaffe");
    EXPECT_EQ(std::string(NomMarque(Marque::aucune)), "");
}

recherche::CoupRevu Coup(int avant, int apres, std::vector<int> suite, double secondes, bool exacte = false)
{
    recherche::CoupRevu c;
    c.avant = avant;
    c.apres = apres;
    c.suite = std::move(suite);
    c.secondes = secondes;
    c.exacte = exacte;
    return c;
}

// Each position keeps the higher of its values with the line that scores it, the chain
// holds, a loss the higher values cancel leaves no line, the time searched in all is the
// later review's, and the best line known from each position is kept.
TEST(Marques, UneAnalyseProlongeeGardeLesMeilleuresValeurs)
{
    recherche::Revue ancienne, nouvelle;
    ancienne.coups = {Coup(1500, 1400, {1}, 10), Coup(1400, 1400, {}, 10), Coup(1400, 1200, {3}, 10, true)};
    // The later review went on from the earlier lines: its 14 s count their 10.
    nouvelle.coups = {Coup(1450, 1450, {}, 14), Coup(1450, 1300, {7}, 14), Coup(1300, 1200, {8}, 14, true)};
    ancienne.lignes = {{{1}, 1500, false, 10}, {{}, 1400, false, 10}};
    nouvelle.lignes = {{{4}, 1450, false, 14}, {{7}, 1450, false, 14}};
    const recherche::Revue r = Garder(ancienne, nouvelle);
    ASSERT_EQ(r.coups.size(), 3u);
    struct Attendu {
        int avant, apres;
        std::vector<int> suite;
    };
    const Attendu attendus[] = {{1500, 1450, {1}}, {1450, 1400, {7}}, {1400, 1200, {3}}};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r.coups[k].avant, attendus[k].avant) << k;
        EXPECT_EQ(r.coups[k].apres, attendus[k].apres) << k;
        EXPECT_EQ(r.coups[k].suite, attendus[k].suite) << k;
        EXPECT_DOUBLE_EQ(r.coups[k].secondes, 14) << k;
        if (k + 1 < 3) {
            EXPECT_EQ(r.coups[k].apres, r.coups[k + 1].avant) << k;
        }
    }
    EXPECT_TRUE(r.coups[2].exacte);
    ASSERT_EQ(r.lignes.size(), 2u);
    EXPECT_EQ(r.lignes[0].points, 1500); // the best line known from each position
    EXPECT_EQ(r.lignes[0].coups, std::vector<int>{1});
    EXPECT_EQ(r.lignes[1].points, 1450);
    // A loss the earlier values cancel keeps no line.
    ancienne.coups = {Coup(1500, 1500, {}, 1)};
    nouvelle.coups = {Coup(1450, 1400, {2}, 1)};
    EXPECT_TRUE(Garder(ancienne, nouvelle).coups[0].suite.empty());
    EXPECT_EQ(Garder(ancienne, nouvelle).coups[0].Perte(), 0);
    // Nothing found yet: the earlier values stand.
    EXPECT_EQ(Garder(ancienne, recherche::Revue{}).coups.size(), 1u);
}

} // namespace
} // namespace vz::test
