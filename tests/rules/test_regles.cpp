// The rules of play on small boards written as text pictures.
#include "dessins.h"
#include "environnement_factice.h"
#include "tests/settings/dossier_temporaire.h"

#include "rules/regles.h"
#include "rules/texte.h"
#include "settings/modini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <sys/stat.h>

namespace vz::test {
namespace {

// A group of 27 threes (rows 10-11 and five cells of row 9) on a board where nothing
// else touches its own colour but the two fours of the top row, which keep the game
// going after the group is removed.
constexpr const char* kGroupe27 = R"(
    44121212121
    21212121212
    12121212121
    21212121212
    12121212121
    21212121212
    12121212121
    21212121212
    12121212121
    33333121212
    33333333333
    33333333333
)";

class Regles_ : public ::testing::Test {
protected:
    Regles_() { DonnerReferences(g); }

    void Plateau(const char* texte)
    {
        ASSERT_TRUE(LireTexteGrille(g, texte)) << texte;
        g.mnuUndoEnabled = false; // as after a deal
        g.lblTotal.clear();
    }
    // The crosses in TexteSelection's form, to compare with the selection.
    std::string CroixCommeSelection() const
    {
        std::string texte = TexteCroix(g);
        std::replace(texte.begin(), texte.end(), 'X', '#');
        return texte;
    }
    static std::int16_t Indice(int rangee, int colonne)
    {
        return static_cast<std::int16_t>(kColonnes * rangee + colonne);
    }
    // Selects the group at (rangee, colonne), then removes it with a second click.
    void Retirer(int rangee, int colonne)
    {
        regles.Bille_Click(Indice(rangee, colonne));
        ASSERT_EQ(g.Bille[Indice(rangee, colonne)].BorderStyle, 1) << "no group at that cell";
        regles.Bille_Click(Indice(rangee, colonne));
    }
    bool AucuneSelection() const
    {
        return std::none_of(g.Bille.begin(), g.Bille.end(), [](const vz::Bille& b) { return b.BorderStyle != 0; });
    }
    // Every figure shows the reference picture of its colour.
    bool ImagesDesCouleurs() const
    {
        return std::all_of(g.Bille.begin(), g.Bille.end(), [&](const vz::Bille& b) {
            return !b.Visible || b.Picture == g.Reference[b.Tag[0] - '0'];
        });
    }
    bool AucuneCroix() const
    {
        return std::none_of(g.lblCroix.begin(), g.lblCroix.end(), [](const Croix& c) { return c.Visible; });
    }

    Grille g;
    ModIni ini;
    EnvironnementFactice env;
    Regles regles{g, ini, env};
};

// ---- Board, cells and neighbours ----

TEST(BilleProche, NeighboursStopAtTheEdgesWithoutWrapping)
{
    struct Cas {
        float direction;
        std::int16_t origine;
        std::int16_t attendu;
    };
    const Cas cas[] = {
        {1, 0, -1},   {2, 0, 1},     {3, 0, -1},    {4, 0, 11},    {2, 10, -1},   {1, 11, -1},
        {4, 120, 131}, {4, 121, -1}, {3, 131, 120}, {2, 131, -1},  {1, 131, 130}, {2, 120, -1},
        {3, 11, 0},   {1, 60, 59},   {2, 60, 61},   {3, 60, 49},   {4, 60, 71},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Regles::BilleProche(c.direction, c.origine), c.attendu)
            << "direction " << c.direction << ", origine " << c.origine;
}

TEST(BilleProche, OtherDirectionsAndIndicesHaveNoNeighbour)
{
    for (float direction : {0.0f, 5.0f, 1.5f, -1.0f, NAN})
        for (std::int16_t i = 0; i < kCellules; ++i)
            ASSERT_EQ(Regles::BilleProche(direction, i), -1) << direction << " " << i;
    for (std::int16_t i : {-1, 132, 32767, -32768})
        for (float direction = 1; direction <= 4; direction += 1)
            EXPECT_EQ(Regles::BilleProche(direction, i), -1);
}

TEST_F(Regles_, BillesRestantesCountsOccupiedCells)
{
    EXPECT_EQ(regles.BillesRestantes(), 0);
    regles.NouvellePartie();
    EXPECT_EQ(regles.BillesRestantes(), 132);
    Plateau(kGroupe27);
    g.Bille[5].Visible = false;
    EXPECT_EQ(regles.BillesRestantes(), 131);
}

TEST_F(Regles_, AffecteCouleurSharesTheReferencePictureAndWritesTheTag)
{
    regles.AffecteCouleur(7, 4);
    EXPECT_EQ(g.Bille[7].Picture, g.Orange()); // the very object, not a copy
    EXPECT_EQ(g.Bille[7].Tag, "4");
    EXPECT_FALSE(g.Bille[7].Visible); // Visible is the caller's business

    g.Bille[7].Visible = true;
    regles.AffecteCouleur(7, 0);
    EXPECT_EQ(g.Bille[7].Tag, "0");
    EXPECT_EQ(g.Bille[7].Picture, g.Orange()); // colour 0 leaves the picture
    EXPECT_TRUE(g.Bille[7].Visible);

    const Image rouge = g.Rouge();
    regles.AffecteCouleur(8, 1);
    g.Reference[1] = std::make_shared<ImageTest>(1); // a new set does not repaint the cell
    EXPECT_EQ(g.Bille[8].Picture, rouge);
}

TEST(Grille, DesignPositionsOfCellsAndCrosses)
{
    Grille g;
    EXPECT_EQ(g.Bille[0].Left, 120);
    EXPECT_EQ(g.Bille[0].Top, 360);
    EXPECT_EQ(g.Bille[12].Left, 120 + 720);
    EXPECT_EQ(g.Bille[12].Top, 360 + 720);
    EXPECT_EQ(g.Bille[131].Left, 120 + 720 * 10);
    EXPECT_EQ(g.Bille[131].Top, 360 + 720 * 11);
    for (const Croix& c : g.lblCroix) {
        EXPECT_FALSE(c.Visible);
        EXPECT_EQ(c.Left, 240);
        EXPECT_EQ(c.Top, 360);
    }
}

TEST(TexteGrille, PicturesReadBackAndBadOnesAreRefused)
{
    Grille g;
    ASSERT_TRUE(LireTexteGrille(g, kGroupe27));
    Grille copie;
    ASSERT_TRUE(LireTexteGrille(copie, TexteGrille(g)));
    EXPECT_EQ(TexteGrille(copie), TexteGrille(g));
    EXPECT_TRUE(Coherente(g));
    EXPECT_EQ(TexteGrille(g).substr(0, 12), "44121212121\n");

    const std::string avant = TexteGrille(g);
    std::string court(kGroupe27);
    court.erase(court.rfind('3')); // last line one short
    for (const std::string& mauvais : {std::string(), std::string("12345"), court,
                                       std::string(kGroupe27) + "11111111111\n",
                                       std::string(kGroupe27).replace(5, 1, "6")}) {
        EXPECT_FALSE(LireTexteGrille(g, mauvais)) << mauvais;
        EXPECT_EQ(TexteGrille(g), avant) << "a refused picture must leave the board";
    }
}

TEST(Invariants, ABoardThatLiesStopsTheProgram)
{
    // Asserted in every build: a figure without a colour must not be played on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Grille g;
            ModIni ini;
            EnvironnementFactice env;
            Regles regles(g, ini, env);
            LireTexteGrille(g, kGroupe27);
            g.Bille[0].Tag = "0";
            regles.Bille_Click(60);
        },
        "board invariant broken");
}

