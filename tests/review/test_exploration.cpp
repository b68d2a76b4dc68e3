// The review's line: variations started, extended, replaced and left, and the boards,
// totals and score of whatever line is shown, checked against the rules' own replay; and
// the values kept while a line is reviewed again.
#include "review/exploration.h"
#include "review/valeurs_gardees.h"

#include "best/rejeu.h"
#include "rules/donne.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vz {
namespace {

constexpr std::uint32_t kDonne = 4242;

// The first cell, in reading order, of the n-th group of two or more on `p`; -1 if none.
int NiemeGroupe(const Couleurs& p, int n)
{
    std::vector<int> premieres;
    for (int i = 0; i < kCellules; ++i) {
        if (p[static_cast<std::size_t>(i)] == 0)
            continue;
        bool nouveau = true, seule = true;
        for (int j : premieres)
            nouveau = nouveau && !Exploration::MemeGroupe(p, j, i);
        for (int j = 0; j < kCellules && seule; ++j)
            seule = j == i || !Exploration::MemeGroupe(p, i, j);
        if (nouveau && !seule) {
            if (static_cast<int>(premieres.size()) == n)
                return i;
            premieres.push_back(i);
        }
    }
    return -1;
}

// A figure alone on `p`, -1 if none.
int FigureSeule(const Couleurs& p)
{
    for (int i = 0; i < kCellules; ++i) {
        bool seule = p[static_cast<std::size_t>(i)] != 0;
        for (int j = 0; j < kCellules && seule; ++j)
            seule = j == i || !Exploration::MemeGroupe(p, i, j);
        if (seule)
            return i;
    }
    return -1;
}

Couleurs CouleursDe(const Grille& g)
{
    Couleurs p{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Bille& b = g.Bille[i];
        if (b.Visible && b.Tag.size() == 1 && b.Tag[0] >= '1' && b.Tag[0] <= '5')
            p[i] = static_cast<std::uint8_t>(b.Tag[0] - '0');
    }
    return p;
}

// A game of six moves, each the first group in reading order.
std::vector<int> Partie(const Couleurs& depart)
{
    Exploration e(depart, {});
    for (int k = 0; k < 6; ++k)
        e.Jouer(k, NiemeGroupe(e.Position(k), 0));
    return e.Ligne();
}

// The line's boards, totals and score are what the rules make of its moves.
void VerifierCommeLesRegles(const Couleurs& depart, const Exploration& e, const std::string& cas)
{
    Rejeu rejeu(depart, recherche::Partie{e.Ligne(), 0, 0}, {});
    ASSERT_EQ(rejeu.Etapes(), e.Coups()) << cas;
    for (int k = 0; k <= e.Coups(); ++k) {
        rejeu.Aller(k);
        EXPECT_EQ(CouleursDe(rejeu.grille()), e.Position(k)) << cas << ", board before move " << k + 1;
        EXPECT_EQ(rejeu.Total(), e.Total(k)) << cas << ", total before move " << k + 1;
        if (k < e.Coups()) {
            EXPECT_EQ(e.Couleur(k), e.Position(k)[static_cast<std::size_t>(e.Ligne()[static_cast<std::size_t>(k)])]);
            int marquees = 0;
            for (const Bille& b : rejeu.grille().Bille)
                marquees += b.BorderStyle == 1 ? 1 : 0;
            EXPECT_EQ(e.Taille(k), marquees) << cas << ", move " << k + 1;
        }
    }
    EXPECT_EQ(rejeu.Score(), e.Score()) << cas;
}

struct Cas {
    std::string nom;
    // Plays on the line; what the last action answered.
    std::function<Exploration::Effet(Exploration&)> jouer;
    Exploration::Effet effet;
    bool variante;
    int depuis;
    int coups;
    // How many of the line's first moves are the game's own cells.
    int communs;
};

// Plays the n-th group of the board before move `coup` of the line.
Exploration::Effet Groupe(Exploration& e, int coup, int n)
{
    return e.Jouer(coup, NiemeGroupe(e.Position(coup), n));
}

TEST(Exploration, VariantesCommeUnEchiquierDAnalyse)
{
    using E = Exploration::Effet;
    const Cas cas[] = {
        {"the game's own move: the line stands", [](Exploration& e) { return Groupe(e, 3, 0); }, E::Suivi, false, 6,
         6, 6},
        {"another cell of the game's own group: still the game",
         [](Exploration& e) {
             const int coup = e.Ligne()[3];
             for (int i = 0; i < kCellules; ++i)
                 if (i != coup && Exploration::MemeGroupe(e.Position(3), coup, i))
                     return e.Jouer(3, i);
             return E::Refuse;
         },
         E::Suivi, false, 6, 6, 6},
        {"another group at move 4 starts a variation there", [](Exploration& e) { return Groupe(e, 3, 1); }, E::Change,
         true, 3, 4, 3},
        {"a move at the variation's end extends it",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             return Groupe(e, 4, 0);
         },
         E::Change, true, 3, 5, 3},
        {"a move inside the variation replaces the rest of it",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             Groupe(e, 4, 0);
             Groupe(e, 5, 0);
             return Groupe(e, 4, 1);
         },
         E::Change, true, 3, 5, 3},
        {"the variation's own move inside it: nothing changes",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             Groupe(e, 4, 0);
             return Groupe(e, 3, 1);
         },
         E::Suivi, true, 3, 5, 3},
        {"a move inside the game's part moves the variation's start back",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             Groupe(e, 4, 0);
             return Groupe(e, 1, 1);
         },
         E::Change, true, 1, 2, 1},
        {"the game's move played back at the variation's start rejoins the whole game",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             Groupe(e, 4, 0);
             return e.Jouer(3, e.Partie()[3]);
         },
         E::Change, false, 6, 6, 6},
        {"a move after the game's last one continues it as a variation",
         [](Exploration& e) { return Groupe(e, 6, 0); }, E::Change, true, 6, 7, 6},
        {"back to the game from a variation",
         [](Exploration& e) {
             Groupe(e, 2, 1);
             Groupe(e, 3, 0);
             e.RevenirALaPartie();
             return E::Suivi;
         },
         E::Suivi, false, 6, 6, 6},
        {"a figure alone is refused",
         [](Exploration& e) {
             Groupe(e, 3, 1);
             return e.Jouer(2, FigureSeule(e.Position(2)));
         },
         E::Refuse, true, 3, 4, 3},
        {"an empty cell is refused",
         [](Exploration& e) {
             for (int i = 0; i < kCellules; ++i)
                 if (e.Position(6)[static_cast<std::size_t>(i)] == 0)
                     return e.Jouer(6, i);
             return E::Suivi;
         },
         E::Refuse, false, 6, 6, 6},
        {"a move before the first board or past the line's end is refused",
         [](Exploration& e) {
             const E avant = e.Jouer(-1, NiemeGroupe(e.Position(0), 0));
             const E apres = e.Jouer(7, NiemeGroupe(e.Position(6), 0));
             return avant == apres ? avant : E::Change;
         },
         E::Refuse, false, 6, 6, 6},
        {"a search's line from move 3, cut at its first cell that is no group",
         [](Exploration& e) {
             Exploration essai = e;
             Groupe(essai, 2, 1);
             Groupe(essai, 3, 0);
             std::vector<int> suite(essai.Ligne().begin() + 2, essai.Ligne().end());
             suite.push_back(-1);
             suite.push_back(NiemeGroupe(essai.Position(4), 0));
             return e.Remplacer(2, suite);
         },
         E::Change, true, 2, 4, 2},
        {"a search's line that is the game's own is no variation",
         [](Exploration& e) {
             const std::vector<int> suite(e.Partie().begin() + 2, e.Partie().end());
             return e.Remplacer(2, suite);
         },
         E::Suivi, false, 6, 6, 6},
    };
    const Couleurs depart = DonneNumero(kDonne);
    const std::vector<int> partie = Partie(depart);
    ASSERT_EQ(partie.size(), 6u);
    for (const Cas& c : cas) {
        Exploration e(depart, partie);
        EXPECT_EQ(c.jouer(e), c.effet) << c.nom;
        EXPECT_EQ(e.EnVariante(), c.variante) << c.nom;
        EXPECT_EQ(e.Depuis(), c.depuis) << c.nom;
        EXPECT_EQ(e.Coups(), c.coups) << c.nom;
        EXPECT_EQ(e.Partie(), partie) << c.nom;
        for (int k = 0; k < c.communs; ++k)
            EXPECT_EQ(e.Ligne()[static_cast<std::size_t>(k)], partie[static_cast<std::size_t>(k)]) << c.nom << ", move " << k + 1;
        if (c.communs < e.Coups() && c.communs < 6) {
            EXPECT_FALSE(Exploration::MemeGroupe(e.Position(c.communs), e.Ligne()[static_cast<std::size_t>(c.communs)],
                                                 partie[static_cast<std::size_t>(c.communs)]))
                << c.nom;
        }
        EXPECT_EQ(e.ScorePartie(), Exploration(depart, partie).Score()) << c.nom;
        VerifierCommeLesRegles(depart, e, c.nom);
    }
}

