// The score panel in the window: the end-of-game view after a game, the statistics view,
// OK and the close button, and what each leaves of the board.
#include "fenetre_test.h"

#include "rules/parcours.h"
#include "window/commandes.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace vz::test {
namespace {

// A pair and two lone figures: the pair's removal ends the game with two figures left.
constexpr const char* kFinAvecBonus = R"(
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

// Thirty-one figures stay after the pair: a game that ends without a bonus.
constexpr const char* kFinSansBonus = R"(
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    12345123451
    23451234512
    55123451234
)";

// A game going on: one pair of 1s at the bottom left.
constexpr const char* kJeu = R"(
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
    22345123451
    11451234512
)";

class Panneau : public Fenetre {
protected:
    void Jouer(const char* dessin)
    {
        Donner(dessin);
        CliquerBille(11, 0);
        CliquerBille(11, 0);
    }
    std::string Reglages() const
    {
        QFile f(QString::fromStdString(store.CheminIni));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }
    bool Visible(const char* nom) { return Controle<QWidget>(nom)->isVisible(); }
    // The height of the part of a panel control that shows inside the panel.
    int PartVisible(QWidget* w) { return w->visibleRegion().boundingRect().height(); }
};

TEST_F(Panneau, FinDePartieAvecBonusEtMeilleurScore)
{
    Jouer(kFinAvecBonus);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].titre, QStringLiteral("Bonus"));
    EXPECT_EQ(messages[0].icone, IconeMessage::Information);
    EXPECT_EQ(messages[0].texte, QStringLiteral("Plus que 2 !!\r\rBonus 80 points"));

    EXPECT_TRUE(panneau()->isVisible());
    EXPECT_FALSE(plateau()->isVisible());
    EXPECT_EQ(panneau()->height(), PixelsY(5655));
    EXPECT_EQ(Texte("lblMessage"), QStringLiteral("Meilleur score"));
    EXPECT_EQ(Texte("lblScore"), QStringLiteral("82"));
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("82"));
    EXPECT_EQ(Texte("lblBest"), QStringLiteral("82"));
    EXPECT_EQ(Texte("lblParties"), QStringLiteral("1"));
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("82"));
    for (const char* nom : {"Label3", "lblScore", "cmdNew", "cmdQuit", "cmdCloseStat"})
        EXPECT_TRUE(Visible(nom)) << nom;
    EXPECT_FALSE(Visible("cmdRetour"));
    EXPECT_EQ(PartVisible(panneau()->cmdQuit), panneau()->cmdQuit->height());
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    EXPECT_EQ(Reglages(), "Cumul=82\r\nNparties=1\r\nBest=82\r\nFigure=\r\nFond=\r\n"
                          "Perso1=\r\nPerso2=\r\nPerso3=\r\nPerso4=\r\nPerso5=\r\n");
}

// The bonus box waits for the player over the window as the removal left it: the settled
// board, the total with the bonus, no points, no frame and no cross where the group was.
TEST_F(Panneau, LaBoiteDuBonusMontreLaFenetreAJour)
{
    // Three figures stacked over the pair fall into the crosses' places.
    constexpr const char* kPileSurLaPaire = R"(
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        ...........
        3..........
        4..........
        11.........
        25.4.3.....
    )";
    Donner(kPileSurLaPaire);
    CliquerBille(10, 0);
    ASSERT_EQ(Texte("lblPoints"), QStringLiteral("2"));
    struct Vu {
        QString points, total;
        std::string croix, selection;
        bool plateauVisible;
    };
    std::vector<Vu> vus;
    pendantMessage = [&] {
        vus.push_back({Texte("lblPoints"), Texte("lblTotal"), CroixVisibles(), Selection(), plateau()->isVisible()});
    };
    CliquerBille(10, 0); // 2, and a bonus of 40 for the six left
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus[0].points, QString());
    EXPECT_EQ(vus[0].total, QStringLiteral("42"));
    EXPECT_EQ(vus[0].croix, TexteCroix(Grille{})) << "crosses left over the settled board";
    EXPECT_EQ(vus[0].selection, TexteSelection(Grille{}));
    EXPECT_TRUE(vus[0].plateauVisible);
}