// ---- Deal ----

TEST_F(Regles_, DealRespectsTheQuotaOfEveryColour)
{
    for (std::uint64_t graine = 1; graine <= 200; ++graine) {
        env.hasard.Amorcer(graine);
        regles.NouvellePartie();
        int compte[6] = {};
        for (const vz::Bille& b : g.Bille) {
            ASSERT_TRUE(b.Visible);
            ASSERT_EQ(b.Tag.size(), 1u);
            ASSERT_GE(b.Tag[0], '1');
            ASSERT_LE(b.Tag[0], '5');
            ++compte[b.Tag[0] - '0'];
            ASSERT_EQ(b.Picture, g.Reference[b.Tag[0] - '0']);
        }
        for (int c = 1; c <= 5; ++c) {
            EXPECT_GE(compte[c], 24) << "seed " << graine;
            EXPECT_LE(compte[c], 27) << "seed " << graine;
        }
    }
}

TEST_F(Regles_, DealMapsDrawsToColoursAndDrawsAgainForAFullColour)
{
    // 0 -> 1, 0.2 -> 2, just below 1 -> 5; then ones until colour 1 is full, and the
    // 28th one must be drawn again (0.5 -> 3).
    env.tirages = {0.0, 0.2, 0.9999999999};
    for (int k = 0; k < 27; ++k)
        env.tirages.push_back(0.1);
    env.tirages.push_back(0.5);
    regles.NouvellePartie();
    EXPECT_EQ(g.Bille[0].Tag, "1");
    EXPECT_EQ(g.Bille[1].Tag, "2");
    EXPECT_EQ(g.Bille[2].Tag, "5");
    EXPECT_EQ(g.Bille[28].Tag, "1"); // the 27th one
    EXPECT_EQ(g.Bille[29].Tag, "3"); // the 28th one was refused
    EXPECT_EQ(env.amorcages, 1);
    EXPECT_EQ(env.redessins, 1);
}

TEST_F(Regles_, DealWithAGeneratorOutsideItsRangeStillDeals)
{
    env.tirages = {-3.0, 1.0, 7.5, NAN, INFINITY, -INFINITY, 1e300};
    regles.NouvellePartie();
    const char* attendus[] = {"1", "5", "5", "1", "5", "1", "5"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g.Bille[i].Tag, attendus[i]) << i;
    EXPECT_TRUE(Coherente(g));
}

TEST(Hasard, DrawsStayInTheUnitIntervalAndSeedsRepeat)
{
    vz::Hasard a(5), b(5), horloge1, horloge2;
    bool differents = false;
    for (int k = 0; k < 100000; ++k) {
        const double u = a.Tirer();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_EQ(u, b.Tirer());
        differents = differents || horloge1.Tirer() != horloge2.Tirer();
    }
    EXPECT_TRUE(differents) << "two generators seeded from the clock deal the same game";
}

TEST_F(Regles_, DealWithAGeneratorStuckOnOneColourStillEnds)
{
    // A faulty generator that always draws colour 1 would otherwise loop forever.
    env.tirages.assign(2000000, 0.0);
    regles.NouvellePartie();
    EXPECT_EQ(regles.BillesRestantes(), 132);
    EXPECT_EQ(std::count_if(g.Bille.begin(), g.Bille.end(), [](const vz::Bille& b) { return b.Tag == "1"; }),
              27);
    EXPECT_TRUE(Coherente(g));
}

