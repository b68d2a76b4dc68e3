// The whole game from the keyboard: the board's cursor, Space and Escape, the Figures
// popup, and where the focus goes as the panel and the dialogs come and go.
#include "fenetre_test.h"

#include "platform/couleurs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <cmath>
#include <functional>

namespace vz::test {
namespace {

// kTroisGroupes with one more pair, of 1s, at the top left.
constexpr const char* kPaireEnHaut = R"(
    11345123451
    23451234512
    34512345123
    45123451234
    51234512345
    12345123451
    23451234512
    34512345123
    25123451234
    21234512345
    12345123431
    13451234332
)";

// Late in a game: gaps in rows 8 to 10, short columns on the right.
constexpr const char* kClairseme = R"(
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    ...........
    1....2.....
    12...34....
    123.1342...
    12341234125
)";

// Column 0 holds a pair and nothing else; to its right, lone figures and three 5s that
// keep the game going.
constexpr const char* kColonneAFermer = R"(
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
    1234555....
)";

// One pair and two lone figures: removing the pair ends the game with two left.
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

class Clavier : public Fenetre {
protected:
    void Touches(std::initializer_list<Qt::Key> touches)
    {
        for (Qt::Key t : touches)
            Touche(t);
    }
    // With column 0 full: to the top left, then down and across.
    void Aller(int rangee, int colonne)
    {
        Touche(Qt::Key_Home);
        for (int n = 0; n < kRangees; ++n)
            Touche(Qt::Key_Up);
        for (int n = 0; n < rangee; ++n)
            Touche(Qt::Key_Down);
        for (int n = 0; n < colonne; ++n)
            Touche(Qt::Key_Right);
        ASSERT_EQ(plateau()->Curseur(), Indice(rangee, colonne));
    }
    QWidget* Focus() const { return QApplication::focusWidget(); }
    // Waits until the main window is active again after a dialog closed.
    void RevenirALaFenetre()
    {
        fenetre->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    }
    // Runs `ouvrir`, which shows a modal dialog, and has `fermer` close it from inside.
    void PendantLeDialogue(const std::function<void()>& ouvrir, const std::function<void(QWidget*)>& fermer)
    {
        bool vu = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialogue = QApplication::activeModalWidget();
            if (!dialogue) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            vu = true;
            fermer(dialogue);
        });
        ouvrir();
        EXPECT_TRUE(vu);
    }
};

// ---- The cursor ---------------------------------------------------------------------

// Guards against a board that takes no keys: the window opens with the focus on it.
TEST_F(Clavier, LePlateauALeFocusALOuverture)
{
    EXPECT_EQ(Focus(), plateau());
    EXPECT_EQ(plateau()->Curseur(), 0);
    EXPECT_FALSE(plateau()->CurseurMontre()); // no key yet
    Touche(Qt::Key_Right);
    EXPECT_EQ(plateau()->Curseur(), 1);
    EXPECT_TRUE(plateau()->CurseurMontre());
}

// Arrows skip empty cells and stay at the edge; Home and End reach the row's ends.
TEST_F(Clavier, DeplacementsEtSauts)
{
    Donner(kClairseme);
    EXPECT_EQ(plateau()->Curseur(), Indice(8, 0)); // the top left was empty: the nearest
    struct Pas {
        Qt::Key touche;
        int rangee, colonne;
    };
    const Pas pas[] = {
        {Qt::Key_Up, 8, 0},     {Qt::Key_Left, 8, 0},   {Qt::Key_Right, 8, 5}, {Qt::Key_Right, 8, 5},
        {Qt::Key_Down, 9, 5},   {Qt::Key_Left, 9, 1},   {Qt::Key_Down, 10, 1}, {Qt::Key_End, 10, 7},
        {Qt::Key_Home, 10, 0},  {Qt::Key_Down, 11, 0},  {Qt::Key_Down, 11, 0}, {Qt::Key_End, 11, 10},
        {Qt::Key_Up, 11, 10},   {Qt::Key_Left, 11, 9},  {Qt::Key_Up, 11, 9},
    };
    for (const Pas& p : pas) {
        Touche(p.touche);
        EXPECT_EQ(plateau()->Curseur(), Indice(p.rangee, p.colonne))
            << "after key " << std::hex << p.touche << ": " << p.rangee << ", " << p.colonne;
    }
}