// A game whose move names no group stops there: what stands is what the rules play.
TEST(Exploration, PartieCoupeeAuPremierCoupQuiNEstPasUnGroupe)
{
    const Couleurs depart = DonneNumero(kDonne);
    std::vector<int> partie = Partie(depart);
    const std::vector<int> debut(partie.begin(), partie.begin() + 2);
    partie[2] = FigureSeule(Exploration(depart, debut).Position(2));
    ASSERT_GE(partie[2], 0);
    const Exploration e(depart, partie);
    EXPECT_EQ(e.Partie(), debut);
    EXPECT_FALSE(e.EnVariante());
    VerifierCommeLesRegles(depart, e, "cut game");
}

// A game played to its end: the score counts the end's bonus, as the rules do.
TEST(Exploration, PartieFinieAvecSonBonus)
{
    const Couleurs depart = DonneNumero(kDonne);
    Exploration e(depart, {});
    for (int k = 0; NiemeGroupe(e.Position(k), 0) >= 0; ++k)
        e.Jouer(k, NiemeGroupe(e.Position(k), 0));
    EXPECT_TRUE(e.Finie());
    VerifierCommeLesRegles(depart, e, "finished game");
}

// A review made of the values of boards 0..n: move k takes cell k (100 + k from move
// `propres` on, a line of its own), and where it loses points its better line is `suites`'s.
recherche::Revue RevueDe(const std::vector<int>& planches, std::size_t propres,
                         const std::vector<std::vector<int>>& suites = {})
{
    recherche::Revue revue;
    for (std::size_t k = 0; k + 1 < planches.size(); ++k) {
        recherche::CoupRevu coup;
        coup.cellule = static_cast<int>(k < propres ? k : 100 + k);
        coup.avant = planches[k];
        coup.apres = planches[k + 1];
        if (coup.Perte() > 0)
            coup.suite = k < suites.size() && !suites[k].empty() ? suites[k] : std::vector<int>{static_cast<int>(200 + k)};
        revue.coups.push_back(coup);
    }
    return revue;
}

