// The search, held to the rules' own removal code and, on small boards, to the optimum.
#include "exhaustif.h"
#include "rejouer.h"

#include "search/recherche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace vz::test {
namespace {

using recherche::Allure;
using recherche::Chercher;
using recherche::Controle;
using recherche::Partie;

// A deal played on by random removals through the rules, read back as colours.
Couleurs MilieuDePartie(std::uint32_t donne, int removals, std::mt19937& alea)
{
    Grille g;
    DonnerReferences(g);
    ModIni ini;
    EnvironnementFactice env;
    Regles regles(g, ini, env);
    EXPECT_TRUE(LireTexteGrille(g, Texte(DonneNumero(donne))));
    for (int k = 0; k < removals && !g.fraScoreVisible;) {
        const auto i = static_cast<std::int16_t>(alea() % kCellules);
        if (!g.Bille[i].Visible)
            continue;
        regles.Bille_Click(i);
        if (g.Bille[i].BorderStyle == 1) {
            regles.Bille_Click(i);
            ++k;
        }
    }
    Couleurs p{};
    for (int i = 0; i < kCellules; ++i)
        p[i] = static_cast<std::uint8_t>(g.Bille[i].Tag[0] - '0');
    return p;
}

// Every game the search hands out, best so far and final, scores in the rules what it claims.
void VerifierContreLesRegles(const Couleurs& depart, std::uint64_t playouts, Allure allure = Allure::Longue)
{
    std::vector<Partie> ameliorations;
    Controle controle;
    controle.playoutsMax = playouts;
    controle.allure = allure;
    controle.amelioration = [&](const Partie& p) { ameliorations.push_back(p); };
    const Partie finale = Chercher(depart, 7, controle);
    for (std::size_t k = 0; k < ameliorations.size(); ++k) {
        EXPECT_EQ(ScoreDesRegles(depart, ameliorations[k].coups), ameliorations[k].score) << Texte(depart);
        if (k > 0) {
            EXPECT_GT(ameliorations[k].score, ameliorations[k - 1].score) << "not an improvement";
        }
    }
    EXPECT_EQ(ScoreDesRegles(depart, finale.coups), finale.score) << Texte(depart);
    if (!ameliorations.empty()) {
        EXPECT_EQ(finale.score, ameliorations.back().score);
    }
}

// Catches a compact board that drifts from the rules: falling, column closing, group edges
// across columns of unequal height, the bonus, or a cell numbered in the wrong board.
TEST(Recherche, ChaqueJeuRenduMarqueDansLesReglesCeQuIlAnnonce)
{
    std::mt19937 alea(17);
    for (std::uint32_t donne : {1u, 2u, 1234567u, 4294967295u, 99u, 31337u})
        for (Allure allure : {Allure::Longue, Allure::Courte})
            VerifierContreLesRegles(DonneNumero(donne), 300, allure);
    for (std::uint32_t donne = 100; donne < 112; ++donne)
        VerifierContreLesRegles(MilieuDePartie(donne, 5 + static_cast<int>(donne % 25), alea), 300);
    // Odd boards: one colour far past a deal's 27, ragged columns, two colours only, and
    // small boards where the bonus is within reach.
    const std::vector<std::vector<double>> poids = {
        {0, 8, 1, 1, 1, 1}, {0, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 1, 1}, {0, 3, 0, 0, 0, 2}};
    for (int k = 0; k < 16; ++k) {
        std::vector<int> hauteurs(static_cast<std::size_t>(1 + alea() % kColonnes));
        for (int& h : hauteurs)
            h = 1 + static_cast<int>(alea() % (k % 2 ? 4 : kRangees));
        VerifierContreLesRegles(Tasser(alea, hauteurs, poids[static_cast<std::size_t>(k) % poids.size()]), 200);
    }
    const Couleurs pleinDeRouge = Tasser(alea, std::vector<int>(kColonnes, kRangees), poids[0]);
    ASSERT_GT(std::count(pleinDeRouge.begin(), pleinDeRouge.end(), 1), 60);
    VerifierContreLesRegles(pleinDeRouge, 200);
}

// Catches a search that misses the best game where every game can be counted: a wrong
// bonus at the end, a lost move order, a best sequence forgotten between levels.
TEST(Recherche, TrouveLOptimumDesPetitsPlateaux)
{
    std::mt19937 alea(5);
    const std::vector<std::vector<double>> poids = {{0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 0}, {0, 2, 1, 1, 1, 1}};
    for (int k = 0; k < 40; ++k) {
        const int figures = 6 + k % 9; // 6 to 14
        std::vector<int> hauteurs;
        for (int reste = figures; reste > 0;) {
            const int h = std::min(reste, 1 + static_cast<int>(alea() % 5));
            hauteurs.push_back(h);
            reste -= h;
        }
        const Couleurs p = Tasser(alea, hauteurs, poids[static_cast<std::size_t>(k) % poids.size()]);
        Controle controle;
        controle.playoutsMax = 20000;
        const Partie partie = Chercher(p, 3, controle);
        EXPECT_EQ(partie.score, Exhaustif().Meilleur(p, false)) << Texte(p);
        EXPECT_EQ(ScoreDesRegles(p, partie.coups), partie.score) << Texte(p);
    }
}

// Catches a search that ignores its stop, or returns nothing usable when stopped: the best
// so far must be a whole game the rules accept.
TEST(Recherche, SArreteQuandOnLeDemandeAvecSonMeilleurJeu)
{
    const Couleurs depart = DonneNumero(424242);
    for (int permis : {0, 1, 50}) {
        int demandes = 0;
        Controle controle;
        controle.continuer = [&] { return demandes++ < permis; };
        const Partie partie = Chercher(depart, 1, controle);
        EXPECT_LE(partie.playouts, static_cast<std::uint64_t>(permis));
        EXPECT_FALSE(partie.coups.empty());
        EXPECT_EQ(ScoreDesRegles(depart, partie.coups), partie.score);
    }
}

// Catches hidden state (a shared generator, the clock) that makes two runs differ.
TEST(Recherche, MemesEntreesMemeJeu)
{
    const Couleurs depart = DonneNumero(8080);
    for (Allure allure : {Allure::Longue, Allure::Courte}) {
        Controle controle;
        controle.playoutsMax = 1000;
        controle.allure = allure;
        const Partie a = Chercher(depart, 11, controle), b = Chercher(depart, 11, controle);
        EXPECT_EQ(a.coups, b.coups);
        EXPECT_EQ(a.score, b.score);
    }
}

// Catches a game handed in from outside that is lost, scored wrong, or, when it is no
// whole game, that disturbs the search: a long search's game given to a short one must be
// its floor, and a broken one must change nothing.
TEST(Recherche, UnJeuApporteDuDehorsEstLePlancher)
{
    const Couleurs depart = DonneNumero(2024);
    Controle longue;
    longue.playoutsMax = 30000;
    const Partie reference = Chercher(depart, 5, longue);
    const std::vector<int> moitie(reference.coups.begin(),
                                  reference.coups.begin() + static_cast<std::ptrdiff_t>(reference.coups.size() / 2));
    const std::vector<int> seule = {kCellules - 1, kCellules - 2, 0};
    for (Allure allure : {Allure::Courte, Allure::Longue}) {
        auto courte = [&](const std::vector<int>* apport) {
            Controle controle;
            controle.playoutsMax = 800;
            controle.allure = allure;
            bool donne = false;
            if (apport)
                controle.apport = [&](std::vector<int>& coups) {
                    if (donne)
                        return false;
                    donne = true;
                    coups = *apport;
                    return true;
                };
            return Chercher(depart, 9, controle);
        };
        const Partie seul = courte(nullptr);
        ASSERT_LT(seul.score, reference.score) << "the short search should not find the long one's game";
        const Partie aidee = courte(&reference.coups);
        EXPECT_GE(aidee.score, reference.score);
        EXPECT_EQ(ScoreDesRegles(depart, aidee.coups), aidee.score);
        for (const std::vector<int>* casse : std::initializer_list<const std::vector<int>*>{&moitie, &seule}) {
            const Partie p = courte(casse);
            EXPECT_EQ(p.coups, seul.coups);
            EXPECT_EQ(p.score, seul.score);
        }
    }
}

// Catches a search that invents a move, or a bonus, where the rules allow none.
TEST(Recherche, SansCoupLeJeuVideVautZero)
{
    Couleurs damier{}; // no two neighbours alike, a few figures: the bonus must not be paid
    for (int c = 0; c < 3; ++c)
        for (int h = 0; h < 2; ++h)
            damier[kColonnes * (kRangees - 1 - h) + c] = static_cast<std::uint8_t>(1 + (c + h) % 2);
    for (const Couleurs& p : {Couleurs{}, damier}) {
        bool appele = false;
        Controle controle;
        controle.amelioration = [&](const Partie&) { appele = true; };
        const Partie partie = Chercher(p, 1, controle);
        EXPECT_TRUE(partie.coups.empty());
        EXPECT_EQ(partie.score, 0);
        EXPECT_FALSE(appele);
    }
}

} // namespace
} // namespace vz::test
