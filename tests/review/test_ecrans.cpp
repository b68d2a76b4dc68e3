// The review, the better line it shows ("Voir la suite") and the best-game window on
// every screen the game is made for, at 1x and at twice the scale: each window lies on
// its screen, with room for a title bar, from its opening to the end of its search; its
// board's figures are drawn at least 70 % as large as the main board's; the review's
// graph labels its values apart from one another.
#include "../window/fenetre_test.h"

#include "best/acces_meilleure.h"
#include "best/frmmeilleure.h"
#include "platform/echelle.h"
#include "review/acces_revue.h"
#include "review/frmrevue.h"
#include "review/graphique.h"
#include "rules/curseur.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QPushButton>
#include <QScreen>

namespace vz::test {
namespace {

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure

// Every move worth nothing more than it took but the second, which loses 100 points for
// its better line: the first other group on its board.
recherche::Revue RevueFaite(const Couleurs& depart, const std::vector<int>& coups, std::uint64_t,
                            const recherche::ControleRevue& controle)
{
    Rejeu rejeu(depart, recherche::Partie{coups, 0, 0}, {});
    recherche::Revue revue;
    int total = 0;
    for (int k = 0; k < rejeu.Etapes(); ++k) {
        rejeu.Aller(k);
        const Grille& g = rejeu.grille();
        recherche::CoupRevu coup;
        coup.cellule = coups[static_cast<std::size_t>(k)];
        const int n = TailleGroupe(g, coup.cellule);
        coup.gain = n * (n - 1);
        total += coup.gain;
        coup.total = total;
        coup.avant = k <= 1 ? 2000 : 1900;
        coup.apres = k == 0 ? 2000 : 1900;
        for (int j = 0; k == 1 && j < kCellules && coup.suite.empty(); ++j) {
            if (g.Bille[static_cast<std::size_t>(j)].Visible && g.Bille[static_cast<std::size_t>(j)].BorderStyle != 1 &&
                TailleGroupe(g, j) >= 2)
                coup.suite = {j};
        }
        revue.coups.push_back(coup);
    }
    revue.score = total;
    controle.progres(revue);
    revue.avancement = 1;
    return revue;
}

class Ecrans : public Fenetre {
protected:
    void SetUp() override
    {
        desDuJeu = true;
        Fenetre::SetUp();
        fenetre->JouerDonne(4242);
    }

    void Jouer()
    {
        for (int i = 0; i < kCellules; ++i) {
            if (TailleGroupe(g(), i) >= 2) {
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->regles().Bille_Click(static_cast<std::int16_t>(i));
                fenetre->Rafraichir();
                return;
            }
        }
        ADD_FAILURE() << "no group left";
    }