std::vector<int> Planches(const recherche::Revue& revue)
{
    std::vector<int> v;
    for (const recherche::CoupRevu& c : revue.coups)
        v.push_back(c.avant);
    if (!revue.coups.empty())
        v.push_back(revue.coups.back().apres);
    return v;
}

// A line reviewed again keeps, board by board, the better of what each review found,
// with a line that makes it, and stays chained: the game come back to, or a variation's
// first moves, never show lower values than before while the fresh review starts low.
TEST(ValeursGardees, ChaqueCaseGardeLeMeilleurConnu)
{
    constexpr std::size_t kTous = 99;
    struct Cas {
        const char* nom;
        recherche::Revue gardee;
        int communs;
        std::vector<int> nouvelle; // the fresh review's boards; it takes cells 0, 1, 2...
        std::vector<int> attendue;
        std::vector<int> lignes; // the first cell of each move's better line, -1 for none
    };
    const Cas cas[] = {
        {"nothing kept", {}, 0, {500, 400, 400}, {500, 400, 400}, {200, -1}},
        {"the same line, the fresh review lower everywhere", RevueDe({900, 800, 800, 700}, kTous), 3,
         {500, 400, 400, 300}, {900, 800, 800, 700}, {200, -1, 202}},
        {"the same line, the fresh review higher on one board: the move before loses more, the one after less",
         RevueDe({900, 800, 800, 700}, kTous), 3, {500, 850, 400, 300}, {900, 850, 800, 700}, {200, 201, 202}},
        {"a board found worth as much as the one before: that move cost nothing", RevueDe({900, 800, 800}, kTous), 2,
         {900, 900, 500}, {900, 900, 800}, {-1, 201}},
        {"a variation after move 1: the board before its move kept, with the game's line from there",
         RevueDe({900, 800, 800, 700}, 1), 1, {500, 400, 400, 300}, {900, 800, 400, 300}, {200, 101, 202}},
        {"the search's line shown from move 2: the boards it passes are worth what it makes",
         RevueDe({900, 900, 600, 600}, 1, {{}, {1, 2}}), 1, {500, 450, 400, 400}, {900, 900, 900, 900}, {-1, -1, -1}},
    };
    const MemeCoup memeCoup = [](int coup, int cellule) { return cellule == coup; };
    for (const Cas& c : cas) {
        const recherche::Revue fusion = Fusionner(c.gardee, c.communs, RevueDe(c.nouvelle, kTous), memeCoup);
        EXPECT_EQ(Planches(fusion), c.attendue) << c.nom;
        ASSERT_EQ(fusion.coups.size(), c.lignes.size()) << c.nom;
        for (std::size_t k = 0; k < fusion.coups.size(); ++k) {
            const recherche::CoupRevu& coup = fusion.coups[k];
            EXPECT_GE(coup.Perte(), 0) << c.nom << ", move " << k + 1;
            EXPECT_EQ(coup.cellule, static_cast<int>(k)) << c.nom;
            EXPECT_EQ(coup.suite.empty() ? -1 : coup.suite.front(), c.lignes[k]) << c.nom << ", move " << k + 1;
        }
    }
}

} // namespace
} // namespace vz