// G and Shift+G reach the groups' first cells in reading order and wrap round; R moves
// nothing and changes nothing on screen. Guards against keys lost on their way to the
// board (Shift+G taken for another key, R typed into nothing).
TEST_F(Clavier, GroupeSuivantPrecedentEtResume)
{
    Donner(kTroisGroupes); // groups starting at (8, 0), (10, 0) and (10, 9)
    struct Pas {
        Qt::KeyboardModifiers modificateurs;
        int rangee, colonne;
    };
    const Pas pas[] = {
        {Qt::NoModifier, 8, 0},     {Qt::NoModifier, 10, 0},    {Qt::NoModifier, 10, 9},
        {Qt::NoModifier, 8, 0},     {Qt::ShiftModifier, 10, 9}, {Qt::ShiftModifier, 10, 0},
    };
    for (const Pas& p : pas) {
        QTest::keyClick(fenetre->windowHandle(), Qt::Key_G, p.modificateurs);
        EXPECT_EQ(plateau()->Curseur(), Indice(p.rangee, p.colonne)) << p.rangee << ", " << p.colonne;
    }
    EXPECT_TRUE(plateau()->CurseurMontre());
    const QImage avant = fenetre->grab().toImage();
    Touche(Qt::Key_R);
    EXPECT_EQ(plateau()->Curseur(), Indice(10, 0));
    EXPECT_EQ(fenetre->grab().toImage(), avant);
    EXPECT_EQ(Focus(), plateau());
}

// Space and Enter do what a click on the cursor's figure does: the first marks the
// group and shows its points, the second removes it.
TEST_F(Clavier, EspacePuisEntreeRetirentCommeDeuxClics)
{
    Donner(kTroisGroupes);
    CliquerBille(11, 8);
    const std::string marquesClic = Selection();
    const std::string croixClic = CroixVisibles();
    const QString pointsClic = Texte("lblPoints");
    CliquerBille(11, 8);
    const std::string casesClic = Cases();
    const QString totalClic = Texte("lblTotal");

    Donner(kTroisGroupes);
    Aller(10, 9);
    Touche(Qt::Key_Space);
    EXPECT_EQ(Selection(), marquesClic);
    EXPECT_EQ(CroixVisibles(), croixClic);
    EXPECT_EQ(Texte("lblPoints"), pointsClic);
    Touche(Qt::Key_Return);
    EXPECT_EQ(Cases(), casesClic);
    EXPECT_EQ(Texte("lblTotal"), totalClic);
    EXPECT_TRUE(Action("mnuUndo")->isEnabled());

    // A lone figure: nothing marked, no points, as its click.
    Aller(5, 5);
    Touche(Qt::Key_Enter);
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(Texte("lblPoints"), QString());
}

// Escape is a click on the background: the borders go, the crosses and points stay, and
// the next Space marks the group again instead of removing it.
TEST_F(Clavier, EchapCommeUnClicSurLeFond)
{
    Donner(kTroisGroupes);
    Aller(11, 8);
    Touche(Qt::Key_Space);
    const std::string croix = CroixVisibles();
    ASSERT_NE(Selection().find('#'), std::string::npos);
    Touche(Qt::Key_Escape);
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(CroixVisibles(), croix);
    EXPECT_EQ(Texte("lblPoints"), QStringLiteral("6"));
    Touche(Qt::Key_Space);
    EXPECT_NE(Selection().find('#'), std::string::npos);
    EXPECT_EQ(Texte("lblTotal"), QString());
}