TEST_F(Regles_, DealStartsWithNothingSelected)
{
    // Guards against the old group's crosses and points staying on show over the new
    // board, where they mark figures that are no group.
    Plateau(kGroupe27);
    g.lblTotal = "40";
    g.mnuUndoEnabled = true;
    g.fraScoreVisible = true;
    g.Frame1Visible = false;
    regles.Bille_Click(Indice(11, 0));
    ASSERT_EQ(g.lblPoints, "702");
    ASSERT_FALSE(AucuneCroix());

    regles.NouvellePartie();
    EXPECT_TRUE(AucuneSelection());
    EXPECT_TRUE(AucuneCroix());
    EXPECT_EQ(g.lblPoints, "");
    EXPECT_EQ(g.lblTotal, "");
    EXPECT_FALSE(g.mnuUndoEnabled);
    // Left for the caller of the deal:
    EXPECT_TRUE(g.fraScoreVisible);
    EXPECT_FALSE(g.Frame1Visible);
}

// ---- Selection and points ----

TEST_F(Regles_, PointsOfAGroupAreNTimesNMinusOne)
{
    Plateau(R"(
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
        43.2.......
        4332.555555
    )");
    struct Cas {
        int rangee, colonne;
        const char* points;
    };
    for (const Cas& c : {Cas{11, 3, "2"}, Cas{10, 1, "6"}, Cas{9, 0, "6"}, Cas{11, 10, "30"}}) {
        regles.Frame1_Click();
        regles.Bille_Click(Indice(c.rangee, c.colonne));
        EXPECT_EQ(g.lblPoints, c.points) << c.rangee << "," << c.colonne;
    }
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(10, 6));
    EXPECT_EQ(g.lblPoints, "702");
    EXPECT_EQ(TexteSelection(g), Marques(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        #####......
        ###########
        ###########
    )"));
}

TEST_F(Regles_, CrossesStandOverTheSelectedCells)
{
    Plateau(kGroupe27);
    g.Bille[Indice(9, 2)].Left = 5000; // a relaid board: crosses follow the cells
    g.Bille[Indice(9, 2)].Top = 7000;
    regles.Bille_Click(Indice(9, 2));
    EXPECT_EQ(CroixCommeSelection(), TexteSelection(g));
    for (int i = 0; i < kCellules; ++i) {
        if (!g.lblCroix[i].Visible)
            continue;
        EXPECT_EQ(g.lblCroix[i].Left, g.Bille[i].Left + 60);
        EXPECT_EQ(g.lblCroix[i].Top, g.Bille[i].Top - 60);
    }
    EXPECT_EQ(g.lblCroix[Indice(9, 2)].Left, 5060);
    EXPECT_EQ(g.lblCroix[Indice(9, 2)].Top, 6940);
}

TEST_F(Regles_, ClickOnAnotherGroupReplacesTheSelection)
{
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(11, 4));
    regles.Bille_Click(Indice(0, 1));
    EXPECT_EQ(g.lblPoints, "2");
    EXPECT_EQ(TexteSelection(g), Marques(R"(
        ##.........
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
        ...........
    )"));
    EXPECT_EQ(CroixCommeSelection(), TexteSelection(g));
    EXPECT_EQ(regles.BillesRestantes(), 132); // nothing removed
}

TEST_F(Regles_, ClickOnALoneFigureClearsSelectionCrossesAndPoints)
{
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(11, 4));
    regles.Bille_Click(Indice(5, 5));
    EXPECT_TRUE(AucuneSelection());
    EXPECT_TRUE(AucuneCroix());
    EXPECT_EQ(g.lblPoints, "");
    EXPECT_EQ(regles.BillesRestantes(), 132);
}

TEST_F(Regles_, ClickOnTheBoardClearsBordersOnly)
{
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(11, 4));
    const std::string croix = TexteCroix(g);
    regles.Frame1_Click();
    EXPECT_TRUE(AucuneSelection());
    EXPECT_EQ(TexteCroix(g), croix);
    EXPECT_EQ(g.lblPoints, "702");

    // The group is no longer selected: the next click selects it again, not removes it.
    regles.Bille_Click(Indice(11, 4));
    EXPECT_EQ(regles.BillesRestantes(), 132);
    EXPECT_EQ(g.Bille[Indice(11, 4)].BorderStyle, 1);
}

TEST_F(Regles_, ClickOnAnEmptyCellIsIgnored)
{
    Plateau(R"(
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
        1..........
        12.........
    )");
    regles.Bille_Click(Indice(10, 0));
    const std::string selection = TexteSelection(g);
    for (std::int16_t i : {Indice(0, 0), Indice(11, 5), std::int16_t{-1}, std::int16_t{132}}) {
        regles.Bille_Click(i);
        regles.Bille_DblClick(i);
    }
    EXPECT_EQ(TexteSelection(g), selection);
    EXPECT_EQ(g.lblPoints, "2");
}

TEST_F(Regles_, DoubleClickSelectsThenRemovesAGroup)
{
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(11, 0)); // the press of the double-click
    regles.Bille_DblClick(Indice(11, 0));
    EXPECT_EQ(regles.BillesRestantes(), 132 - 27);
    EXPECT_EQ(g.lblTotal, "702");
}

