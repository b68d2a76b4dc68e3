// The main window on a small logical screen (run at twice the scale on 1280x1024 and
// 1024x768): every control of the play, the end of a game, a hinted end and the
// statistics lies whole inside the window, the figures whole on the board, and the
// score labels apart from one another.
#include "fenetre_test.h"

#include <QPushButton>
#include <QScreen>

namespace vz::test {
namespace {

// A pair and two lone figures: the pair's removal ends the game.
constexpr const char* kFin = R"(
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
    11.2.3.....
)";

class PetitEcran : public Fenetre {
protected:
    // The control's rectangle in the window's client coordinates.
    QRect Dans(QWidget* w) { return QRect(w->mapTo(fenetre.get(), QPoint(0, 0)), w->size()); }

    void VerifierVisibles(QWidget* racine, const char* vue)
    {
        const QRect client = fenetre->rect();
        for (QWidget* w : racine->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(fenetre.get()) || w->isWindow() || w->objectName().isEmpty())
                continue;
            // A control of the panel may stand below the panel's edge (the statistics
            // view cuts its game buttons off on purpose): only the visible part counts.
            if (w->visibleRegion().isEmpty())
                continue;
            EXPECT_TRUE(client.contains(Dans(w))) << vue << ": " << w->objectName().toStdString() << " at "
                                                  << Dans(w).x() << "," << Dans(w).y() << " " << w->width() << "x"
                                                  << w->height() << " outside the window " << client.width() << "x"
                                                  << client.height();
        }
    }
};

TEST_F(PetitEcran, ToutDansLaFenetre)
{
    ASSERT_LT(fenetre->screen()->geometry().height(), 600) << "run on a small logical screen";

    // Play: the score labels in the window and apart, every figure whole on the board.
    VerifierVisibles(fenetre.get(), "jeu");
    EXPECT_LE(Dans(Controle("lblPoints")).right(), Dans(Controle("Label2")).left());
    EXPECT_LE(Dans(Controle("Label1")).right(), Dans(Controle("lblPoints")).left());
    for (int i = 0; i < kCellules; ++i)
        // The selection frame a pixel around, and the keyboard cursor's rings 5 pixels past
        // the last row and column.
        EXPECT_TRUE(plateau()->rect().contains(plateau()->RectangleBille(i).adjusted(-1, -1, 5, 5))) << i;
    EXPECT_LT(plateau()->Echelle(), 1.0);

    // The end of a game, counted, then helped by a hint.
    for (const bool aide : {false, true}) {
        Donner(kFin);
        g().IndiceDemande = aide;
        CliquerBille(11, 0);
        CliquerBille(11, 0);
        ASSERT_TRUE(panneau()->isVisible());
        VerifierVisibles(panneau(), aide ? "fin aidée" : "fin");
        QLabel* message = Controle("lblMessage");
        EXPECT_LE(message->sizeHint().width(), message->width()) << aide;
        if (aide) { // the design's one line is as tall as its box: the second line must fit too
            EXPECT_LE(message->sizeHint().height(), message->height());
        }
        EXPECT_TRUE(panneau()->rect().contains(QRect(panneau()->cmdQuit->pos(), panneau()->cmdQuit->size())));
        Touche(Qt::Key_F2);
    }

    // The statistics view.
    Action("mnuStat")->trigger();
    VerifierVisibles(panneau(), "statistiques");
    EXPECT_TRUE(panneau()->rect().contains(QRect(panneau()->cmdRetour->pos(), panneau()->cmdRetour->size())));
}

} // namespace
} // namespace vz::test
