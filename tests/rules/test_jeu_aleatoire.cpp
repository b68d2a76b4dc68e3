// Thousands of random games, checked after every event against the rules taken literally
// by a model of the test's own.
#include "environnement_factice.h"

#include "rules/regles.h"
#include "rules/texte.h"
#include "settings/modini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace vz::test {
namespace {

// The cells beside cell i, by row and column, in the order left, right, up, down; -1 past
// an edge. Written here, so that nothing the rules compute judges the rules.
std::array<int, 4> Voisines(int i)
{
    const int rangee = i / kColonnes, colonne = i % kColonnes;
    return {colonne > 0 ? i - 1 : -1, colonne < kColonnes - 1 ? i + 1 : -1, rangee > 0 ? i - kColonnes : -1,
            rangee < kRangees - 1 ? i + kColonnes : -1};
}

// The board as plain arrays, worked on by the rules exactly as they are written: scans
// that start again from the first cell after each change. Slow, and obviously right,
// which is what the fast code is checked against.
struct Litteral {
    std::array<std::string, kCellules> tag;
    std::array<bool, kCellules> visible{};
    std::array<int, kCellules> bord{};

    explicit Litteral(const Grille& g)
    {
        for (int i = 0; i < kCellules; ++i) {
            tag[i] = g.Bille[i].Tag;
            visible[i] = g.Bille[i].Visible;
            bord[i] = g.Bille[i].BorderStyle;
        }
    }

    int Selection()
    {
        int compte = 1;
        for (bool encore = true; encore;) {
            encore = false;
            for (int origine = 0; origine < kCellules && !encore; ++origine) {
                if (bord[origine] != 1)
                    continue;
                for (int p : Voisines(origine)) {
                    if (p != -1 && tag[p] == tag[origine] && bord[p] == 0) {
                        bord[p] = 1;
                        ++compte;
                        encore = true;
                    }
                }
            }
        }
        return compte > 1 ? compte : 0;
    }

    // The Tag's numeric value is above 0; tags are "0" to "5".
    static bool Positif(const std::string& t) { return t != "0"; }

    void Deplacer(int vers, int depuis)
    {
        tag[vers] = tag[depuis];
        if (Positif(tag[vers]))
            visible[vers] = true;
        visible[depuis] = false;
        tag[depuis] = "0";
    }

    // Removal, falling and the closing of empty columns.
    void Retrait()
    {
        for (int i = 0; i < kCellules; ++i) {
            if (bord[i] == 1) {
                visible[i] = false;
                tag[i] = "0";
            }
            bord[i] = 0;
        }
        for (int a = 11; a <= 131;) {
            if (!visible[a]) {
                bool deplace = Positif(tag[a - 11]);
                Deplacer(a, a - 11);
                if (deplace) {
                    a = 11;
                    continue;
                }
            }
            ++a;
        }
        for (int a = 121; a <= 130;) {
            if (!visible[a]) {
                bool deplace = false;
                for (int off = a; off >= a - 121; off -= 11) {
                    deplace = deplace || Positif(tag[off + 1]);
                    Deplacer(off, off + 1);
                }
                if (deplace) {
                    a = 121;
                    continue;
                }
            }
            ++a;
        }
    }

    // The game is over when no two figures side by side, across or down, share a colour:
    // every pair of neighbours looked at once, row by row.
    bool Finie() const
    {
        for (int rangee = 0; rangee < kRangees; ++rangee) {
            for (int colonne = 0; colonne < kColonnes; ++colonne) {
                const int i = rangee * kColonnes + colonne;
                if (tag[i] == "0")
                    continue;
                if (colonne + 1 < kColonnes && tag[i + 1] == tag[i])
                    return false;
                if (rangee + 1 < kRangees && tag[i + kColonnes] == tag[i])
                    return false;
            }
        }
        return true;
    }

    std::string Texte() const
    {
        Grille g;
        for (int i = 0; i < kCellules; ++i)
            g.Bille[i].Tag = tag[i];
        return TexteGrille(g);
    }
};

class Partie {
public:
    explicit Partie(std::uint64_t graine) : env_(graine), alea_(graine) { DonnerReferences(g_); }