// A total that only equals the best is no new best.
TEST_F(Panneau, PartieTermineeSansNouveauRecord)
{
    Jouer(kFinAvecBonus);
    messages.clear();
    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(Texte("lblMessage"), QStringLiteral("Partie terminée"));
    EXPECT_EQ(Texte("lblBest"), QStringLiteral("82"));
    EXPECT_EQ(Texte("lblParties"), QStringLiteral("2"));
    EXPECT_EQ(store.Cumul, 164);

    // More than ten left: no bonus and no box.
    messages.clear();
    Touche(Qt::Key_F2);
    Jouer(kFinSansBonus);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(panneau()->isVisible());
    EXPECT_EQ(Texte("lblScore"), QStringLiteral("2"));
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("55")); // 166 / 3, rounded down
}

// Another copy of the game, running at the same time, saved its own games meanwhile: the
// end adds this game to them, in the file and on the panel, instead of writing this
// window's older counts over them.
TEST_F(Panneau, LaFinAjouteLaPartieAuxStatistiquesDuFichier)
{
    Jouer(kFinAvecBonus); // 82, the file's first game
    ModIni autreCopie = store;
    autreCopie.Cumul = 1000;
    autreCopie.Nparties = 10;
    autreCopie.Best = 200;
    ASSERT_TRUE(SauveIni(autreCopie));
    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(Texte("lblMessage"), QStringLiteral("Partie terminée")); // 82 is no record beside 200
    EXPECT_EQ(Texte("lblParties"), QStringLiteral("11"));
    EXPECT_EQ(Texte("lblBest"), QStringLiteral("200"));
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("98")); // 1082 / 11, rounded down
    EXPECT_EQ(Reglages(), "Cumul=1082\r\nNparties=11\r\nBest=200\r\nFigure=\r\nFond=\r\n"
                          "Perso1=\r\nPerso2=\r\nPerso3=\r\nPerso4=\r\nPerso5=\r\n");
}

// Statistics during play, then OK: the panel goes, the board takes clicks again, the
// selection is as it was, and the removal before can no longer be undone.
TEST_F(Panneau, StatistiquesPuisOK)
{
    store.Cumul = 129;
    store.Nparties = 10;
    store.Best = 40;
    Donner(kJeu);
    CliquerBille(11, 0);
    CliquerBille(11, 0); // a removal that undo could take back
    ASSERT_TRUE(Action("mnuUndo")->isEnabled());
    CliquerBille(11, 0);
    const std::string selection = Selection();
    ASSERT_NE(selection.find('#'), std::string::npos);
    const QString points = Texte("lblPoints");

    Action("mnuStat")->trigger();
    EXPECT_TRUE(panneau()->isVisible());
    EXPECT_EQ(panneau()->height(), PixelsY(4335));
    EXPECT_EQ(Texte("lblMessage"), QStringLiteral("Satistiques"));
    EXPECT_EQ(Texte("lblBest"), QStringLiteral("40"));
    EXPECT_EQ(Texte("lblParties"), QStringLiteral("10"));
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("12"));
    EXPECT_FALSE(Visible("Label3"));
    EXPECT_FALSE(Visible("lblScore"));
    EXPECT_TRUE(Visible("cmdRetour"));
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_FALSE(plateau()->isEnabled());
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    // The panel cuts its buttons off: all of Quitter, all of Nouvelle partie but a strip.
    EXPECT_EQ(PartVisible(panneau()->cmdQuit), 0);
    EXPECT_EQ(PartVisible(panneau()->cmdNew), PixelsY(4335) - PixelsY(4320));
    EXPECT_TRUE(panneau()->cmdCloseStat->isVisible());

    // The disabled board takes no click, not even outside the panel.
    const std::string cases = Cases();
    CliquerBille(0, 0);
    CliquerBille(11, 1);
    EXPECT_EQ(Selection(), selection);
    EXPECT_EQ(Cases(), cases);

    QTest::mouseClick(panneau()->cmdRetour, Qt::LeftButton);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
    EXPECT_EQ(panneau()->height(), PixelsY(5655));
    EXPECT_TRUE(panneau()->Label3->isVisibleTo(panneau()));
    EXPECT_TRUE(panneau()->cmdRetour->isHidden());
    EXPECT_EQ(Selection(), selection);
    EXPECT_EQ(Texte("lblPoints"), points);
    Touche(Qt::Key_F4);
    EXPECT_EQ(Cases(), cases); // no undo

    CliquerBille(11, 0); // clicks reach the board again: the selection goes
    EXPECT_NE(Selection(), selection);
}