// After a removal the cursor keeps its cell while it is occupied, else it takes the
// nearest figure; undo and a new game leave it where it is.
TEST_F(Clavier, CurseurApresChuteEtFermetureDeColonne)
{
    // The pair at the top goes and nothing falls into its cells: the cursor drops to
    // the figure below it rather than to the one beside it in the top row.
    Donner(kPaireEnHaut);
    Aller(0, 1);
    Touches({Qt::Key_Space, Qt::Key_Space});
    ASSERT_FALSE(g().Bille[Indice(0, 1)].Visible);
    EXPECT_EQ(plateau()->Curseur(), Indice(1, 1));
    Touche(Qt::Key_F4);
    EXPECT_EQ(plateau()->Curseur(), Indice(1, 1));

    // A figure falls into the cursor's cell: it stays there, on the new figure.
    Donner(kTroisGroupes);
    Aller(10, 9);
    Touches({Qt::Key_Space, Qt::Key_Space});
    EXPECT_EQ(plateau()->Curseur(), Indice(10, 9));
    EXPECT_EQ(g().Bille[Indice(10, 9)].Tag, "3");

    // Column 0 closes: its bottom cell takes the 2 from the right and keeps the cursor;
    // the cell above it is empty now, and the cursor moves down to the 2.
    Donner(kColonneAFermer);
    Touches({Qt::Key_Home, Qt::Key_Space, Qt::Key_Space});
    EXPECT_EQ(plateau()->Curseur(), Indice(11, 0));
    EXPECT_EQ(g().Bille[Indice(11, 0)].Tag, "2");
    Donner(kColonneAFermer);
    ASSERT_EQ(plateau()->Curseur(), Indice(11, 0));
    Touches({Qt::Key_Up, Qt::Key_Space, Qt::Key_Space});
    EXPECT_EQ(plateau()->Curseur(), Indice(11, 0));

    Touche(Qt::Key_F2); // a full board: the cursor stays
    EXPECT_EQ(plateau()->Curseur(), Indice(11, 0));
}

// Shift+F10 and the menu key open the Figures popup at the cursor, as a right press on
// the background opens it at the pointer.
TEST_F(Clavier, MenuFiguresAuCurseur)
{
    Donner(kTroisGroupes);
    Aller(4, 6);
    for (const QKeyCombination touche : {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_Menu)}) {
        QTest::keyClick(fenetre->windowHandle(), touche.key(), touche.keyboardModifiers());
        QWidget* ouvert = QApplication::activePopupWidget();
        EXPECT_EQ(ouvert, fenetre->mnuFigures());
        if (!ouvert)
            continue;
        const QRect cellule(plateau()->mapToGlobal(plateau()->RectangleBille(Indice(4, 6)).topLeft()),
                            plateau()->RectangleBille(Indice(4, 6)).size());
        EXPECT_TRUE(cellule.contains(ouvert->pos())) << "popup at " << ouvert->pos().x() << ", " << ouvert->pos().y();
        ouvert->close();
    }
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(Focus(), plateau());
}

// ---- What the cursor looks like ----------------------------------------------------------

