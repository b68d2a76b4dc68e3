// "Mes parties" on every screen the game is made for, at 1x and at twice the scale: the
// window lies on its screen with room for a title bar, its table shows five games at
// least and, from 640 logical pixels wide, every column without a sideways scroll, each
// header whole beside the sort arrow (a short form shown has the whole as its tooltip);
// its chart, on a page of its own on a short screen, labels its values apart.
#include "history/historique.h"
#include "journal/acces_journal.h"
#include "journal/entetes.h"
#include "journal/frmjournal.h"
#include "journal/modele_parties.h"
#include "platform/echelle.h"
#include "review/graphique.h"
#include "search/recherche.h"

#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vz::test {
namespace {

using historique::Etat;
using historique::Historique;
using historique::Partie;

constexpr int kAttente = 60000; // ms: a bound for a busy machine, never a measure

Partie Jeu(std::string cle, std::uint32_t donne, std::string debut, int score, Etat etat, int restantes,
           bool duJour = false)
{
    Partie p;
    p.cle = std::move(cle);
    p.donne = donne;
    p.debut = debut;
    p.fin = std::move(debut);
    p.coups = "12,1 12,2 11,4";
    p.score = score;
    p.restantes = restantes;
    p.etat = etat;
    p.duJour = duJour;
    return p;
}

class JournalEcrans : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        chemin = dossier.filePath(QStringLiteral("parties.sqlite")).toStdString();
        Historique base(chemin);
        ASSERT_TRUE(base.Ouverte()) << base.Erreur();
        // The widest texts each column can hold, and finished games whose scores spread
        // the chart's values from tens to thousands.
        // A deal of the day is numbered by its date, any other deal up to ten digits.
        ASSERT_TRUE(
            base.Enregistrer(Jeu("large", 4294967295u, "2026-12-13T23:59:00", 9999, Etat::Interrompue, 888)));
        ASSERT_TRUE(base.Enregistrer(Jeu("jour", 20261213u, "2026-12-13T23:56:00", 9999, Etat::Terminee, 888, true)));
        ASSERT_TRUE(base.EnregistrerMeilleure(
            {4294967295u, 9999, "1,1", recherche::kVersionRecherche, "2026-12-13T23:59:00"}));
        // Every end a game can have: "abandonnée" is the widest in the game's font.
        ASSERT_TRUE(base.Enregistrer(Jeu("laissee", 1u, "2026-12-13T23:58:00", 9999, Etat::Abandonnee, 888)));
        ASSERT_TRUE(base.Enregistrer(Jeu("ouverte", 2u, "2026-12-13T23:57:00", 9999, Etat::EnCours, 888)));
        for (int i = 0; i < 14; ++i) {
            const std::string jour = std::to_string(10 + i);
            ASSERT_TRUE(base.Enregistrer(Jeu("t" + jour, 1000u + static_cast<std::uint32_t>(i),
                                             "2026-11-" + jour + "T10:00:00", 30 + 260 * i, Etat::Terminee, i % 3)));
        }
    }

    QTemporaryDir dossier;
    std::string chemin;
};