TEST_F(Regles_, DoubleClickOnALoneFigureLeavesNoSelection)
{
    Plateau(kGroupe27);
    regles.Bille_Click(Indice(4, 4));
    regles.Bille_DblClick(Indice(4, 4));
    EXPECT_TRUE(AucuneSelection());
    EXPECT_TRUE(AucuneCroix());
    EXPECT_EQ(g.lblPoints, "");
}

TEST_F(Regles_, DoubleClickOnTheSelectedGroupSelectsWhatFellUnderThePointer)
{
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        2..........
        2..........
        1..........
        1..........
        35.........
    )");
    regles.Bille_Click(Indice(10, 0));       // selects the ones
    regles.Bille_Click(Indice(10, 0));       // press of the double-click: removes them
    regles.Bille_DblClick(Indice(10, 0));    // a two fell into that cell: its group
    EXPECT_EQ(g.lblTotal, "2");
    EXPECT_EQ(g.lblPoints, "2");
    EXPECT_EQ(g.Bille[Indice(10, 0)].Tag, "2");
    EXPECT_EQ(g.Bille[Indice(9, 0)].BorderStyle, 1);

    // Pointer over a cell that is empty after the removal: nothing happens.
    Plateau(R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        1..........
        1..........
        35.4.4.....
    )");
    regles.Bille_Click(Indice(9, 0));
    regles.Bille_Click(Indice(9, 0));
    regles.Bille_DblClick(Indice(9, 0));
    EXPECT_TRUE(AucuneSelection());
    EXPECT_EQ(g.lblPoints, "");
}

// ---- Removal and settling ----

TEST_F(Regles_, RemovalAddsThePointsToTheTotal)
{
    Plateau(R"(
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
        3.445......
        33144251122
    )");
    Retirer(11, 0);
    EXPECT_EQ(g.lblTotal, "6"); // first removal: a copy of the points
    Retirer(10, 0);             // the four fours, moved two columns left
    EXPECT_EQ(g.lblTotal, "18");
    EXPECT_EQ(g.lblPoints, "");
    EXPECT_TRUE(g.mnuUndoEnabled);
    EXPECT_FALSE(g.fraScoreVisible);
}

// Twelve-line pictures are long; these cases only use the bottom rows, so the empty
// rows above are added here.
std::string Bas(const std::string& lignes)
{
    std::string texte;
    const auto n = static_cast<int>(std::count(lignes.begin(), lignes.end(), '\n'));
    for (int k = n; k < kRangees; ++k)
        texte += "...........\n";
    return texte + lignes;
}