// The cursor shows only after a key and while the board has the focus, so a mouse player
// sees today's board; it is drawn around the cell and hides neither the selection's
// frame nor its cross.
TEST_F(Clavier, CurseurDessineAutourSansRienCacher)
{
    Donner(kTroisGroupes);
    CliquerBille(11, 8); // marks the group of three, with its frames and crosses
    EXPECT_FALSE(plateau()->CurseurMontre());
    const QImage souris = plateau()->grab().toImage();

    Touche(Qt::Key_Up);
    Touche(Qt::Key_Down); // back on (11, 8), shown
    ASSERT_TRUE(plateau()->CurseurMontre());
    const QImage clavier = plateau()->grab().toImage();
    const qreal dpr = clavier.devicePixelRatio();
    const QRect image = plateau()->RectangleBille(Indice(11, 8));
    const QColor fond = CouleurQt(0x8000000D);
    int changes = 0;
    bool blanc = false, noir = false;
    for (int y = 0; y < clavier.height(); ++y) {
        for (int x = 0; x < clavier.width(); ++x) {
            const QPoint p = (QPointF(x, y) / dpr).toPoint();
            const QColor avant = souris.pixelColor(x, y);
            const QColor apres = clavier.pixelColor(x, y);
            if (avant == apres)
                continue;
            ++changes;
            // Only around the cell, beyond its frame, and only where the background showed:
            // never on a figure, a frame or a cross.
            EXPECT_FALSE(image.adjusted(-1, -1, 1, 1).contains(p)) << p.x() << ", " << p.y();
            EXPECT_TRUE(image.adjusted(-6, -6, 6, 6).contains(p)) << p.x() << ", " << p.y();
            EXPECT_EQ(avant.rgb(), fond.rgb()) << p.x() << ", " << p.y();
            blanc = blanc || apres == QColor(Qt::white);
            noir = noir || apres == QColor(Qt::black);
        }
    }
    EXPECT_GT(changes, 50);
    EXPECT_TRUE(blanc && noir);

    // Crowded, as on a small screen: a marked neighbour three pixels from the cell keeps
    // its frame and its cross whole; the ring shows only where the background would.
    vz::Bille& voisine = g().Bille[Indice(11, 9)];
    const int gauche = voisine.Left;
    voisine.Left = static_cast<int>(std::lround(TwipsX(image.right() + 4)));
    const QRect serree = plateau()->RectangleBille(Indice(11, 9)).adjusted(-1, -1, 1, 1);
    const QImage avecCurseur = plateau()->grab().toImage();
    fenetre->centralWidget()->setFocus();
    const QImage sansCurseur = plateau()->grab().toImage();
    plateau()->setFocus();
    const QColor trait = plateau()->palette().color(QPalette::Active, QPalette::WindowText);
    int traits = 0;
    for (int y = serree.top() * dpr; y < (serree.bottom() + 1) * dpr; ++y) {
        for (int x = serree.left() * dpr; x < (serree.right() + 1) * dpr; ++x) {
            const QRgb sans = sansCurseur.pixel(x, y);
            if (sans == trait.rgb() || sans == plateau()->CouleurCroix().rgb() ||
                sans == plateau()->CouleurReliefCroix().rgb()) {
                ++traits;
                EXPECT_EQ(avecCurseur.pixel(x, y), sans) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(traits, 4 * 32);
    voisine.Left = gauche;

    // Without the focus, or after the mouse, the board looks as the mouse left it.
    fenetre->centralWidget()->setFocus();
    EXPECT_FALSE(plateau()->CurseurMontre());
    EXPECT_EQ(plateau()->grab().toImage(), souris);
    plateau()->setFocus();
    EXPECT_TRUE(plateau()->CurseurMontre());
    const QPoint figure = CentreBille(Indice(11, 8));
    QTest::mousePress(fenetre->windowHandle(), Qt::RightButton, Qt::NoModifier, figure);
    QTest::mouseRelease(fenetre->windowHandle(), Qt::RightButton, Qt::NoModifier, figure);
    EXPECT_FALSE(plateau()->CurseurMontre());
    EXPECT_EQ(plateau()->grab().toImage(), souris);
}

// ---- The focus ----------------------------------------------------------------------

// Each view of the panel takes the focus on its button, Enter and Space press it,
// Escape is "OK" or the close button, and the board has the focus back as soon as the
// panel goes.
TEST_F(Clavier, FocusDuPanneau)
{
    // The end of a game: "Nouvelle partie" has the focus, Enter deals.
    Donner(kFinAvecBonus);
    Touches({Qt::Key_Down, Qt::Key_Space, Qt::Key_Space});
    ASSERT_TRUE(panneau()->isVisible());
    EXPECT_EQ(Focus(), panneau()->cmdNew);
    Touche(Qt::Key_Return);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_EQ(CasesVides(), 0);
    EXPECT_EQ(Focus(), plateau());

    // The statistics view: "OK" has the focus, Space presses it.
    Action("mnuStat")->trigger();
    EXPECT_EQ(Focus(), panneau()->cmdRetour);
    Touche(Qt::Key_Space);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
    EXPECT_EQ(Focus(), plateau());

    // Escape there is "OK"; Tab reaches only what shows: OK and the close button.
    Action("mnuStat")->trigger();
    Touche(Qt::Key_Tab);
    EXPECT_EQ(Focus(), panneau()->cmdCloseStat);
    Touche(Qt::Key_Tab);
    EXPECT_EQ(Focus(), panneau()->cmdRetour);
    Touche(Qt::Key_Escape);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(plateau()->isEnabled());
    EXPECT_EQ(Focus(), plateau());

    // Escape in the end-of-game view is the close button: neither panel nor board, and
    // no hidden button keeps the keys; F2 gives the board back.
    Donner(kFinAvecBonus);
    Touches({Qt::Key_Down, Qt::Key_Space, Qt::Key_Space});
    ASSERT_EQ(Focus(), panneau()->cmdNew);
    Touche(Qt::Key_Escape);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_FALSE(plateau()->isVisible());
    EXPECT_TRUE(Focus() == nullptr || Focus()->isVisible());
    Touche(Qt::Key_Space);
    EXPECT_EQ(CasesVides(), kCellules - 2); // no new deal
    Touche(Qt::Key_F2);
    EXPECT_EQ(Focus(), plateau());
}

// A game ended with the keys shows which button has the focus, as a Tab would; one
// ended with the mouse shows the panel as it always was.
TEST_F(Clavier, BoutonDuPanneauMontreSonFocusAuClavierSeulement)
{
    auto focusVisible = [this] {
        QStyleOptionButton option;
        option.initFrom(panneau()->cmdNew);
        return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    };
    Donner(kFinAvecBonus);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    ASSERT_EQ(Focus(), panneau()->cmdNew);
    EXPECT_FALSE(focusVisible());

    Touche(Qt::Key_F2);
    Donner(kFinAvecBonus);
    Touches({Qt::Key_Down, Qt::Key_Space, Qt::Key_Space});
    ASSERT_EQ(Focus(), panneau()->cmdNew);
    EXPECT_TRUE(focusVisible());
}

// A button of the hidden panel once kept the focus: after "Nouvelle partie" was clicked
// and a move played, Space dealt a new game over the one in progress.
TEST_F(Clavier, EspaceNAgitPasSurUnBoutonCache)
{
    Donner(kFinAvecBonus);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    ASSERT_TRUE(panneau()->isVisible());
    QTest::mouseClick(panneau()->cmdNew, Qt::LeftButton);
    ASSERT_FALSE(panneau()->isVisible());
    EXPECT_EQ(Focus(), plateau());

    Donner(kTroisGroupes);
    CliquerBille(11, 8); // a move under way: the group of three is marked
    Touche(Qt::Key_Space); // on the board: the group at the cursor goes
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("6"));
    EXPECT_EQ(CasesVides(), 3);

    // The same from the statistics view's close button, clicked with the mouse.
    Action("mnuStat")->trigger();
    QTest::mouseClick(panneau()->cmdCloseStat, Qt::LeftButton);
    EXPECT_EQ(Focus(), plateau());
    Touche(Qt::Key_Space);
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("6"));
}

// The board has the focus back when a message box, the chooser, the colour dialog or
// the About box closes.
TEST_F(Clavier, FocusApresLesDialogues)
{
    const auto revenir = [this](const char* quoi) {
        RevenirALaFenetre();
        EXPECT_EQ(Focus(), plateau()) << quoi;
    };
    Touche(Qt::Key_Right);

    // The window's own message box, closed with Enter.
    ServicesFenetre services;
    services.quitter = [] {};
    frmGrille reelle(store, services);
    reelle.show();
    reelle.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reelle));
    PendantLeDialogue([&] { reelle.Message(QStringLiteral("Essai"), IconeMessage::Information, QStringLiteral("Titre")); },
                      [](QWidget* boite) {
                          EXPECT_NE(qobject_cast<QMessageBox*>(boite), nullptr);
                          QTest::keyClick(boite, Qt::Key_Return);
                      });
    reelle.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reelle));
    EXPECT_EQ(Focus(), reelle.Frame1());
    reelle.hide();

    // The chooser, closed with Escape.
    RevenirALaFenetre();
    PendantLeDialogue([&] { Action("mnuChoixFig")->trigger(); },
                      [](QWidget* choix) { QTest::keyClick(choix, Qt::Key_Escape); });
    revenir("chooser");

    // The colour dialog, cancelled.
    PendantLeDialogue([&] { Action("mnuFond")->trigger(); },
                      [](QWidget* couleurs) {
                          EXPECT_NE(qobject_cast<QColorDialog*>(couleurs), nullptr);
                          qobject_cast<QDialog*>(couleurs)->reject();
                      });
    revenir("colour dialog");

    // The About box, closed with its OK through the keyboard.
    PendantLeDialogue([&] { Action("mnuInfo")->trigger(); },
                      [](QWidget* apropos) { QTest::keyClick(apropos, Qt::Key_Return); });
    revenir("About box");
    EXPECT_EQ(plateau()->Curseur(), 1);
}

} // namespace
} // namespace vz::test