    // The window inside its screen, with room for a title bar; its board's figures at
    // least 70 % of the main board's, each whole inside its board.
    void Verifier(QWidget* w, const Plateau* sien, const char* quoi)
    {
        SCOPED_TRACE(quoi);
        const QRect libre = w->screen()->availableGeometry();
        const QSize place = PlaceDansLEcran(libre);
        EXPECT_LE(w->width(), place.width()) << w->width() << " wide on " << libre.width();
        EXPECT_LE(w->height(), place.height()) << w->height() << " tall on " << libre.height();
        // The client area: a window manager adds its frame around it, in the room kept.
        EXPECT_TRUE(libre.contains(w->geometry()))
            << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x" << w->height() << " on "
            << libre.width() << "x" << libre.height();
        int figure = 0, principale = 0;
        for (int i = 0; i < kCellules; ++i) {
            const QRect r = sien->RectangleBille(i);
            if (r.isEmpty())
                continue;
            figure = std::max(figure, r.width());
            EXPECT_TRUE(sien->rect().contains(r)) << "cell " << i;
            // A cross marks the figure it stands on, wherever the board placed its figures.
            if (sien->grille().lblCroix[static_cast<std::size_t>(i)].Visible) {
                EXPECT_TRUE(r.contains(sien->RectangleCroix(i).topLeft() + QPoint(0, r.height() / 2)))
                    << "cross of cell " << i << " beside its figure";
            }
        }
        for (int i = 0; i < kCellules; ++i)
            principale = std::max(principale, plateau()->RectangleBille(i).width());
        ASSERT_GT(principale, 0);
        EXPECT_GE(figure * 10, principale * 7) << "figures of " << figure << " px beside the main board's " << principale;
    }
};

TEST_F(Ecrans, RevueSuiteEtMeilleurePartieLisibles)
{
    for (int k = 0; k < 4; ++k)
        Jouer();
    auto* acces = fenetre->findChild<AccesRevue*>();
    ASSERT_NE(acces, nullptr);
    acces->moteur = &RevueFaite;
    Action("mnuRevoir")->trigger();
    QPointer<frmRevue> revue = acces->Fenetre();
    ASSERT_TRUE(revue);
    Verifier(revue, revue->plateau(), "review, opened");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revue->Revise(); }, kAttente));
    QApplication::processEvents();
    Verifier(revue, revue->plateau(), "review, ended");
    // The legend whole under the move list, on its page where the screen pages them.
    if (auto* pages = revue->findChild<QTabWidget*>(QStringLiteral("pages")))
        pages->setCurrentIndex(1);
    QApplication::processEvents();
    if (auto* legende = revue->findChild<QLabel*>(QStringLiteral("lblLegende"))) {
        EXPECT_GE(legende->height(), legende->heightForWidth(legende->width())) << legende->text().toStdString();
        EXPECT_TRUE(legende->isVisible());
        EXPECT_GE(legende->mapTo(revue, QPoint(0, legende->height())).y(), 0);
        QWidget* page = legende->parentWidget();
        EXPECT_LE(legende->geometry().bottom(), page->rect().bottom()) << "the legend runs off its page";
    } else {
        ADD_FAILURE() << "no legend";
    }

    // The graph's legend whole inside it, its values labelled a line apart at least, however
    // small the graph.
    for (const QRect& entree : revue->graphique()->PlacesLegende())
        EXPECT_TRUE(revue->graphique()->rect().contains(entree))
            << entree.x() << "," << entree.y() << " " << entree.width() << " in " << revue->graphique()->width();
    const auto etiquettes = revue->graphique()->EtiquettesValeurs();
    EXPECT_GE(etiquettes.size(), 2u);
    for (std::size_t a = 1; a < etiquettes.size(); ++a)
        EXPECT_FALSE(etiquettes[a].second.intersects(etiquettes[a - 1].second))
            << etiquettes[a - 1].first.toStdString() << " and " << etiquettes[a].first.toStdString() << " overlap";

    // The better line of the costly move, on the review's own board: the window keeps its
    // size while the variation's values come and once they are in.
    revue->Choisir(1);
    auto* suite = revue->findChild<QPushButton*>(QStringLiteral("cmdSuite"));
    ASSERT_NE(suite, nullptr);
    ASSERT_TRUE(suite->isEnabled());
    suite->click();
    ASSERT_TRUE(revue->exploration().EnVariante());
    QApplication::processEvents();
    Verifier(revue, revue->plateau(), "better line");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revue->Revise(); }, kAttente));
    QApplication::processEvents();
    Verifier(revue, revue->plateau(), "better line, reviewed");
    revue->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !revue; }, kAttente));

    // The best game of the deal, while its search runs and once it has stopped.
    auto* meilleure = fenetre->findChild<AccesMeilleure*>();
    ASSERT_NE(meilleure, nullptr);
    meilleure->duree = std::chrono::hours(1);
    Action("mnuMeilleure")->trigger();
    QPointer<frmMeilleure> m = meilleure->Fenetre();
    ASSERT_TRUE(m);
    QApplication::processEvents();
    Verifier(m, m->plateau(), "best game, searching");
    m->ArreterRecherche();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m->Cherche(); }, kAttente));
    QApplication::processEvents();
    Verifier(m, m->plateau(), "best game, found");
    m->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m; }, kAttente));
}

} // namespace
} // namespace vz::test
