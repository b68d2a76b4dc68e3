// The hint in the main window: the question, the mark the rules' click makes, the cursor
// and what a screen reader hears, a result dropped when the board changed, the disabled
// item, and a helped game left out of the statistics.
#include "fenetre_test.h"

#include "best/indice.h"
#include "rules/regles.h"

#include <QAccessible>
#include <QSignalSpy>

namespace vz::test {
namespace {

// Nothing but one pair, at the bottom left.
constexpr const char* kUnePaire = R"(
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
    11.........
)";

// A full board where no two neighbours share a colour.
constexpr const char* kSansGroupe = R"(
    12345123451
    23451234512
    34512345123
    45123451234
    51234512345
    12345123451
    23451234512
    34512345123
    45123451234
    51234512345
    12345123451
    23451234512
)";

// The search's bound is its own half second; this one only keeps a broken test from
// hanging, and nothing is asserted on time.
constexpr int kAttenteMax = 60000;

class Indice_ : public Fenetre {
protected:
    vz::Indice& indice() { return fenetre->indice(); }
    // Asks for a hint through the menu item, as the player does.
    void Demander() { Action("mnuIndice")->trigger(); }
    // Waits for the hint's search to end; its argument: the group was marked.
    bool AttendreFin(QSignalSpy& fin)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fin.isEmpty(); }, kAttenteMax));
        return !fin.isEmpty() && fin.takeFirst().at(0).toBool();
    }
    int Marquees()
    {
        return static_cast<int>(
            std::count_if(g().Bille.begin(), g().Bille.end(), [](const vz::Bille& b) { return b.BorderStyle == 1; }));
    }
    QString NomAccessible(int i)
    {
        return QAccessible::queryAccessibleInterface(plateau())->child(i)->text(QAccessible::Name);
    }
};

TEST_F(Indice_, MarksTheFirstGroupOfTheBestGameAsTheRulesClickDoes)
{
    // Guards against a mark of its own making (frames without crosses, points not shown),
    // a cursor left where it was, and a hint a screen-reader user never hears.
    Donner(kTroisGroupes);
    QSignalSpy fin(&indice(), &vz::Indice::termine);
    Demander();
    ASSERT_TRUE(AttendreFin(fin));

    const int cellule = indice().chercheur().Meilleure().coups.at(0);
    const std::string marques = Selection(), croix = CroixVisibles(), points = g().lblPoints;
    EXPECT_EQ(Texte("lblPoints").toStdString(), points);
    fenetre->regles().Frame1_Click();
    fenetre->regles().Bille_Click(static_cast<std::int16_t>(cellule));
    EXPECT_EQ(Selection(), marques);
    EXPECT_EQ(CroixVisibles(), croix);
    EXPECT_EQ(g().lblPoints, points);
    const int n = Marquees();
    ASSERT_GE(n, 2);

    EXPECT_EQ(plateau()->Curseur(), cellule);
    EXPECT_TRUE(plateau()->CurseurMontre());
    const QString annonce = QStringLiteral("Indice : groupe de %1, %2 points").arg(n).arg(n * (n - 1));
    EXPECT_EQ(plateau()->Annonce(), annonce);
    const QString nom = NomAccessible(cellule);
    EXPECT_TRUE(nom.startsWith(annonce + QStringLiteral(". Rangée "))) << nom.toStdString();

    // The usual second action removes it.
    Touche(Qt::Key_Space);
    EXPECT_EQ(CasesVides(), n);
}

TEST_F(Indice_, AsksOncePerGameAndNoChangesNothing)
{
    // Guards against nagging on every hint, against a "Non" that still marks or still
    // takes the game out of the statistics, and against a new game that never asks.
    Donner(kTroisGroupes);
    QSignalSpy fin(&indice(), &vz::Indice::termine);
    reponse = false;
    Demander();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], vz::Indice::Question());
    EXPECT_FALSE(indice().chercheur().EnCours());
    EXPECT_FALSE(g().IndiceDemande);
    EXPECT_EQ(Marquees(), 0);

    reponse = true;
    Demander();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(g().IndiceDemande);
    EXPECT_TRUE(AttendreFin(fin));
    Touche(Qt::Key_Escape);
    Demander();
    EXPECT_EQ(questions.size(), 2u) << "asked again in the same game";
    EXPECT_TRUE(AttendreFin(fin));

    fenetre->mnuNew_Click();
    EXPECT_FALSE(g().IndiceDemande);
    reponse = false;
    Demander();
    EXPECT_EQ(questions.size(), 3u) << "a new game starts without the player's consent";
}

