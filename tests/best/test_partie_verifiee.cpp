// A game a search claims becomes a deal's best only if the rules replay it: to its end, a
// group at every move, and to the score claimed.
#include "best/partie_verifiee.h"

#include "jeu_entier.h"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

TEST(PartieVerifiee, SeulUnJeuQueLesReglesRejouent)
{
    const std::uint32_t donne = 200090367;
    const Jouee jouee = JouerJusquAuBout(donne);
    ASSERT_GT(jouee.partie.coups.size(), 2u);
    const recherche::Partie& vraie = jouee.partie;
    const auto avec = [&](auto changer) {
        recherche::Partie p = vraie;
        changer(p);
        return p;
    };
    struct Cas {
        const char* nom;
        recherche::Partie partie;
        bool attendu;
    };
    const Cas cas[] = {
        {"la vraie", vraie, true},
        {"un point de plus", avec([](recherche::Partie& p) { ++p.score; }), false},
        {"un point de moins", avec([](recherche::Partie& p) { --p.score; }), false},
        {"coupée avant la fin, au total qu'elle fait",
         avec([&](recherche::Partie& p) {
             p.coups.pop_back();
             p.score = jouee.avantDernier;
         }),
         false},
        {"un coup de trop", avec([](recherche::Partie& p) { p.coups.push_back(p.coups.back()); }), false},
        {"un coup hors du plateau", avec([](recherche::Partie& p) { p.coups.front() = 132; }), false},
        {"aucun coup", recherche::Partie{{}, 0, 0}, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(PartieVerifiee(DonneNumero(donne), c.partie), c.attendu) << c.nom;
    EXPECT_FALSE(PartieVerifiee(DonneNumero(donne + 1), vraie)) << "une autre donne";
}

} // namespace
} // namespace vz::test