TEST_F(JournalEcrans, MesPartiesLisible)
{
    // Opened as the main window opens it, centred on it.
    QWidget principale;
    principale.resize(200, 150);
    principale.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principale));
    auto* acces = new AccesJournal(&principale, [this] { return chemin; }, [] {
        // The longest deal number on the main board, in the filter's label.
        ServicesJournal s;
        s.donneActuelle = [] { return 4294967295u; };
        return s;
    });
    acces->Ouvrir();
    frmJournal* w = acces->Fenetre();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTableView* table = w->table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->model()->rowCount() == 18; }, kAttente));
    QApplication::processEvents();

    const QRect libre = w->screen()->availableGeometry();
    const QSize place = PlaceDansLEcran(libre);
    EXPECT_LE(w->width(), place.width()) << w->width() << " wide on " << libre.width();
    EXPECT_LE(w->height(), place.height()) << w->height() << " tall on " << libre.height();
    EXPECT_TRUE(libre.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y() << " " << w->width()
                                               << "x" << w->height() << " on " << libre.width() << "x"
                                               << libre.height();

    // Five games at least in view.
    ASSERT_TRUE(table->isVisible());
    const int ligne = table->verticalHeader()->defaultSectionSize();
    EXPECT_GE(table->viewport()->height(), 5 * ligne)
        << table->viewport()->height() << " px of rows " << ligne << " px tall";

    // Each header whole in its column even with the sort arrow beside it, wrapped within
    // the header's height; the whole text read by assistive tools and, where a short form
    // shows, as its tooltip.
    auto* entetes = qobject_cast<Entetes*>(table->horizontalHeader());
    ASSERT_NE(entetes, nullptr);
    const QFontMetrics fm = entetes->fontMetrics();
    const int lignes = entetes->height() >= entetes->Hauteur(2) ? 2 : 1;
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        const QString texte = entetes->Texte(c);
        const QString entier = table->model()->headerData(c, Qt::Horizontal).toString();
        const int place = entetes->sectionSize(c) - entetes->Marge(lignes);
        const QRect besoin = fm.boundingRect(QRect(0, 0, place, 10000), Qt::TextWordWrap, texte);
        EXPECT_LE(besoin.width(), place) << texte.toStdString();
        EXPECT_LE(besoin.height() + entetes->Hauteur(1) - fm.height(), entetes->height())
            << texte.toStdString() << " in " << entetes->height() << " px";
        EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->tableInterface()->columnDescription(c), entier);
        if (texte != entier) {
            QHelpEvent aide(QEvent::ToolTip, QPoint(entetes->sectionViewportPosition(c) + 5, 5),
                            entetes->viewport()->mapToGlobal(QPoint(entetes->sectionViewportPosition(c) + 5, 5)));
            QApplication::sendEvent(entetes->viewport(), &aide);
            EXPECT_TRUE(QToolTip::text().startsWith(entier)) << QToolTip::text().toStdString();
        }
    }
    // Every cell's text whole in its column, as the view draws it within its margins: a
    // column sized from a shorter example cut "abandonnée" short.
    const int marges = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QString texte = table->model()->index(r, c).data().toString();
            EXPECT_LE(table->fontMetrics().horizontalAdvance(texte) + marges, table->columnWidth(c))
                << texte.toStdString() << " in column " << c;
        }
    }
    // Every column without a sideways scroll where the screen is 640 logical pixels wide
    // or more (1280 x 1024 at twice the scale).
    if (libre.width() >= 640) {
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(entetes->length(), table->viewport()->width());
    }

    // The chart, on a page of its own on a short screen: its values labelled a line apart.
    Graphique* g = w->graphique();
    // Its page chosen by its letter, the keyboard goes to the chart.
    if (w->findChild<QTabWidget*>(QStringLiteral("pages"))) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), g);
    }
    QApplication::processEvents();
    ASSERT_TRUE(g->isVisible());
    EXPECT_GE(g->height(), 4 * g->fontMetrics().height()) << "a chart " << g->height() << " px tall";
    for (const QRect& entree : g->PlacesLegende())
        EXPECT_TRUE(g->rect().contains(entree)) << entree.x() << "," << entree.y() << " " << entree.width();
    const auto etiquettes = g->EtiquettesValeurs();
    EXPECT_GE(etiquettes.size(), 2u);
    for (std::size_t a = 1; a < etiquettes.size(); ++a)
        EXPECT_FALSE(etiquettes[a].second.intersects(etiquettes[a - 1].second))
            << etiquettes[a - 1].first.toStdString() << " and " << etiquettes[a].first.toStdString() << " overlap";
    w->close();
}

} // namespace
} // namespace vz::test