    // Plays one game of random events to its end; false when a check failed.
    void Jouer()
    {
        g_.fraScoreVisible = false; // as the window's new-game command does
        g_.Frame1Visible = true;
        regles_.NouvellePartie();
        total_ = -1;
        const std::int32_t partiesAvant = ini_.Nparties;
        for (int evenement = 0; evenement < 20000 && !g_.fraScoreVisible; ++evenement) {
            const int tirage = std::uniform_int_distribution<int>(0, 99)(alea_);
            if (tirage < 45) {
                Cliquer(CelluleOccupee(), false);
            } else if (tirage < 85) {
                const std::int16_t i = CelluleOccupee();
                Cliquer(i, false);
                if (!g_.fraScoreVisible && !::testing::Test::HasFatalFailure())
                    Cliquer(i, true);
            } else if (tirage < 92) {
                const std::string croix = TexteCroix(g_);
                regles_.Frame1_Click();
                ASSERT_EQ(TexteSelection(g_), Vide());
                ASSERT_EQ(TexteCroix(g_), croix);
            } else {
                Annuler();
            }
            if (::testing::Test::HasFatalFailure())
                return;
            VerifierToujours();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (g_.fraScoreVisible) {
            ASSERT_EQ(ini_.Nparties, partiesAvant + 1);
            ++finies;
        }
    }

    int finies = 0;
    std::int64_t cumul = 0;

private:
    // A picture of no marks at all.
    static const std::string& Vide()
    {
        static const std::string texte = [] {
            std::string t;
            for (int r = 0; r < kRangees; ++r)
                t += std::string(kColonnes, '.') + '\n';
            return t;
        }();
        return texte;
    }

    std::int16_t CelluleOccupee()
    {
        std::vector<std::int16_t> occupees;
        for (std::int16_t i = 0; i < kCellules; ++i)
            if (g_.Bille[i].Visible)
                occupees.push_back(i);
        return occupees[std::uniform_int_distribution<std::size_t>(0, occupees.size() - 1)(alea_)];
    }

    void Cliquer(std::int16_t i, bool double_)
    {
        if (!g_.Bille[i].Visible) { // a double-click over a cell emptied by its click
            const std::string avant = TexteGrille(g_) + TexteSelection(g_) + g_.lblPoints;
            regles_.Bille_DblClick(i);
            ASSERT_EQ(TexteGrille(g_) + TexteSelection(g_) + g_.lblPoints, avant);
            return;
        }
        Litteral litteral(g_);
        if (g_.Bille[i].BorderStyle == 1) {
            const int n = static_cast<int>(std::count(litteral.bord.begin(), litteral.bord.end(), 1));
            ASSERT_EQ(g_.lblPoints, std::to_string(n * (n - 1)));
            const std::int16_t restantes = regles_.BillesRestantes();
            const std::string avant = TexteGrille(g_);
            litteral.Retrait();
            const std::int32_t best = ini_.Best;
            double_ ? regles_.Bille_DblClick(i) : regles_.Bille_Click(i);
            total_ = std::max<std::int64_t>(total_, 0) + n * (n - 1);
            ASSERT_EQ(regles_.BillesRestantes(), restantes - n);
            ASSERT_EQ(TexteGrille(g_), litteral.Texte()) << "before:\n" << avant;
            ASSERT_EQ(TexteSelection(g_), Vide());
            ASSERT_EQ(TexteCroix(g_), Vide());
            ASSERT_EQ(g_.lblPoints, "");
            annulable_ = avant;
            ASSERT_EQ(g_.fraScoreVisible, litteral.Finie()) << "the end of the game, after:\n" << litteral.Texte();
            if (g_.fraScoreVisible) {
                const int r = regles_.BillesRestantes();
                if (r <= 10)
                    total_ += 100 - 10 * r;
                const std::int64_t affiche = std::min<std::int64_t>(total_, 32767);
                cumul += affiche;
                ASSERT_EQ(ini_.Cumul, std::min<std::int64_t>(cumul, INT32_MAX));
                ASSERT_EQ(ini_.Best, std::max<std::int64_t>(best, affiche));
                ASSERT_FALSE(g_.mnuUndoEnabled);
                ASSERT_FALSE(g_.Frame1Visible);
                ASSERT_EQ(g_.lblScore, g_.lblTotal);
            } else {
                ASSERT_TRUE(g_.mnuUndoEnabled);
            }
            return;
        }
        for (int& b : litteral.bord)
            b = 0;
        litteral.bord[i] = 1;
        const int n = litteral.Selection();
        double_ ? regles_.Bille_DblClick(i) : regles_.Bille_Click(i);
        if (n > 0) {
            for (int k = 0; k < kCellules; ++k)
                ASSERT_EQ(g_.Bille[k].BorderStyle, litteral.bord[k]) << "cell " << k;
            ASSERT_EQ(g_.lblPoints, std::to_string(n * (n - 1)));
        } else {
            ASSERT_EQ(TexteSelection(g_), Vide());
            ASSERT_EQ(g_.lblPoints, "");
        }
        ASSERT_EQ(TexteCroix(g_), CroixAttendues());
    }

    void Annuler()
    {
        const bool possible = g_.mnuUndoEnabled;
        const std::string avant = TexteGrille(g_) + TexteSelection(g_);
        const std::string points = g_.lblPoints;
        regles_.mnuUndo_Click();
        if (!possible) {
            ASSERT_EQ(TexteGrille(g_) + TexteSelection(g_), avant);
            return;
        }
        ASSERT_EQ(TexteGrille(g_), annulable_);
        ASSERT_EQ(TexteSelection(g_), Vide());
        ASSERT_EQ(TexteCroix(g_), Vide());
        ASSERT_EQ(g_.lblPoints, points);
        ASSERT_FALSE(g_.mnuUndoEnabled);
    }

    // 'X' exactly over the selected cells, placed from each cell.
    std::string CroixAttendues() const
    {
        for (int k = 0; k < kCellules; ++k) {
            if (g_.lblCroix[k].Visible) {
                EXPECT_EQ(g_.lblCroix[k].Left, g_.Bille[k].Left + 60);
                EXPECT_EQ(g_.lblCroix[k].Top, g_.Bille[k].Top - 60);
            }
        }
        std::string texte = TexteSelection(g_);
        std::replace(texte.begin(), texte.end(), '#', 'X');
        return texte;
    }

    void VerifierToujours()
    {
        ASSERT_TRUE(Coherente(g_)) << TexteGrille(g_);
        ASSERT_TRUE(Tassee(g_)) << TexteGrille(g_);
        for (const vz::Bille& b : g_.Bille) {
            ASSERT_TRUE(b.Tag.size() == 1 && b.Tag[0] >= '0' && b.Tag[0] <= '5') << b.Tag;
            if (b.Visible) {
                ASSERT_EQ(b.Picture, g_.Reference[b.Tag[0] - '0']);
            }
        }
        ASSERT_EQ(g_.lblTotal, total_ < 0 ? "" : std::to_string(std::min<std::int64_t>(total_, 32767)));
    }

    Grille g_;
    ModIni ini_;
    EnvironnementFactice env_;
    Regles regles_{g_, ini_, env_};
    std::mt19937_64 alea_;
    std::int64_t total_ = -1; // -1 until the first removal of the game
    std::string annulable_;   // the board before the last removal
};

// Guards the settling, the marking and the bookkeeping of the total against every
// position that play reaches, not just the few drawn by hand. Four runs of 500 games,
// so that ctest can run them side by side.
class JeuAleatoire : public ::testing::TestWithParam<int> {};

TEST_P(JeuAleatoire, EveryEventKeepsTheBoardAndTheTotalRight)
{
    Partie partie(20240601 + static_cast<std::uint64_t>(GetParam()));
    for (int jeu = 0; jeu < 500; ++jeu) {
        SCOPED_TRACE("game " + std::to_string(jeu));
        partie.Jouer();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(partie.finies, 475); // the games do end
}

INSTANTIATE_TEST_SUITE_P(Graines, JeuAleatoire, ::testing::Range(0, 4));

} // namespace
} // namespace vz::test
