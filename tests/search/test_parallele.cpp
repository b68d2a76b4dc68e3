// The search on several threads: the same game for a budget whatever the threads, every game
// it hands out true in the rules, and a stop that takes at once.
#include "exhaustif.h"
#include "rejouer.h"

#include "search/parallele.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>

namespace vz::test {
namespace {

using recherche::Allure;
using recherche::Chercher;
using recherche::ChercherPartout;
using recherche::Controle;
using recherche::Parallelisme;
using recherche::Partie;

// A deal, a deal played on by its greedy game's first removals, and a small board that the
// nested search ends on: each method the search may take.
std::vector<Couleurs> Plateaux()
{
    std::vector<Couleurs> plateaux = {DonneNumero(2718), DonneNumero(31415)};
    Couleurs entame = DonneNumero(777);
    for (int k = 0; k < 6; ++k) {
        const std::vector<int> groupe = [&] {
            std::vector<int> meilleur;
            for (int i = 0; i < kCellules; ++i)
                if (entame[i])
                    if (std::vector<int> g = GroupeDe(entame, i); g.size() > meilleur.size())
                        meilleur = g;
            return meilleur;
        }();
        entame = ApresCoups(entame, {groupe.front()});
    }
    plateaux.push_back(entame);
    std::mt19937 alea(3);
    plateaux.push_back(Tasser(alea, {4, 3, 4, 2, 3, 2}, {0, 1, 1, 1, 1, 0}));
    return plateaux;
}

// The games of `depart` under `budget` on 1, 2 and 3 threads, all the same, and that game.
Partie MemeJeuSurTousLesFils(const Couleurs& depart, Allure allure, std::uint64_t budget, Parallelisme parallelisme)
{
    Controle controle;
    controle.playoutsMax = budget;
    controle.allure = allure;
    std::vector<Partie> parFils;
    for (int fils : {1, 2, 3}) {
        parallelisme.fils = fils;
        parFils.push_back(ChercherPartout(depart, 21, controle, parallelisme));
    }
    for (std::size_t k = 1; k < parFils.size(); ++k) {
        EXPECT_EQ(parFils[k].coups, parFils[0].coups) << "threads " << k + 1 << ", searches " << parallelisme.voies
                                                      << "\n" << Texte(depart);
        EXPECT_EQ(parFils[k].score, parFils[0].score);
        EXPECT_EQ(parFils[k].playouts, parFils[0].playouts);
    }
    EXPECT_LE(parFils[0].playouts, budget) << "the budget is the searches' together";
    EXPECT_EQ(ScoreDesRegles(depart, parFils[0].coups), parFils[0].score);
    return parFils[0];
}

// Catches a search under a budget whose game depends on which thread ran which search when:
// games handed over as found instead of at the meetings, a budget split by thread, a tie
// between searches broken by the order they ended in. On the deal, the searches take each
// other's games as soon as they are better (the short shape asks every 400 playouts), which
// must change the game found.
TEST(RecherchePartout, UnBudgetDonneLeMemeJeuSurTousLesFils)
{
    for (const Couleurs& depart : Plateaux())
        for (Allure allure : {Allure::Courte, Allure::Longue})
            for (int voies : {0, 3})
                MemeJeuSurTousLesFils(depart, allure, 6000, {.voies = voies});
    const Couleurs donne = DonneNumero(1618);
    for (int voies : {2, 3}) {
        const Partie ensemble = MemeJeuSurTousLesFils(donne, Allure::Courte, 12000, {.voies = voies, .patience = 0});
        const Partie seules = MemeJeuSurTousLesFils(donne, Allure::Courte, 12000, {.voies = voies, .partager = false});
        EXPECT_NE(ensemble.coups, seules.coups) << "no game was handed over";
    }
}

// Catches a lone search that differs from the search it runs (a seed changed, a stop or a
// playout counted twice), and a budget that searches do not spend in full on a deal.
TEST(RecherchePartout, SeuleElleEstLaRechercheDUnFil)
{
    const Couleurs depart = DonneNumero(4096);
    for (Allure allure : {Allure::Courte, Allure::Longue}) {
        Controle controle;
        controle.playoutsMax = 3001;
        controle.allure = allure;
        const Partie seule = ChercherPartout(depart, 5, controle, {.fils = 2, .voies = 1});
        const Partie reference = Chercher(depart, 5, controle);
        EXPECT_EQ(seule.coups, reference.coups);
        EXPECT_EQ(seule.score, reference.score);
        EXPECT_EQ(seule.playouts, reference.playouts);
        for (int voies : {2, 3})
            EXPECT_EQ(ChercherPartout(depart, 5, controle, {.fils = 2, .voies = voies}).playouts, controle.playoutsMax);
    }
}

// Catches a game told to the caller that the rules score otherwise (a line handed from one
// search to another and mixed up on the way), told twice, or not better than the last; and a
// final game that is not the best told. Under a budget and, on as many threads, under a stop.
TEST(RecherchePartout, ChaqueJeuRenduMarqueDansLesReglesCeQuIlAnnonce)
{
    for (const Couleurs& depart : Plateaux())
        for (Allure allure : {Allure::Courte, Allure::Longue})
            for (bool budget : {true, false}) {
                std::mutex mutex;
                std::vector<Partie> ameliorations;
                std::atomic<int> demandes{0};
                Controle controle;
                controle.allure = allure;
                if (budget)
                    controle.playoutsMax = 8000;
                else
                    controle.continuer = [&] { return demandes++ < 8000; };
                controle.amelioration = [&](const Partie& p) {
                    std::lock_guard verrou(mutex);
                    ameliorations.push_back(p);
                };
                const Partie finale = ChercherPartout(depart, 13, controle, {.fils = 3, .voies = 3});
                std::lock_guard verrou(mutex);
                ASSERT_FALSE(ameliorations.empty());
                for (std::size_t k = 0; k < ameliorations.size(); ++k) {
                    EXPECT_EQ(ScoreDesRegles(depart, ameliorations[k].coups), ameliorations[k].score);
                    if (k > 0) {
                        EXPECT_GT(ameliorations[k].score, ameliorations[k - 1].score) << "not an improvement";
                    }
                }
                EXPECT_EQ(finale.score, ameliorations.back().score);
                EXPECT_EQ(ScoreDesRegles(depart, finale.coups), finale.score) << Texte(depart);
            }
}

// Catches searches that find a small board's optimum alone but lose it together.
TEST(RecherchePartout, TrouveLOptimumDesPetitsPlateaux)
{
    std::mt19937 alea(8);
    for (int k = 0; k < 8; ++k) {
        const Couleurs p = Tasser(alea, {3, 4, 2, 3, 1 + k % 4}, {0, 1, 1, 1, 0, 0});
        Controle controle;
        controle.playoutsMax = 20000;
        const Partie partie = ChercherPartout(p, 3, controle, {.fils = 2, .voies = 2});
        EXPECT_EQ(partie.score, Exhaustif().Meilleur(p, false)) << Texte(p);
        EXPECT_EQ(ScoreDesRegles(p, partie.coups), partie.score) << Texte(p);
    }
}

// Catches a stop that one search misses, or that leaves another waiting for it at a meeting
// (the test would hang): stopped after a few playouts in all, with or without a budget, on
// fewer threads than searches and on as many, every search ends with a game the rules accept.
TEST(RecherchePartout, SArreteQuandOnLeDemande)
{
    const Couleurs depart = DonneNumero(424242);
    for (std::uint64_t budget : {std::uint64_t{1000000}, UINT64_MAX})
        for (int fils : {1, 3})
            for (int permis : {0, 1, 700, 2500}) {
                std::atomic<int> demandes{0};
                Controle controle;
                controle.playoutsMax = budget;
                controle.continuer = [&] { return demandes++ < permis; };
                const Partie partie = ChercherPartout(depart, 1, controle, {.fils = fils, .voies = 3});
                EXPECT_LE(partie.playouts, static_cast<std::uint64_t>(permis));
                EXPECT_FALSE(partie.coups.empty());
                EXPECT_EQ(ScoreDesRegles(depart, partie.coups), partie.score);
            }
}


// Catches a search that ignores the game it is handed to start from (the history's line for
// the position): with a budget far too small to find it again, it still returns at least it.
TEST(RecherchePartout, PartDuJeuQuOnLuiDonne)
{
    for (const Allure allure : {Allure::Courte, Allure::Longue}) {
        const Couleurs depart = DonneNumero(2718);
        Controle longue;
        longue.playoutsMax = 20000;
        longue.allure = allure;
        const Partie trouvee = ChercherPartout(depart, 5, longue);
        Controle courte;
        courte.playoutsMax = 50;
        courte.allure = allure;
        const Partie seule = ChercherPartout(depart, 6, courte);
        ASSERT_LT(seule.score, trouvee.score) << "the budget is too large to show anything";
        int demandes = 0;
        courte.apport = [&](std::vector<int>& coups) {
            ++demandes;
            coups = trouvee.coups;
            return true;
        };
        const Partie depuis = ChercherPartout(depart, 6, courte);
        EXPECT_GE(depuis.score, trouvee.score);
        EXPECT_EQ(ScoreDesRegles(depart, depuis.coups), depuis.score);
        EXPECT_EQ(demandes, 1) << "asked once, before the searches start";
    }
}

} // namespace
} // namespace vz::test