TEST_F(Indice_, AResultForAChangedBoardIsDropped)
{
    // Guards against marking a group of a board that is no longer on screen, or over the
    // marks the player made meanwhile. The change comes before the result can: the
    // result crosses to this thread through the event loop, which has not run yet.
    struct Cas {
        const char* nom;
        std::function<void(frmGrille&)> changer;
    };
    const Cas cas[] = {
        {"a click marks a group", [](frmGrille& f) { f.regles().Bille_Click(Indice(11, 0)); }},
        {"a group is removed", [](frmGrille& f) {
             f.regles().Bille_Click(Indice(11, 0));
             f.regles().Bille_Click(Indice(11, 0));
         }},
        {"the statistics view", [](frmGrille& f) { f.mnuStat_Click(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre->cmdRetour_Click();
        Donner(kTroisGroupes);
        QSignalSpy fin(&indice(), &vz::Indice::termine);
        Demander();
        c.changer(*fenetre);
        fenetre->Rafraichir();
        const std::string marques = Selection(), cases = Cases();
        EXPECT_FALSE(AttendreFin(fin));
        EXPECT_EQ(Selection(), marques);
        EXPECT_EQ(Cases(), cases);
    }
}

TEST_F(Indice_, ADealStopsTheSearchAndNothingIsShown)
{
    Donner(kTroisGroupes);
    QSignalSpy fin(&indice(), &vz::Indice::termine);
    QSignalSpy arret(&indice().chercheur(), &Chercheur::fini);
    Demander();
    fenetre->mnuNew_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !arret.isEmpty(); }, kAttenteMax));
    QTest::qWait(50); // any late delivery would come now
    EXPECT_TRUE(fin.isEmpty());
    EXPECT_EQ(Marquees(), 0);
}

TEST_F(Indice_, DisabledWithoutAGroupOrAPlayableBoard)
{
    // Guards against a hint on a board that cannot be played: it would ask, search and
    // mark for nothing, or take a game out of the statistics for no help at all.
    QAction* item = Action("mnuIndice");
    struct Cas {
        const char* nom;
        std::function<void()> amener;
    };
    const Cas cas[] = {
        {"no group left", [&] { Donner(kSansGroupe); }},
        {"statistics view", [&] { fenetre->mnuStat_Click(); }},
        {"board hidden at the end", [&] {
             Donner(kUnePaire);
             CliquerBille(11, 0);
             CliquerBille(11, 0);
             fenetre->cmdCloseStat_Click(); // the panel goes, the board stays hidden
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fenetre->cmdRetour_Click();
        fenetre->mnuNew_Click();
        EXPECT_TRUE(item->isEnabled());
        c.amener();
        EXPECT_FALSE(item->isEnabled());
        fenetre->mnuIndice_Click(); // as a stray call would
        EXPECT_TRUE(questions.empty());
        EXPECT_FALSE(indice().chercheur().EnCours());
        EXPECT_FALSE(g().IndiceDemande);
    }
}

TEST_F(Indice_, AHelpedGameLeavesTheStatisticsAsTheyWere)
{
    store.Best = 50;
    store.Nparties = 3;
    store.Cumul = 90;
    Donner(kUnePaire);
    QSignalSpy fin(&indice(), &vz::Indice::termine);
    Demander();
    ASSERT_TRUE(AttendreFin(fin));
    Touche(Qt::Key_Return); // the game ends with 102, a record had it counted
    ASSERT_TRUE(g().fraScoreVisible);
    EXPECT_EQ(g().lblMessage, "Partie terminée");
    EXPECT_EQ(store.Best, 50);
    EXPECT_EQ(store.Nparties, 3);
    EXPECT_EQ(store.Cumul, 90);
    EXPECT_EQ(g().lblBest, "50");
    EXPECT_EQ(g().lblParties, "3");
    EXPECT_EQ(g().lblMoyenne, "30");
    EXPECT_FALSE(FichierReglages()); // nothing changed, nothing written

    // The panel says why the score stands beside a best it did not count, on screen
    // (whole, inside its box) and to a screen reader.
    const QString nonComptee = QStringLiteral("Partie terminée (avec indice, non comptée)");
    EXPECT_EQ(panneau()->Titre(), nonComptee);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(panneau())
                    ->text(QAccessible::Name)
                    .startsWith(nonComptee + QStringLiteral(". 2 points gagnés. Score 102, meilleur score 50")));
    QLabel* message = Controle("lblMessage");
    EXPECT_EQ(message->accessibleName(), nonComptee);
    EXPECT_LE(message->sizeHint().width(), message->width());
    EXPECT_LE(message->sizeHint().height(), message->height());
    EXPECT_LE(message->geometry().bottom(), Controle("lblScore")->geometry().top());

    // The next game, counted, has the plain message again.
    Touche(Qt::Key_F2);
    Donner(kUnePaire);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    EXPECT_EQ(panneau()->Titre(), QStringLiteral("Meilleur score"));
    EXPECT_EQ(message->text(), QStringLiteral("Meilleur score"));
    EXPECT_EQ(message->height(), PixelsY(495));
}

} // namespace
} // namespace vz::test
