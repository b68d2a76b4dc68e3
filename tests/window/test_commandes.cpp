// The panel's commands on the model alone: the transitions of its views.
#include "window/commandes.h"

#include "rules/hasard.h"
#include "rules/regles.h"
#include "rules/texte.h"
#include "settings/modini.h"

#include <gtest/gtest.h>

namespace vz::test {
namespace {

class EnvironnementMuet : public Environnement {
public:
    void MessageBonus(const std::string&) override {}
    void TraiterEvenements() override {}
    void RedessinerPlateau() override {}
    bool SauveIni() override { return true; }
    void AmorcerHasard() override {}
    double Hasard() override { return hasard_.Tirer(); }

private:
    vz::Hasard hasard_{7};
};

class Commandes : public ::testing::Test {
protected:
    Grille g;
    ModIni store;
    EnvironnementMuet env;
    Regles regles{g, store, env};
};

TEST_F(Commandes, VueStatistiques)
{
    store.Best = 40;
    store.Nparties = 10;
    store.Cumul = 129;
    g.mnuUndoEnabled = true;
    VueStatistiques(g, store);
    EXPECT_TRUE(g.fraScoreVisible);
    EXPECT_EQ(g.fraScoreHeight, 4335);
    EXPECT_EQ(g.lblMessage, "Satistiques");
    EXPECT_EQ(g.lblBest, "40");
    EXPECT_EQ(g.lblParties, "10");
    EXPECT_EQ(g.lblMoyenne, "12");
    EXPECT_FALSE(g.lblScoreVisible);
    EXPECT_TRUE(g.cmdRetourVisible);
    EXPECT_FALSE(g.Frame1Enabled);
    EXPECT_TRUE(g.Frame1Visible); // the board stays visible under the panel
    EXPECT_FALSE(g.mnuUndoEnabled);
}

// Rounded down, towards minus infinity; no game or a negative count shows "0".
TEST_F(Commandes, MoyenneDeLaVueStatistiques)
{
    struct Cas {
        std::int32_t cumul, parties;
        const char* moyenne;
    };
    const Cas cas[] = {
        {0, 0, "0"},      {500, 0, "0"},   {129, 10, "12"}, {-1, 2, "-1"}, {100, 3, "33"},
        {5, -2, "0"},     {-7, 7, "-1"},   {2147483647, 1, "2147483647"}, {-2147483647 - 1, 1, "-2147483648"},
    };
    for (const Cas& c : cas) {
        store.Cumul = c.cumul;
        store.Nparties = c.parties;
        VueStatistiques(g, store);
        EXPECT_EQ(g.lblMoyenne, c.moyenne) << c.cumul << " / " << c.parties;
    }
}

TEST_F(Commandes, OKRetablitLaVueDeFin)
{
    VueStatistiques(g, store);
    FermerStatistiques(g);
    EXPECT_FALSE(g.fraScoreVisible);
    EXPECT_FALSE(g.cmdRetourVisible);
    EXPECT_EQ(g.fraScoreHeight, 5655);
    EXPECT_TRUE(g.lblScoreVisible);
    EXPECT_TRUE(g.Frame1Enabled);
    EXPECT_FALSE(g.mnuUndoEnabled); // undo is not given back
}

// In the statistics view the close button is "OK": a board left disabled under a hidden
// panel took no click, even after F2, and nothing said why.
TEST_F(Commandes, FermerLesStatistiquesCommeOK)
{
    VueStatistiques(g, store);
    Grille parOK = g;
    FermerStatistiques(parOK);
    FermerPanneau(g);
    EXPECT_FALSE(g.fraScoreVisible);
    EXPECT_TRUE(g.Frame1Enabled);
    EXPECT_EQ(g.fraScoreHeight, parOK.fraScoreHeight);
    EXPECT_EQ(g.cmdRetourVisible, parOK.cmdRetourVisible);
    EXPECT_EQ(g.lblScoreVisible, parOK.lblScoreVisible);
    EXPECT_EQ(g.mnuUndoEnabled, parOK.mnuUndoEnabled);
}

// In the end-of-game view it only hides the panel: the board stays hidden.
TEST_F(Commandes, FermerLaFinDePartieNeFaitQueCacher)
{
    g.fraScoreVisible = true;
    g.Frame1Visible = false;
    g.lblMessage = "Partie terminée";
    Grille avant = g;
    FermerPanneau(g);
    EXPECT_FALSE(g.fraScoreVisible);
    EXPECT_FALSE(g.Frame1Visible);
    EXPECT_EQ(g.Frame1Enabled, avant.Frame1Enabled);
    EXPECT_EQ(g.fraScoreHeight, avant.fraScoreHeight);
    EXPECT_EQ(g.lblMessage, avant.lblMessage);
}

// From any situation: panel hidden, board shown, enabled and dealt. From the statistics
// view the end-of-game layout comes back, as with "OK": a board left disabled took no
// click on the fresh deal, and the next game ended in the statistics layout.
TEST_F(Commandes, NouvellePartie)
{
    struct Cas {
        const char* pourquoi;
        bool statistiques;
    };
    const Cas cas[] = {
        {"from the end-of-game view", false},
        {"from the statistics view", true},
    };
    for (const Cas& c : cas) {
        Grille parOK;
        if (c.statistiques) {
            VueStatistiques(g, store);
            parOK = g;
            FermerStatistiques(parOK);
        } else {
            g.Frame1Visible = false;
            g.fraScoreVisible = true;
            parOK = g;
        }
        g.lblTotal = "82";
        NouvellePartieCommande(g, regles);
        EXPECT_FALSE(g.fraScoreVisible) << c.pourquoi;
        EXPECT_TRUE(g.Frame1Visible) << c.pourquoi;
        EXPECT_TRUE(g.Frame1Enabled) << c.pourquoi;
        EXPECT_EQ(g.cmdRetourVisible, parOK.cmdRetourVisible) << c.pourquoi;
        EXPECT_EQ(g.lblScoreVisible, parOK.lblScoreVisible) << c.pourquoi;
        EXPECT_EQ(g.fraScoreHeight, parOK.fraScoreHeight) << c.pourquoi;
        EXPECT_EQ(g.lblTotal, "") << c.pourquoi;
        EXPECT_EQ(TexteGrille(g).find('.'), std::string::npos) << c.pourquoi;
    }
}

} // namespace
} // namespace vz::test