// Closed with the small button, the statistics view is left as by OK. It used to leave
// the board disabled under no panel, deaf to clicks even after F2, with nothing on
// screen to say why.
TEST_F(Panneau, StatistiquesPuisFermerCommeOK)
{
    Donner(kJeu);
    Action("mnuStat")->trigger();
    QTest::mouseClick(panneau()->cmdCloseStat, Qt::LeftButton);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
    CliquerBille(11, 0);
    EXPECT_NE(Selection().find('#'), std::string::npos);
    // The end-of-game layout is back for the game's end.
    EXPECT_EQ(panneau()->height(), PixelsY(5655));
    EXPECT_TRUE(panneau()->cmdRetour->isHidden());
    EXPECT_FALSE(panneau()->lblScore->isHidden());
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());

    // After a game the board stays hidden, as after OK, until a new game.
    Jouer(kFinAvecBonus);
    Action("mnuStat")->trigger();
    QTest::mouseClick(panneau()->cmdCloseStat, Qt::LeftButton);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_FALSE(plateau()->isVisible());
    Touche(Qt::Key_F2);
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
}

// F2 from the statistics view deals on a board that takes clicks and keys. It used to
// stay disabled under the fresh deal: clicks and Space marked nothing, and only "OK",
// no longer on screen, mended it.
TEST_F(Panneau, StatistiquesPuisF2)
{
    for (const bool clavier : {false, true}) {
        Donner(kJeu);
        Action("mnuStat")->trigger();
        Touche(Qt::Key_F2);
        EXPECT_FALSE(panneau()->isVisible());
        ASSERT_TRUE(plateau()->isVisible());
        const int groupe = GroupeSuivant(g(), -1);
        ASSERT_GE(groupe, 0);
        if (clavier) {
            Touche(Qt::Key_G);
            Touche(Qt::Key_Space);
        } else {
            Cliquer(CentreBille(groupe));
        }
        EXPECT_EQ(g().Bille[static_cast<std::size_t>(groupe)].BorderStyle, 1) << (clavier ? "Space" : "click");
    }
}

TEST_F(Panneau, FinDePartiePuisFermer)
{
    Jouer(kFinAvecBonus);
    QTest::mouseClick(panneau()->cmdCloseStat, Qt::LeftButton);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_FALSE(plateau()->isVisible()); // neither, until a new game
    Touche(Qt::Key_F2);
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
}

TEST_F(Panneau, FinDePartiePuisStatistiquesPuisOK)
{
    Jouer(kFinAvecBonus);
    Action("mnuStat")->trigger();
    EXPECT_EQ(Texte("lblMessage"), QStringLiteral("Satistiques"));
    EXPECT_FALSE(plateau()->isVisible());
    panneau()->cmdRetour->click();
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_FALSE(plateau()->isVisible());
    // The end-of-game layout is back for the next game's end.
    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(panneau()->height(), PixelsY(5655));
    EXPECT_TRUE(Visible("lblScore"));
    EXPECT_FALSE(Visible("cmdRetour"));
}

// The statistics view read twice shows the values of the moment.
TEST_F(Panneau, StatistiquesRelues)
{
    Action("mnuStat")->trigger();
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("0")); // no game yet
    store.Cumul = -1;
    store.Nparties = 2;
    store.Best = 7;
    Action("mnuStat")->trigger();
    EXPECT_EQ(Texte("lblMoyenne"), QStringLiteral("-1")); // -0.5 rounds down
    EXPECT_EQ(Texte("lblBest"), QStringLiteral("7"));
}

// A save that fails leaves the game going; the player hears of it once.
TEST_F(Panneau, EnregistrementImpossible)
{
    store.CheminIni = dossier.filePath(QStringLiteral("absent/Voriko.ini")).toStdString();
    Jouer(kFinAvecBonus);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].icone, IconeMessage::Exclamation);
    EXPECT_EQ(messages[1].titre, QStringLiteral("Voriko Zentap"));
    EXPECT_TRUE(messages[1].texte.contains(QString::fromStdString(store.CheminIni)));
    EXPECT_TRUE(panneau()->isVisible());
    EXPECT_EQ(store.Nparties, 1); // the store keeps the game

    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(messages.size(), 3u); // only the bonus this time

    // Once the folder exists the next save works, and a later failure is told again.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("absent")));
    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(store.CheminIni)));
    EXPECT_TRUE(QDir(dossier.filePath(QStringLiteral("absent"))).removeRecursively());
    Touche(Qt::Key_F2);
    Jouer(kFinAvecBonus);
    EXPECT_EQ(messages.size(), 6u);
}

} // namespace
} // namespace vz::test