TEST_F(Regles_, RemovalSettlesFiguresDownAndColumnsLeft)
{
    struct Cas {
        const char* nom;
        std::string avant;
        int rangee, colonne;
        std::string apres;
    };
    const Cas cas[] = {
        {"three stacked in one column: the figures above drop three rows",
         Bas("4..........\n5..........\n3..........\n3..........\n3..........\n14.........\n24.........\n"),
         8, 0,
         Bas("4..........\n5..........\n14.........\n24.........\n")},
        {"a group over several columns: each column settles by itself",
         Bas("521........\n345........\n332........\n13344......\n"), 10, 1,
         Bas("..1........\n525........\n14244......\n")},
        {"column 0 emptied: every column moves one place left, column 10 ends empty",
         Bas("3..5.......\n31234512344\n"), 10, 0, Bas("..5........\n1234512344.\n")},
        {"two neighbouring columns emptied: both closed, order kept",
         Bas(".33..5.....\n53312451244\n"), 11, 1, Bas("...5.......\n512451244..\n")},
        {"column 10 emptied: nothing moves",
         Bas("44........3\n12121212123\n"), 11, 10, Bas("44.........\n1212121212.\n")},
        {"a gap in the middle of a column: the figure above drops into it",
         Bas("..2........\n..5........\n.25........\n1134.......\n"), 9, 2,
         Bas(".22........\n1134.......\n")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Plateau(c.avant.c_str());
        Retirer(c.rangee, c.colonne);
        EXPECT_EQ(TexteGrille(g), Dessin(c.apres.c_str()));
        EXPECT_TRUE(AucuneSelection());
        EXPECT_TRUE(AucuneCroix());
        EXPECT_EQ(g.lblPoints, "");
        EXPECT_TRUE(Coherente(g));
        EXPECT_TRUE(Tassee(g));
        EXPECT_TRUE(ImagesDesCouleurs()) << "a figure moved without its picture";
    }
}

TEST_F(Regles_, RemovalSavesTheBoardAsItWasForTheUndo)
{
    Plateau(Bas("3..5.......\n31234512344\n").c_str());
    Grille avant = g;
    Retirer(10, 0);
    for (int i = 0; i < kCellules; ++i) {
        EXPECT_EQ(g.SauveVisible[i + 1], avant.Bille[i].Visible ? -1 : 0) << i;
        EXPECT_EQ(g.SauveCouleur[i + 1], static_cast<float>(avant.Bille[i].Tag[0] - '0')) << i;
    }
}

// ---- End of game ----

TEST_F(Regles_, EndOfGameBonusByFiguresLeft)
{
    struct Cas {
        const char* nom;
        std::string avant;
        int reste;
        const char* message; // nullptr: no box
        const char* total;
    };
    const Cas cas[] = {
        {"board emptied", Bas("11.........\n"), 0, "Plus que 0 !!\r\rBonus 100 points", "102"},
        {"one figure left", Bas("113........\n"), 1, "Plus que 1 !!\r\rBonus 90 points", "92"},
        {"three left apart", Bas("11323......\n"), 3, "Plus que 3 !!\r\rBonus 70 points", "72"},
        {"ten left: no bonus, but the box", Bas("..5........\n11234523452\n"), 10,
         "Plus que 10 !!\r\rBonus 0 points", "2"},
        {"eleven left: neither", Bas("..5.1......\n11234523452\n"), 11, nullptr, "2"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        env.messages.clear();
        g.fraScoreVisible = false;
        g.Frame1Visible = true;
        Plateau(c.avant.c_str());
        Retirer(11, 0);
        EXPECT_EQ(regles.BillesRestantes(), c.reste);
        if (c.message) {
            ASSERT_EQ(env.messages.size(), 1u);
            EXPECT_EQ(env.messages[0], c.message);
        } else {
            EXPECT_TRUE(env.messages.empty());
        }
        EXPECT_EQ(g.lblTotal, c.total);
        EXPECT_EQ(g.lblScore, c.total);
        EXPECT_TRUE(g.fraScoreVisible);
        EXPECT_FALSE(g.Frame1Visible);
        EXPECT_FALSE(g.mnuUndoEnabled);
    }
}

TEST_F(Regles_, TheGameGoesOnWhileTwoNeighboursMatch)
{
    Plateau(Bas("11233......\n").c_str());
    Retirer(11, 0);
    EXPECT_FALSE(g.fraScoreVisible);
    EXPECT_TRUE(g.Frame1Visible);
    EXPECT_TRUE(g.mnuUndoEnabled);
    EXPECT_EQ(env.sauvegardes, 0);
    EXPECT_EQ(ini.Nparties, 0);
    EXPECT_FALSE(regles.PartieFinie());

    Plateau(Bas("3..........\n1..........\n3..........\n").c_str());
    EXPECT_TRUE(regles.PartieFinie()); // same colour in one column, but not touching
}

// No figure touches its own colour, across or down; but each row ends in the colour the
// next one begins with, and the bottom row repeats the top one, so an end test that
// wraps round an edge sees pairs that are not there.
constexpr const char* kSansPaire = R"(
    41254312513
    35132541252
    23523252124
    42135415452
    23242523213
    35121351521
    12412124154
    43134342423
    34312425212
    21435232325
    53541543254
    41254312513
)";

// On each edge and in each corner, across and down, one figure takes the colour of its
// neighbour there, which makes the one pair on the board. An end test that misses a row
// or a column at an edge (the bottom row, where figures settle, above all) ends games
// that have a move left.
TEST_F(Regles_, EndTestSeesAPairOnEveryEdgeAndInEveryCorner)
{
    Plateau(kSansPaire);
    EXPECT_TRUE(regles.PartieFinie());

    struct Cas {
        const char* nom;
        int rangee, colonne; // the figure that takes the colour...
        int deRangee, deColonne; // ...of this neighbour
    };
    const Cas cas[] = {
        {"top-left corner, across", 0, 1, 0, 0},        {"top-left corner, down", 1, 0, 0, 0},
        {"top edge, across", 0, 6, 0, 5},               {"top edge, down", 1, 5, 0, 5},
        {"top-right corner, across", 0, 9, 0, 10},      {"top-right corner, down", 1, 10, 0, 10},
        {"right edge, across", 6, 9, 6, 10},            {"right edge, down", 6, 10, 5, 10},
        {"bottom-right corner, across", 11, 9, 11, 10}, {"bottom-right corner, up", 10, 10, 11, 10},
        {"bottom edge, across", 11, 6, 11, 5},          {"bottom edge, up", 10, 5, 11, 5},
        {"bottom-left corner, across", 11, 1, 11, 0},   {"bottom-left corner, up", 10, 0, 11, 0},
        {"left edge, across", 6, 1, 6, 0},              {"left edge, down", 6, 0, 5, 0},
    };
    const std::string base = Dessin(kSansPaire);
    for (const Cas& c : cas) {
        std::string dessin = base;
        const auto place = [](int rangee, int colonne) { return std::size_t(rangee * (kColonnes + 1) + colonne); };
        dessin[place(c.rangee, c.colonne)] = dessin[place(c.deRangee, c.deColonne)];
        Plateau(dessin.c_str());
        EXPECT_FALSE(regles.PartieFinie()) << c.nom << "\n" << dessin;
    }
}

TEST_F(Regles_, EndOfGameUpdatesStatisticsAndThePanel)
{
    struct Cas {
        std::int32_t cumul, parties, best;
        const char* message;
        std::int32_t bestApres;
        const char* moyenne;
    };
    // The board scores 102.
    const Cas cas[] = {
        {-2, 2, 102, "Partie terminée", 102, "33"}, // a tie is no record; 100 / 3
        {0, 0, 101, "Meilleur score", 102, "102"},
        {0, 0, 0, "Meilleur score", 102, "102"},
    };
    for (const Cas& c : cas) {
        ini.Cumul = c.cumul;
        ini.Nparties = c.parties;
        ini.Best = c.best;
        Plateau(Bas("11.........\n").c_str());
        Retirer(11, 0);
        EXPECT_EQ(ini.Cumul, c.cumul + 102);
        EXPECT_EQ(ini.Nparties, c.parties + 1);
        EXPECT_EQ(ini.Best, c.bestApres);
        EXPECT_EQ(g.lblMessage, c.message);
        EXPECT_EQ(g.lblScore, "102");
        EXPECT_EQ(g.lblBest, std::to_string(c.bestApres));
        EXPECT_EQ(g.lblParties, std::to_string(c.parties + 1));
        EXPECT_EQ(g.lblMoyenne, c.moyenne);
    }
}

TEST_F(Regles_, EndOfGameProcessesEventsBeforeDisablingUndoAndSaving)
{
    Plateau(Bas("11.........\n").c_str());
    g.mnuUndoEnabled = true; // as after an earlier removal
    bool vu = false;
    env.pendantTraitement = [&] {
        vu = true;
        EXPECT_FALSE(g.Frame1Visible);
        EXPECT_TRUE(g.fraScoreVisible);
        EXPECT_EQ(g.lblScore, "102");
        EXPECT_TRUE(g.mnuUndoEnabled);
        EXPECT_EQ(env.sauvegardes, 0);
        EXPECT_EQ(env.messages.size(), 1u); // the box came first
    };
    Retirer(11, 0);
    EXPECT_TRUE(vu);
    EXPECT_EQ(env.traitements, 1);
    EXPECT_FALSE(g.mnuUndoEnabled);
    EXPECT_EQ(env.sauvegardes, 1);
}

TEST_F(Regles_, AFailedSaveLeavesTheGameRunning)
{
    env.sauvegardeReussie = false;
    Plateau(Bas("11.........\n").c_str());
    Retirer(11, 0);
    EXPECT_EQ(env.sauvegardes, 1);
    EXPECT_EQ(ini.Nparties, 1);
    EXPECT_EQ(ini.Best, 102);
    EXPECT_TRUE(g.fraScoreVisible);
    regles.NouvellePartie();
    EXPECT_EQ(regles.BillesRestantes(), 132);
}

TEST_F(Regles_, ANewGameDealtWhileTheEndProcessesEventsIsKept)
{
    // The player's F2 waiting in the queue runs in the middle of the end of the game.
    Plateau(Bas("11.........\n").c_str());
    env.pendantTraitement = [&] { regles.NouvellePartie(); };
    Retirer(11, 0);
    EXPECT_EQ(regles.BillesRestantes(), 132);
    EXPECT_FALSE(g.mnuUndoEnabled);
    EXPECT_EQ(env.sauvegardes, 1);
    EXPECT_TRUE(AucuneCroix());
    EXPECT_TRUE(Coherente(g));
}

TEST_F(Regles_, TheGameIsAddedToTheStatisticsTheFileHoldsAtItsEnd)
{
    // Another copy of the game may have counted games since this one read the file: the
    // end adds the game to what the file holds then, and the panel and its record claim
    // say so. The board scores 102.
    struct Cas {
        const char* nom;
        bool fichierLisible;
        std::int32_t cumulFichier, partiesFichier, bestFichier;
        std::int32_t cumul, parties, best;
        const char* message;
        const char* moyenne;
    };
    const Cas cas[] = {
        {"three games more, a better best", true, 400, 4, 150, 502, 5, 150, "Partie terminée", "100"},
        {"their best is beaten", true, 300, 3, 101, 402, 4, 102, "Meilleur score", "100"},
        {"a file that does not read: the store stands", false, 0, 0, 0, 202, 2, 102, "Meilleur score", "101"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ini.Cumul = 100;
        ini.Nparties = 1;
        ini.Best = 100;
        env.relectures = 0;
        env.pendantRelecture = [&] {
            if (!c.fichierLisible)
                return;
            ini.Cumul = c.cumulFichier;
            ini.Nparties = c.partiesFichier;
            ini.Best = c.bestFichier;
        };
        Plateau(Bas("11.........\n").c_str());
        Retirer(11, 0);
        EXPECT_EQ(env.relectures, 1);
        EXPECT_EQ(ini.Cumul, c.cumul);
        EXPECT_EQ(ini.Nparties, c.parties);
        EXPECT_EQ(ini.Best, c.best);
        EXPECT_EQ(g.lblMessage, c.message);
        EXPECT_EQ(g.lblBest, std::to_string(c.best));
        EXPECT_EQ(g.lblParties, std::to_string(c.parties));
        EXPECT_EQ(g.lblMoyenne, c.moyenne);
    }
}

TEST_F(Regles_, GamesAFailedSaveLeftOutOfTheFileAreNotReadAway)
{
    // The file lacks the games counted since a save failed: reading it back would drop
    // them. It is read again once a save has written them.
    auto finir = [&] {
        Plateau(Bas("11.........\n").c_str());
        Retirer(11, 0);
    };
    env.sauvegardeReussie = false;
    finir();
    EXPECT_EQ(env.relectures, 1);
    finir();
    EXPECT_EQ(env.relectures, 1);
    env.sauvegardeReussie = true;
    finir(); // this save writes the three games
    EXPECT_EQ(env.relectures, 1);
    EXPECT_EQ(ini.Nparties, 3);
    EXPECT_EQ(ini.Cumul, 306);
    finir();
    EXPECT_EQ(env.relectures, 2);
    EXPECT_EQ(env.sauvegardes, 4);
}

// Two copies of the game running at once on one settings file, each with its own store
// and window, as the real file system holds them.
class DeuxCopies : public DossierTemporaire {
protected:
    // Saves and reads back as the main window does.
    class EnvironnementFichier : public EnvironnementFactice {
    public:
        explicit EnvironnementFichier(ModIni& store) : store_(store) {}
        bool SauveIni() override
        {
            ++sauvegardes;
            return vz::SauveIni(store_);
        }
        void RelireStatistiques() override
        {
            ++relectures;
            vz::RelireStatistiques(store_);
        }

    private:
        ModIni& store_;
    };

    struct Copie {
        explicit Copie(const std::string& dossier)
        {
            DonnerReferences(g);
            ChargerIni(ini, dossier);
        }
        // Plays a one-move game on `dessin`, the bottom row of a board.
        void Finir(const std::string& dessin)
        {
            ASSERT_TRUE(LireTexteGrille(g, Bas(dessin)));
            g.mnuUndoEnabled = false;
            g.lblTotal.clear();
            regles.Bille_Click(kColonnes * (kRangees - 1));
            regles.Bille_Click(kColonnes * (kRangees - 1));
            ASSERT_TRUE(g.fraScoreVisible);
        }
        Grille g;
        ModIni ini;
        EnvironnementFichier env{ini};
        Regles regles{g, ini, env};
    };
};

// Each copy's save once wrote its own counts over the other's: the file ended with half
// the games played. Now every game is in the file, whichever copy ends the next one.
TEST_F(DeuxCopies, FinishingGamesInTurnCountsEveryGame)
{
    Copie a(dossier);
    Copie b(dossier);
    a.ini.Figure = b.ini.Figure = "2";
    struct Partie {
        Copie* copie;
        const char* dessin;
        std::int32_t score;
    };
    const Partie parties[] = {
        {&a, "11.........\n", 102}, {&b, "113........\n", 92}, {&a, "11323......\n", 72},
        {&b, "11.........\n", 102}, {&b, "113........\n", 92}, {&a, "113........\n", 92},
        {&b, "11323......\n", 72},
    };
    std::int32_t cumul = 0;
    std::int32_t best = 0;
    int nombre = 0;
    for (const Partie& p : parties) {
        ++nombre;
        SCOPED_TRACE("game " + std::to_string(nombre));
        const bool record = p.score > best;
        cumul += p.score;
        best = std::max(best, p.score);
        p.copie->Finir(p.dessin);

        // The file: the ten lines, every game so far counted.
        EXPECT_EQ(Lire(Chemin("Voriko.ini")), "Cumul=" + std::to_string(cumul) + "\r\nNparties=" +
                                                   std::to_string(nombre) + "\r\nBest=" + std::to_string(best) +
                                                   "\r\nFigure=2\r\nFond=\r\nPerso1=\r\nPerso2=\r\nPerso3=\r\n"
                                                   "Perso4=\r\nPerso5=\r\n");
        // The panel of the copy that ended the game shows the numbers of both.
        const Grille& g = p.copie->g;
        EXPECT_EQ(g.lblParties, std::to_string(nombre));
        EXPECT_EQ(g.lblBest, std::to_string(best));
        EXPECT_EQ(g.lblMoyenne, Regles::Moyenne(cumul, nombre));
        EXPECT_EQ(g.lblMessage, record ? "Meilleur score" : "Partie terminée");
    }
}

// A save that failed (the file made read-only) leaves the game in the store; the next
// end must not read it away, and once the file is writable again it holds every game.
TEST_F(DeuxCopies, AGameASaveCouldNotWriteIsKept)
{
    Copie a(dossier);
    Copie b(dossier);
    const std::string chemin = Chemin("Voriko.ini");
    a.Finir("11.........\n");
    ASSERT_EQ(::chmod(chemin.c_str(), 0444), 0); // the save refuses a file without write permission
    a.Finir("113........\n");
    EXPECT_EQ(a.env.sauvegardes, 2);
    ASSERT_EQ(::chmod(chemin.c_str(), 0644), 0);
    a.Finir("11323......\n");
    b.Finir("11.........\n");
    ModIni relu;
    ChargerIni(relu, dossier);
    EXPECT_EQ(relu.Nparties, 4);
    EXPECT_EQ(relu.Cumul, 102 + 92 + 72 + 102);
    EXPECT_EQ(relu.Best, 102);
}

TEST_F(Regles_, AGameWithAHintNeverCountsInTheStatistics)
{
    // Guards against a helped game raising the best score, the average or the count, or
    // its panel claiming a record. The board scores 102.
    struct Cas {
        std::int32_t cumul, parties, best;
        const char* moyenne;
    };
    const Cas cas[] = {
        {0, 0, 0, "0"},      // the first game would have been a record
        {500, 5, 300, "100"}, // and here it would have moved the average
    };
    for (const Cas& c : cas) {
        ini.Cumul = c.cumul;
        ini.Nparties = c.parties;
        ini.Best = c.best;
        env.sauvegardes = 0;
        Plateau(Bas("11.........\n").c_str());
        g.IndiceDemande = true;
        Retirer(11, 0);
        EXPECT_EQ(ini.Cumul, c.cumul);
        EXPECT_EQ(ini.Nparties, c.parties);
        EXPECT_EQ(ini.Best, c.best);
        EXPECT_TRUE(g.fraScoreVisible);
        EXPECT_EQ(g.lblMessage, "Partie terminée");
        EXPECT_EQ(g.lblScore, "102");
        EXPECT_EQ(g.lblBest, std::to_string(c.best));
        EXPECT_EQ(g.lblParties, std::to_string(c.parties));
        EXPECT_EQ(g.lblMoyenne, c.moyenne);
        EXPECT_EQ(env.sauvegardes, 0); // nothing changed, nothing written
        EXPECT_EQ(env.relectures, 0);
    }
}

TEST_F(Regles_, TheHintMarkGoesWithTheDealButSurvivesTheUndo)
{
    // An undo must not launder a helped game into a counted one; a new deal starts clean.
    Plateau(kGroupe27);
    g.IndiceDemande = true;
    Retirer(10, 0);
    regles.mnuUndo_Click();
    EXPECT_TRUE(g.IndiceDemande);
    regles.NouvellePartie();
    EXPECT_FALSE(g.IndiceDemande);
}

// ---- Undo ----

TEST_F(Regles_, UndoPutsTheBoardBackButKeepsTheTotal)
{
    Plateau(kGroupe27);
    const std::string avant = TexteGrille(g);
    Retirer(11, 0);
    ASSERT_TRUE(g.mnuUndoEnabled);
    regles.Bille_Click(Indice(3, 0)); // the two fours, fallen three rows
    ASSERT_EQ(g.lblPoints, "2");

    regles.mnuUndo_Click();
    EXPECT_EQ(TexteGrille(g), avant);
    EXPECT_TRUE(AucuneSelection());
    EXPECT_TRUE(AucuneCroix());
    EXPECT_EQ(g.lblTotal, "702");
    EXPECT_EQ(g.lblPoints, "2"); // until the next click on a figure
    EXPECT_FALSE(g.mnuUndoEnabled);
    EXPECT_TRUE(Coherente(g));
    EXPECT_TRUE(ImagesDesCouleurs());
}

TEST_F(Regles_, ASecondUndoDoesNothing)
{
    Plateau(kGroupe27);
    Retirer(11, 0);
    regles.mnuUndo_Click();
    regles.Bille_Click(Indice(0, 0));
    const std::string selection = TexteSelection(g);
    regles.mnuUndo_Click(); // disabled: the selection must survive
    EXPECT_EQ(TexteSelection(g), selection);
    EXPECT_EQ(g.lblPoints, "2");
}

TEST_F(Regles_, UndoShowsThePicturesOfTheSetNowInForce)
{
    Plateau(kGroupe27);
    Retirer(11, 0);
    DonnerReferences(g); // the player chose another set in between
    regles.mnuUndo_Click();
    for (const vz::Bille& b : g.Bille)
        EXPECT_EQ(b.Picture, g.Reference[b.Tag[0] - '0']);
}

TEST_F(Regles_, NoUndoAfterTheEndOfAGame)
{
    Plateau(Bas("11323......\n").c_str());
    Retirer(11, 0);
    const std::string fin = TexteGrille(g);
    regles.mnuUndo_Click();
    EXPECT_EQ(TexteGrille(g), fin);
}

// ---- Limits ----

TEST_F(Regles_, TheTotalStopsAt32767)
{
    // Removing and undoing the same 702-point group again and again.
    Plateau(kGroupe27);
    for (int fois = 1; fois <= 60; ++fois) {
        Retirer(11, 0);
        ASSERT_EQ(g.lblTotal, std::to_string(std::min(702 * fois, 32767))) << fois;
        regles.mnuUndo_Click();
    }
    // The bonus stops there too.
    Plateau(Bas("11.........\n").c_str());
    g.lblTotal = "32700";
    Retirer(11, 0);
    EXPECT_EQ(g.lblTotal, "32767");
    EXPECT_EQ(ini.Best, 32767);
}

TEST_F(Regles_, StatisticsStopAtTheir32BitLimits)
{
    ini.Cumul = INT32_MAX - 5;
    ini.Nparties = INT32_MAX;
    Plateau(Bas("11.........\n").c_str());
    Retirer(11, 0);
    EXPECT_EQ(ini.Cumul, INT32_MAX);
    EXPECT_EQ(ini.Nparties, INT32_MAX);
    EXPECT_EQ(g.lblParties, "2147483647");
    EXPECT_EQ(g.lblMoyenne, "1");
}

TEST(Moyenne, FloorOfTheDivision)
{
    struct Cas {
        std::int32_t cumul, parties;
        const char* attendu;
    };
    for (const Cas& c : {Cas{100, 3, "33"}, Cas{99, 3, "33"}, Cas{-100, 3, "-34"}, Cas{0, 1, "0"},
                         Cas{7, 0, "0"}, Cas{INT32_MIN, -1, "2147483648"}, Cas{INT32_MAX, 1, "2147483647"}})
        EXPECT_EQ(Regles::Moyenne(c.cumul, c.parties), c.attendu) << c.cumul << " / " << c.parties;
}

// ---- Figure set ----

TEST_F(Regles_, ChangeFigureRepaintsOccupiedCellsOnly)
{
    Plateau(Bas("11.........\n23.........\n").c_str());
    regles.Bille_Click(Indice(10, 0));
    const Image ancienRouge = g.Rouge();
    regles.AffecteCouleur(Indice(0, 5), 1); // an empty cell that once showed a figure
    g.Bille[Indice(0, 5)].Tag = "0";
    DonnerReferences(g);
    regles.ChangeFigure();
    EXPECT_TRUE(ImagesDesCouleurs());
    EXPECT_EQ(g.Bille[Indice(0, 5)].Picture, ancienRouge);
    EXPECT_EQ(g.Bille[Indice(10, 0)].BorderStyle, 1);
    EXPECT_EQ(g.lblPoints, "2");
}

} // namespace
} // namespace vz::test
