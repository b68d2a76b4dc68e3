// The window's layout on the screen it runs on, against tables worked out by hand for
// two screen heights (96 DPI: 15 twips to the pixel), and the cells' spacing rule.
#include "fenetre_test.h"

#include "board/disposition.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace vz::test {
namespace {

struct Attendu {
    int ecran;                        // screen height, pixels
    QSize fenetre;                    // outer size, pixels
    QRect plateau;                    // Frame1
    QPoint panneau;                   // fraScore's left and top
    int largeurPanneau;
    int gaucheFermer;                 // cmdCloseStat inside the panel
    int gaucheTotal, gaucheLabel2;
    int pas;                          // cell step, twips
    QPoint bille0, bille10, bille11, bille131; // twips inside Frame1
};

// H = 0.9 x screen, rounded to the pixel; W = 0.78 x H; the board at W x 0.025, H / 10,
// W x 0.95 wide and 12/11 of that high; the panel at W x 0.1, 2 x board top (H / 5),
// W x 0.8 wide; the step an eleventh of the board's width as it reads in twips.
const Attendu kAttendus[] = {
    {1024, {719, 922}, {18, 92, 683, 745}, {72, 184}, 575, 556, 503, 395, 931,
     {120, 120}, {9430, 120}, {120, 1051}, {9430, 10361}},
    {768, {539, 691}, {13, 69, 512, 559}, {54, 138}, 431, 412, 377, 296, 698,
     {120, 120}, {7100, 120}, {120, 818}, {7100, 7798}},
};

class Disposition : public Fenetre {
protected:
    const Attendu* Table()
    {
        const int hauteur = QGuiApplication::primaryScreen()->geometry().height();
        for (const Attendu& a : kAttendus)
            if (a.ecran == hauteur && QGuiApplication::primaryScreen()->logicalDotsPerInchY() == 96)
                return &a;
        return nullptr;
    }

    struct Places {
        QSize fenetre;
        QRect plateau, panneau;
        QPoint fermer, total, label2;
        std::vector<QPoint> billes;
        bool operator==(const Places&) const = default;
    };
    Places Releve()
    {
        Places p{fenetre->frameGeometry().size(), plateau()->geometry(), panneau()->geometry(),
                 panneau()->cmdCloseStat->pos(), Controle("lblTotal")->pos(), Controle("Label2")->pos(), {}};
        for (const vz::Bille& b : g().Bille)
            p.billes.emplace_back(b.Left, b.Top);
        return p;
    }
    // A resize event as the platform raises it, which runs the layout once more.
    void PasseDeMiseEnPage()
    {
        QResizeEvent e(fenetre->size(), fenetre->size());
        QApplication::sendEvent(fenetre.get(), &e);
    }
};

TEST_F(Disposition, PlacesSelonLaHauteurDEcran)
{
    const Attendu* a = Table();
    if (!a)
        GTEST_SKIP() << "no table for this screen";
    EXPECT_EQ(fenetre->frameGeometry().size(), a->fenetre);
    EXPECT_EQ(plateau()->geometry(), a->plateau);
    EXPECT_EQ(panneau()->pos(), a->panneau);
    EXPECT_EQ(panneau()->width(), a->largeurPanneau);
    EXPECT_EQ(panneau()->height(), PixelsY(5655)); // the layout keeps the view's height
    EXPECT_EQ(panneau()->cmdCloseStat->x(), a->gaucheFermer);
    EXPECT_EQ(panneau()->cmdCloseStat->y(), PixelsY(120));
    EXPECT_EQ(Controle("lblTotal")->x(), a->gaucheTotal);
    EXPECT_EQ(Controle("Label2")->x(), a->gaucheLabel2);
    // Not moved: the other labels and the panel's own controls.
    EXPECT_EQ(Controle("Label1")->pos(), QPoint(PixelsX(240), PixelsY(240)));
    EXPECT_EQ(Controle("lblPoints")->pos(), QPoint(PixelsX(1680), PixelsY(120)));
    EXPECT_EQ(Controle("lblTotal")->y(), PixelsY(120));
    EXPECT_EQ(Controle("lblMessage")->pos(), QPoint(PixelsX(1200), PixelsY(720)));

    EXPECT_EQ(PasDesBilles(TwipsX(plateau()->width())), a->pas);
    auto place = [this](int i) { return QPoint(g().Bille[i].Left, g().Bille[i].Top); };
    EXPECT_EQ(place(0), a->bille0);
    EXPECT_EQ(place(10), a->bille10);
    EXPECT_EQ(place(11), a->bille11);
    EXPECT_EQ(place(131), a->bille131);
    // Every cell in column i mod 11 and row i div 11.
    for (int i = 0; i < kCellules; ++i)
        EXPECT_EQ(place(i), QPoint(120 + a->pas * (i % 11), 120 + a->pas * (i / 11))) << i;
    // And the board paints each picture there.
    EXPECT_EQ(plateau()->RectangleBille(131).topLeft(), QPoint(PixelsX(a->bille131.x()), PixelsY(a->bille131.y())));
}

// Outer height 0.9 of the screen, width 0.78 of the height, panel top H / 5 once shown.
TEST_F(Disposition, ProportionsDeLaFenetre)
{
    const double ecran = HauteurEcranTwips();
    const double H = TwipsY(fenetre->frameGeometry().height());
    const double W = TwipsX(fenetre->frameGeometry().width());
    EXPECT_NEAR(H, ecran * 0.9, TwipsParPixelY() / 2);
    EXPECT_NEAR(W, H * 0.78, TwipsParPixelX() / 2);
    EXPECT_EQ(panneau()->y(), 2 * plateau()->y());
    EXPECT_NEAR(TwipsY(panneau()->y()), H / 5, 2 * TwipsParPixelY());
}

// Once shown, another pass changes nothing; a minimised window is left alone, and
// restoring it gives the same places.
TEST_F(Disposition, PassesSuivantesSansEffet)
{
    const Places avant = Releve();
    PasseDeMiseEnPage();
    EXPECT_TRUE(Releve() == avant);

    fenetre->showMinimized();
    PasseDeMiseEnPage();
    EXPECT_TRUE(Releve() == avant);
    fenetre->showNormal();
    PasseDeMiseEnPage();
    EXPECT_TRUE(Releve() == avant);

    // The panel's height belongs to its views, not to the layout.
    Action("mnuStat")->trigger();
    PasseDeMiseEnPage();
    EXPECT_EQ(panneau()->height(), PixelsY(4335));
}

// The step rounds halves to even; the cells wrap after eleven whenever the step is
// at least 251 twips; a narrow board crowds figures together but keeps the rows.
TEST(Billes, PasEtRangees)
{
    EXPECT_EQ(PasDesBilles(11 * 930.5), 930);
    EXPECT_EQ(PasDesBilles(11 * 931.5), 932);
    EXPECT_EQ(PasDesBilles(11 * 931.4), 931);
    EXPECT_EQ(PasDesBilles(10245), 931);

    for (double largeur : {251.0 * 11, 300.0 * 11, 10245.0, 14000.0}) {
        Grille g;
        PlacerBilles(g, largeur);
        const int pas = PasDesBilles(largeur);
        for (int i = 0; i < kCellules; ++i) {
            ASSERT_EQ(g.Bille[i].Left, 120 + pas * (i % 11)) << largeur << " cell " << i;
            ASSERT_EQ(g.Bille[i].Top, 120 + pas * (i / 11)) << largeur << " cell " << i;
        }
    }
}

} // namespace
} // namespace vz::test
