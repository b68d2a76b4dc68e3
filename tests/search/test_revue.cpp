// The review of a played game: its values chained, every line replayed in the rules to
// the value it claims, small positions held to the optimum, the same review from the
// same inputs, and a stop obeyed.
#include "exhaustif.h"
#include "rejouer.h"

#include "search/plateau.h"
#include "search/revue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>

namespace vz::test {
namespace {

using recherche::ControleRevue;
using recherche::Revoir;
using recherche::Revue;

// A game as a fallible player plays it: a random group, larger ones likelier, for up to
// `coups` moves (all of them by default).
std::vector<int> Jouer(const Couleurs& depart, std::mt19937& alea, int coups = 1000)
{
    recherche::Plateau p(depart);
    std::vector<int> cellules;
    recherche::Coups liste;
    for (int n; static_cast<int>(cellules.size()) < coups && (n = p.Groupes(liste)) > 0;) {
        std::vector<double> poids;
        for (int i = 0; i < n; ++i)
            poids.push_back(liste[static_cast<std::size_t>(i)].taille);
        const auto& c = liste[static_cast<std::size_t>(std::discrete_distribution<int>(poids.begin(), poids.end())(alea))];
        cellules.push_back(recherche::Plateau::Indice(c.colonne, c.hauteur));
        p.Jouer(c.colonne, c.hauteur);
    }
    return cellules;
}

// Everything a review claims, checked in the rules: totals and gains, avant >= apres,
// apres = the next avant, the final score, and each line scoring exactly its avant from
// the board before its move, starting with another group than the one taken.
void VerifierRevue(const Couleurs& depart, const std::vector<int>& coups, const Revue& r)
{
    ASSERT_EQ(r.coups.size(), coups.size()) << Texte(depart);
    int total = 0;
    for (std::size_t k = 0; k < coups.size(); ++k) {
        const recherche::CoupRevu& c = r.coups[k];
        const std::vector<int> avant(coups.begin(), coups.begin() + static_cast<std::ptrdiff_t>(k));
        const Couleurs plateau = ApresCoups(depart, avant);
        EXPECT_EQ(c.cellule, coups[k]);
        EXPECT_EQ(c.gain, static_cast<int>(GroupeDe(plateau, coups[k]).size() * (GroupeDe(plateau, coups[k]).size() - 1)));
        EXPECT_EQ(c.total, total + c.gain);
        EXPECT_GE(c.avant, c.apres) << "move " << k + 1;
        if (k + 1 < coups.size()) {
            EXPECT_EQ(c.apres, r.coups[k + 1].avant) << "move " << k + 1;
        }
        EXPECT_EQ(c.suite.empty(), c.Perte() == 0) << "move " << k + 1;
        if (!c.suite.empty()) {
            EXPECT_EQ(total + ScoreDesRegles(plateau, c.suite), c.avant) << "move " << k + 1 << '\n' << Texte(plateau);
            const std::vector<int> pris = GroupeDe(plateau, coups[k]);
            EXPECT_EQ(std::count(pris.begin(), pris.end(), c.suite[0]), 0) << "move " << k + 1 << ": the line plays the move taken";
        }
        total = c.total;
    }
    if (r.finie) {
        EXPECT_EQ(r.score, ScoreDesRegles(depart, coups));
        if (!coups.empty()) {
            EXPECT_EQ(r.coups.back().apres, r.score);
        }
    } else {
        EXPECT_EQ(r.score, total);
        EXPECT_GE(r.coups.back().apres, total);
    }
}

ControleRevue Budget(std::uint64_t playouts, int fils = 2)
{
    ControleRevue controle;
    controle.playoutsMax = playouts;
    controle.fils = fils;
    return controle;
}

// Catches values that rise where the player only followed the game, a line that is not
// the game it claims (a cell numbered on the wrong board, a bonus counted twice or not
// at all), and a last position valued wrong in a game left unfinished.
TEST(Revue, ValeursEnchaineesEtSuitesRejoueesDansLesRegles)
{
    std::mt19937 alea(3);
    for (std::uint32_t donne : {1u, 77u, 4294967295u}) {
        const Couleurs depart = DonneNumero(donne);
        const std::vector<int> coups = Jouer(depart, alea);
        VerifierRevue(depart, coups, Revoir(depart, coups, 5, Budget(20000)));
        // The same deal left after a few moves, and after one.
        for (int n : {1, 12}) {
            const std::vector<int> debut(coups.begin(), coups.begin() + n);
            const Revue r = Revoir(depart, debut, 5, Budget(5000));
            EXPECT_FALSE(r.finie);
            VerifierRevue(depart, debut, r);
        }
    }
    // Odd boards: one colour far commoner, two colours only, a bonus within reach.
    const std::vector<std::vector<double>> poids = {{0, 8, 1, 1, 1, 1}, {0, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 0}};
    for (int k = 0; k < 9; ++k) {
        std::vector<int> hauteurs(static_cast<std::size_t>(2 + alea() % (kColonnes - 1)));
        for (int& h : hauteurs)
            h = 1 + static_cast<int>(alea() % (k % 3 == 2 ? 5 : kRangees));
        const Couleurs depart = Tasser(alea, hauteurs, poids[static_cast<std::size_t>(k) % poids.size()]);
        const std::vector<int> coups = Jouer(depart, alea);
        if (!coups.empty())
            VerifierRevue(depart, coups, Revoir(depart, coups, 9, Budget(3000)));
    }
}

// Catches a small position's value that is only a good game, not the best one: every
// position of 20 figures or fewer is worth its optimum, found by brute force.
TEST(Revue, LesPetitesPositionsValentLeurOptimum)
{
    std::mt19937 alea(8);
    const std::vector<std::vector<double>> poids = {{0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 1, 0}, {0, 2, 1, 1, 1, 1}};
    for (int k = 0; k < 12; ++k) {
        const int figures = 12 + k % 5 + (k % 3 == 0 ? 8 : 0); // some start above 20
        std::vector<int> hauteurs;
        for (int reste = figures; reste > 0;) {
            const int h = std::min(reste, 1 + static_cast<int>(alea() % 5));
            hauteurs.push_back(h);
            reste -= h;
        }
        const Couleurs depart = Tasser(alea, hauteurs, poids[static_cast<std::size_t>(k) % poids.size()]);
        const std::vector<int> coups = Jouer(depart, alea);
        if (coups.empty())
            continue;
        const Revue r = Revoir(depart, coups, 1, Budget(2000));
        VerifierRevue(depart, coups, r);
        for (std::size_t i = 0; i < coups.size(); ++i) {
            const std::vector<int> avant(coups.begin(), coups.begin() + static_cast<std::ptrdiff_t>(i));
            const Couleurs plateau = ApresCoups(depart, avant);
            const int restantes = static_cast<int>(std::count_if(plateau.begin(), plateau.end(), [](auto c) { return c != 0; }));
            if (restantes > 20)
                continue;
            EXPECT_TRUE(r.coups[i].exacte) << "move " << i + 1;
            const int total = i == 0 ? 0 : r.coups[i - 1].total;
            EXPECT_EQ(r.coups[i].avant, total + Exhaustif().Meilleur(plateau, i > 0)) << "move " << i + 1 << '\n' << Texte(plateau);
        }
    }
}

// Catches a budget shared by whichever thread asked first, or hidden state: the same
// seed and budget give the same review, on one thread or three.
TEST(Revue, MemesEntreesMemeRevue)
{
    std::mt19937 alea(12);
    // Half a deal's figures, so that the budget runs to a few rounds at little cost.
    const Couleurs depart = Tasser(alea, std::vector<int>(kColonnes, 6), {0, 1, 1, 1, 1, 1});
    const std::vector<int> coups = Jouer(depart, alea);
    const Revue a = Revoir(depart, coups, 4, Budget(70000, 2));
    for (int fils : {2, 1, 3}) {
        const Revue b = Revoir(depart, coups, 4, Budget(70000, fils));
        ASSERT_EQ(a.coups.size(), b.coups.size());
        for (std::size_t k = 0; k < a.coups.size(); ++k) {
            EXPECT_EQ(a.coups[k].avant, b.coups[k].avant) << "move " << k + 1 << ", " << fils << " threads";
            EXPECT_EQ(a.coups[k].suite, b.coups[k].suite) << "move " << k + 1 << ", " << fils << " threads";
        }
        EXPECT_EQ(a.playouts, b.playouts);
    }
}

// Catches a review that ignores its stop, or that has nothing whole to show when stopped:
// no playout once told, and what it returns still chained and replayable. The progress
// it reports along the way holds the same promises, and never takes a value back.
TEST(Revue, SArreteQuandOnLeDemandeEtRendCeQuIlA)
{
    std::mt19937 alea(21);
    const Couleurs depart = DonneNumero(31337);
    const std::vector<int> coups = Jouer(depart, alea);
    for (int permis : {0, 1, 500, 30000}) {
        std::atomic<int> oui{0};
        ControleRevue controle;
        controle.fils = 2;
        controle.continuer = [&] { return oui.fetch_add(1) < permis; };
        std::vector<Revue> progres;
        controle.progres = [&](const Revue& r) { progres.push_back(r); };
        const Revue r = Revoir(depart, coups, 2, controle);
        EXPECT_LE(r.playouts, static_cast<std::uint64_t>(permis));
        VerifierRevue(depart, coups, r);
        for (std::size_t j = 0; j < progres.size(); ++j) {
            VerifierRevue(depart, coups, progres[j]);
            // Values only rise as the review goes on: a line once found stays found.
            for (std::size_t k = 0; j > 0 && k < coups.size(); ++k) {
                EXPECT_GE(progres[j].coups[k].avant, progres[j - 1].coups[k].avant) << "move " << k + 1;
            }
        }
        if (permis == 30000) {
            EXPECT_FALSE(progres.empty());
        }
    }
}

// Catches the end's bonus counted for a game left before its end: with ten figures or
// fewer left but a group still on the board, the game's score is its points alone, and
// the bonus only in what the last position could still make. A game played to its end
// keeps its bonus. Small boards on one row, every move on its first figure.
TEST(Revue, PartieLaisseeAvantLaFinSansLeBonus)
{
    struct Cas {
        const char* bas; // the bottom row, the rest of the board empty
        int coups;
        bool finie;
        int score;
        int apres; // the last move's: the best final score still reachable after it
    };
    const Cas cas[] = {
        {"1122345....", 1, false, 2, 2 + 2 + 70},  // 2 2 3 4 5 left
        {"1122.......", 1, false, 2, 2 + 2 + 100}, // 2 2 left
        {"1122334....", 2, false, 4, 4 + 2 + 90},  // 3 3 4 left
        {"11223344551", 4, false, 8, 8 + 2 + 90},  // 5 5 1 left: 5 5, then the 1 alone
        {"112........", 1, true, 2 + 90, 2 + 90},  // 2 alone: over, the bonus counted
        {"1122343....", 2, true, 4 + 70, 4 + 70},  // 3 4 3: over
    };
    for (const Cas& c : cas) {
        Couleurs depart{};
        const int bas = kColonnes * (kRangees - 1);
        for (int colonne = 0; colonne < kColonnes; ++colonne)
            if (c.bas[colonne] != '.')
                depart[static_cast<std::size_t>(bas + colonne)] = static_cast<std::uint8_t>(c.bas[colonne] - '0');
        const std::vector<int> coups(static_cast<std::size_t>(c.coups), bas);
        const Revue r = Revoir(depart, coups, 1, Budget(1000, 1));
        EXPECT_EQ(r.finie, c.finie) << c.bas;
        EXPECT_EQ(r.score, c.score) << c.bas;
        ASSERT_EQ(r.coups.size(), coups.size()) << c.bas;
        EXPECT_EQ(r.coups.back().apres, c.apres) << c.bas;
        VerifierRevue(depart, coups, r);
    }
}

// Catches a bad move taken as another, and a message that does not say which move.
TEST(Revue, VerifierPartieNommeLeCoupFautif)
{
    // Bottom row 1 1 2, then 3 alone above the first 1.
    Couleurs p{};
    const int bas = kColonnes * (kRangees - 1);
    p[bas] = 1;
    p[bas + 1] = 1;
    p[bas + 2] = 2;
    p[bas - kColonnes] = 3;
    struct Cas {
        std::vector<int> coups;
        std::optional<std::string> erreur;
    };
    const std::vector<Cas> cas = {
        {{bas}, std::nullopt},
        {{bas + 1}, std::nullopt},
        {{}, std::nullopt},
        {{bas + 2}, "coup 1 (12,3) : figure seule"},
        {{bas - kColonnes}, "coup 1 (11,1) : figure seule"},
        {{bas + 3}, "coup 1 (12,4) : case vide"},
        {{0}, "coup 1 (1,1) : case vide"},
        {{bas, bas}, "coup 2 (12,1) : la partie est déjà finie"},
        {{kCellules}, "coup 1 : hors du plateau"},
        {{-1}, "coup 1 : hors du plateau"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(recherche::VerifierPartie(p, c.coups), c.erreur) << ::testing::PrintToString(c.coups);
    // A game that fails is reviewed up to its first bad move.
    const Revue r = Revoir(p, {bas, bas}, 1, Budget(100));
    ASSERT_EQ(r.coups.size(), 1u);
    EXPECT_TRUE(r.finie);
    EXPECT_EQ(r.score, 2 + 80); // two figures left: the bonus
}


// What a review found, kept by position, as a store keeps it.
using Connues = std::map<Couleurs, recherche::LigneConnue>;

ControleRevue Avec(ControleRevue controle, const Connues& connues)
{
    controle.connue = [&connues](const Couleurs& position) -> std::optional<recherche::LigneConnue> {
        const auto trouvee = connues.find(position);
        if (trouvee == connues.end())
            return std::nullopt;
        return trouvee->second;
    };
    return controle;
}

void Garder(Connues& connues, const Couleurs& depart, const std::vector<int>& coups, const Revue& r)
{
    const std::vector<Couleurs> positions = recherche::PositionsDe(depart, coups);
    ASSERT_EQ(r.lignes.size(), positions.size());
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // Every line handed back is whole and makes exactly its points.
        if (!r.lignes[k].coups.empty()) {
            EXPECT_EQ(ScoreDesRegles(positions[k], r.lignes[k].coups), r.lignes[k].points) << "position " << k;
        }
        auto& gardee = connues[positions[k]];
        if (r.lignes[k].points >= gardee.points)
            gardee = r.lignes[k];
    }
}

// Catches a review that starts afresh and lets a value fall below what an earlier one
// found, a kept line trusted for points it does not make, and a window's first values
// that are not what was kept.
TEST(RevueGardee, UneRevueRepartDeCeQuiEstGardeEtNeBaissePas)
{
    std::mt19937 alea(11);
    const Couleurs depart = DonneNumero(4242);
    const std::vector<int> coups = Jouer(depart, alea);
    Connues connues;
    const Revue premiere = Revoir(depart, coups, 1, Budget(30000));
    Garder(connues, depart, coups, premiere);
    // A much shorter review with another seed, from what was kept: no value below the first.
    const Revue seconde = Revoir(depart, coups, 2, Avec(Budget(600), connues));
    VerifierRevue(depart, coups, seconde);
    for (std::size_t k = 0; k < coups.size(); ++k) {
        EXPECT_GE(seconde.coups[k].avant, premiere.coups[k].avant) << "move " << k + 1;
        EXPECT_GE(seconde.coups[k].apres, premiere.coups[k].apres) << "move " << k + 1;
        EXPECT_GE(seconde.coups[k].secondes, premiere.coups[k].secondes) << "move " << k + 1;
    }
    Garder(connues, depart, coups, seconde);
    // At once, without a search, the values kept.
    const Revue connue = recherche::RevueConnue(depart, coups, Avec(ControleRevue{}, connues));
    VerifierRevue(depart, coups, connue);
    for (std::size_t k = 0; k < coups.size(); ++k)
        EXPECT_GE(connue.coups[k].avant, seconde.coups[k].avant) << "move " << k + 1;
    // Without anything kept, the greedy game's values, still true.
    VerifierRevue(depart, coups, recherche::RevueConnue(depart, coups, ControleRevue{}));

    // Kept lines that lie: more points than they make, a cell that is no group, a line cut
    // short. Each is replayed, and only what the rules give is believed.
    const std::vector<Couleurs> positions = recherche::PositionsDe(depart, coups);
    Connues fausses;
    for (std::size_t k = 0; k + 1 < positions.size(); ++k) {
        recherche::LigneConnue l = premiere.lignes[k];
        switch (k % 3) {
        case 0: l.points += 5000; l.exacte = true; break;
        case 1: if (!l.coups.empty()) l.coups[0] = 0; l.points += 5000; break;
        default: if (!l.coups.empty()) l.coups.pop_back(); l.points += 5000; break;
        }
        fausses[positions[k]] = l;
    }
    const Revue trompee = Revoir(depart, coups, 3, Avec(Budget(600), fausses));
    VerifierRevue(depart, coups, trompee);
    for (std::size_t k = 0; k < coups.size(); ++k) {
        EXPECT_LT(trompee.coups[k].avant, premiere.coups[k].avant + 5000) << "move " << k + 1;
        EXPECT_FALSE(trompee.coups[k].exacte && positions[k] != positions.back() &&
                     recherche::Plateau(positions[k]).restantes > 20) << "move " << k + 1;
    }
}

} // namespace
} // namespace vz::test
