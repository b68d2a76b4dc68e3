// The main window driven as the player drives it: clicks at points of the window, keys.
#include "fenetre_test.h"

#include "platform/couleurs.h"
#include "platform/images.h"
#include "platform/polices.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>

namespace vz::test {
namespace {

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

// ---- Design -------------------------------------------------------------------------

struct Design {
    const char* nom;
    int gauche, haut, largeur, hauteur; // twips; -1: moved by the layout
    const char* texte;
    const char* police;
    double points;
    bool gras, italique;
};

// Every label of the window and of the panel, where the layout does not move it.
TEST_F(Fenetre, EtiquettesALeurPlaceDeDessin)
{
    const Design design[] = {
        {"Label1", 240, 240, 1335, 255, "Selection", "MS Sans Serif", 9.75, false, false},
        {"lblPoints", 1680, 120, 855, 375, "", "Roman", 15.75, false, true},
        {"Label2", -1, 240, 855, 255, "Total", "MS Sans Serif", 9.75, false, false},
        {"lblTotal", -1, 120, 1935, 375, "", "Roman", 15.75, false, true},
        {"lblMessage", 1200, 720, 4575, 495, "", "Roman", 18, false, true},
        {"Label3", 2040, 1680, 1575, 255, "Score :", "MS Sans Serif", 8.25, true, false},
        {"lblScore", 3720, 1560, 975, 375, "", "MS Sans Serif", 12, true, false},
        {"Label4", 2040, 2160, 1575, 255, "Meilleur score :", "MS Sans Serif", 8.25, false, false},
        {"lblBest", 3720, 2160, 975, 255, "", "MS Sans Serif", 8.25, true, false},
        {"Label5", 2040, 2640, 1575, 255, "Score Moyen :", "MS Sans Serif", 8.25, false, false},
        {"lblMoyenne", 3720, 2640, 975, 255, "", "MS Sans Serif", 8.25, true, false},
        {"Label6", 2040, 3120, 1575, 255, "Parties jouées :", "MS Sans Serif", 8.25, false, false},
        {"lblParties", 3720, 3120, 975, 255, "", "MS Sans Serif", 8.25, true, false},
    };
    for (const Design& d : design) {
        QLabel* l = Controle(d.nom);
        ASSERT_NE(l, nullptr);
        if (d.gauche >= 0) {
            EXPECT_EQ(l->x(), PixelsX(d.gauche)) << d.nom;
        }
        EXPECT_EQ(l->y(), PixelsY(d.haut)) << d.nom;
        EXPECT_EQ(l->size(), QSize(PixelsX(d.largeur), PixelsY(d.hauteur))) << d.nom;
        EXPECT_EQ(l->text(), QString::fromUtf8(d.texte)) << d.nom;
        EXPECT_EQ(QFontInfo(l->font()).family(), FamillePolice(d.police)) << d.nom;
        EXPECT_DOUBLE_EQ(l->font().pointSizeF(), d.points) << d.nom;
        EXPECT_EQ(l->font().bold(), d.gras) << d.nom;
        EXPECT_EQ(l->font().italic(), d.italique) << d.nom;
    }
}

// The digits of the two score labels are drawn whole inside their sunken frames, with
// room left above and below them as the design's serif face leaves it. Placed from the
// top of a box lower than the face's line, they sat on the bottom border.
TEST_F(Fenetre, ChiffresDesScoresDansLeurCadre)
{
    struct Cas {
        const char* nom;
        QString texte;
    };
    const Cas cas[] = {
        {"lblPoints", QStringLiteral("2")},
        {"lblPoints", QStringLiteral("17292")}, // the whole board as one group
        {"lblTotal", QStringLiteral("32767")},  // the largest total
    };
    for (const Cas& c : cas) {
        QLabel* l = Controle(c.nom);
        ASSERT_NE(l, nullptr);
        const QString avant = l->text();
        l->clear();
        const QImage vide = l->grab().toImage();
        l->setText(c.texte);
        const QImage ecrit = l->grab().toImage();
        l->setText(avant);
        ASSERT_EQ(vide.size(), ecrit.size());

        // The ink: every pixel the text changed, in the label's own coordinates.
        const qreal echelle = ecrit.devicePixelRatio();
        QRect encre;
        for (int y = 0; y < ecrit.height(); ++y)
            for (int x = 0; x < ecrit.width(); ++x)
                if (ecrit.pixel(x, y) != vide.pixel(x, y))
                    encre |= QRect(QPoint(x, y), QSize(1, 1));
        ASSERT_FALSE(encre.isEmpty()) << c.nom;
        const QRectF dessin(encre.x() / echelle, encre.y() / echelle, encre.width() / echelle,
                            encre.height() / echelle);
        const QRectF contenu = l->contentsRect();
        SCOPED_TRACE(std::string(c.nom) + " \"" + c.texte.toStdString() + "\"");
        // Inside, and clear of the border by two pixels at least.
        EXPECT_TRUE(contenu.adjusted(0, 2, 0, -2).contains(dessin))
            << "ink " << dessin.top() << ".." << dessin.bottom() << " in " << contenu.top() << ".." << contenu.bottom();
        // Centred, give or take the rounding to whole pixels: no side gets all the room.
        const qreal dessus = dessin.top() - contenu.top(), dessous = contenu.bottom() - dessin.bottom();
        EXPECT_LE(std::abs(dessus - dessous), 2.0) << "above " << dessus << ", below " << dessous;
    }
}

TEST_F(Fenetre, BoutonsDuPanneau)
{
    const Design design[] = {
        {"cmdRetour", 2040, 3600, 2655, 495, "OK", "Roman", 12, false, true},
        {"cmdNew", 2040, 4320, 2655, 495, "Nouvelle partie", "Roman", 12, false, true},
        {"cmdQuit", 2040, 5040, 2655, 495, "Quitter", "Roman", 12, false, true},
    };
    for (const Design& d : design) {
        auto* b = Controle<QPushButton>(d.nom);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), QRect(PixelsX(d.gauche), PixelsY(d.haut), PixelsX(d.largeur), PixelsY(d.hauteur)))
            << d.nom;
        EXPECT_EQ(b->text(), QString::fromUtf8(d.texte));
        EXPECT_EQ(b->font().italic(), d.italique);
        EXPECT_EQ(QFontInfo(b->font()).family(), FamillePolice(d.police));
        EXPECT_EQ(b->palette().color(QPalette::Button), CouleurQt(0x0080C0FF)) << d.nom;
    }
    EXPECT_TRUE(panneau()->cmdRetour->isHidden()); // the statistics view's button
    EXPECT_FALSE(panneau()->cmdNew->isHidden());

    auto* fermer = Controle<QAbstractButton>("cmdCloseStat");
    ASSERT_NE(fermer, nullptr);
    EXPECT_EQ(fermer->y(), PixelsY(120));
    EXPECT_EQ(fermer->size(), QSize(PixelsX(252), PixelsY(252)));
    EXPECT_TRUE(fermer->text().isEmpty());

    // Tab goes OK, Quitter, Nouvelle partie, close.
    EXPECT_EQ(panneau()->cmdRetour->nextInFocusChain(), panneau()->cmdQuit);
    EXPECT_EQ(panneau()->cmdQuit->nextInFocusChain(), panneau()->cmdNew);
    EXPECT_EQ(panneau()->cmdNew->nextInFocusChain(), fermer);
}

TEST_F(Fenetre, CouleursDesEtiquettesEtDuPanneau)
{
    EXPECT_EQ(Controle("lblPoints")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(Controle("lblTotal")->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
    for (const char* champ : {"lblMessage", "lblScore", "lblBest", "lblMoyenne", "lblParties"}) {
        EXPECT_EQ(Controle(champ)->palette().color(QPalette::Window), QColor(255, 192, 128)) << champ;
        EXPECT_EQ(Controle(champ)->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << champ;
    }
    EXPECT_EQ(panneau()->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_TRUE(panneau()->autoFillBackground());
    EXPECT_EQ(Controle("lblMessage")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Controle("lblScore")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Controle("Label4")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(Fenetre, FenetreFixeAuTitreEtALIcone)
{
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Voriko Zentap"));
    // The icon comes just after the first frame, and the SVG really draws.
    for (int attente = 0; attente < 100 && fenetre->windowIcon().isNull(); ++attente)
        QTest::qWait(10);
    EXPECT_FALSE(fenetre->windowIcon().pixmap(32).isNull());
    const Qt::WindowFlags drapeaux = fenetre->windowFlags();
    EXPECT_FALSE(drapeaux & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(drapeaux & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(drapeaux & Qt::WindowSystemMenuHint);
    // Fixed border: nothing to drag.
    EXPECT_EQ(fenetre->minimumSize(), fenetre->maximumSize());
    EXPECT_EQ(fenetre->size(), fenetre->minimumSize());
    // The client area, under the menu bar, starts at its design place on the screen.
    const QWidget* client = fenetre->centralWidget();
    EXPECT_EQ(client->mapToGlobal(QPoint(0, 0)), QPoint(PixelsX(165), PixelsY(630)));
    EXPECT_EQ(client->palette().color(QPalette::Window), CouleurQt(0x8000000F));
}

TEST_F(Fenetre, MenusEtTouches)
{
    struct Element {
        const char* menu;
        const char* nom;
        const char* texte;
        QKeySequence touche;
    };
    const Element elements[] = {
        {"mnuFichier", "mnuNew", "&Nouvelle partie", QKeySequence(Qt::Key_F2)},
        {"mnuFichier", "mnuUndo", "&Annuler dernier coup", QKeySequence(Qt::Key_F4)},
        {"mnuFichier", "mnuQuit", "&Quitter", QKeySequence(Qt::Key_F3)},
        {"mnuFichier", "mnuChoisirDonne", "Choisir une donne…", QKeySequence(Qt::Key_F6)},
        {"mnuFichier", "mnuIndice", "&Indice", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"mnuFigures", "mnuChoixFig", "Changer Vorikos", QKeySequence()},
        {"mnuFigures", "mnuFond", "Couleur de fond", QKeySequence()},
        {"mnuPropo", "mnuStat", "&Statistiques", QKeySequence()},
        {"mnuPropo", "mnuInfo", "de Voriko Zentap", QKeySequence()},
        {"mnuFichier", "mnuMeilleure", "Meilleure partie de la donne…", QKeySequence()},
        {"mnuFichier", "mnuRevoir", "Revoir la partie…", QKeySequence()},
        {"mnuFichier", "mnuJournal", "Mes parties…", QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    for (const Element& e : elements) {
        QAction* a = Action(e.nom);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.texte));
        EXPECT_EQ(a->shortcut(), e.touche) << e.nom;
        auto* menu = fenetre->findChild<QMenu*>(QString::fromLatin1(e.menu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->actions().contains(a)) << e.nom << " in " << e.menu;
    }
    // The bar, left to right, and the separators in their places.
    QStringList titres;
    for (QAction* a : fenetre->menuBar()->actions())
        titres << a->text();
    EXPECT_EQ(titres, (QStringList{"&Fichier", "&Figures", "A &Propos"}));
    const QList<QAction*> fichier = fenetre->findChild<QMenu*>("mnuFichier")->actions();
    ASSERT_GE(fichier.size(), 7);
    EXPECT_TRUE(fichier[2]->isSeparator());
    EXPECT_EQ(fichier[3], Action("mnuQuit"));
    // The deal items follow, after a separator of their own.
    EXPECT_TRUE(fichier[4]->isSeparator());
    EXPECT_EQ(fichier[5], Action("mnuRejouer"));
    EXPECT_EQ(fichier[6], Action("mnuChoisirDonne"));
    EXPECT_EQ(Action("mnuRejouer")->shortcut(), QKeySequence(Qt::Key_F5));
    // Then the hint, after a separator of its own.
    const auto indice = fichier.indexOf(Action("mnuIndice"));
    ASSERT_GT(indice, 7);
    EXPECT_TRUE(fichier[indice - 1]->isSeparator());
    // The deal of the day beside the other deals, before the hint's separator.
    EXPECT_EQ(fichier[7], Action("mnuDonneDuJour"));
    EXPECT_EQ(Action("mnuDonneDuJour")->shortcut(), QKeySequence(Qt::Key_F7));
    // Last, the best game of the deal, the review and the history, after a separator.
    const auto meilleure = fichier.indexOf(Action("mnuMeilleure"));
    ASSERT_GT(meilleure, indice + 1);
    EXPECT_TRUE(fichier[meilleure - 1]->isSeparator());
    EXPECT_EQ(fichier.mid(meilleure), (QList<QAction*>{Action("mnuMeilleure"), Action("mnuRevoir"), Action("mnuJournal")}));
    const QList<QAction*> propos = fenetre->findChild<QMenu*>("mnuPropo")->actions();
    ASSERT_EQ(propos.size(), 3);
    EXPECT_TRUE(propos[1]->isSeparator());
    // Only undo changes: the deal leaves it disabled, every other item stays enabled.
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
    for (const char* nom : {"mnuNew", "mnuQuit", "mnuRejouer", "mnuChoisirDonne", "mnuChoixFig", "mnuFond",
                            "mnuStat", "mnuInfo"})
        EXPECT_TRUE(Action(nom)->isEnabled()) << nom;
}

// ---- Start ----------------------------------------------------------------------------

TEST_F(Fenetre, PremiereDonne)
{
    // A full board in the quotas, no selection, no cross, nothing on the labels.
    std::map<std::string, int> couleurs;
    for (const vz::Bille& b : g().Bille) {
        ASSERT_TRUE(b.Visible);
        ++couleurs[b.Tag];
        // Each cell shows the window's own reference picture of its colour.
        EXPECT_EQ(b.Picture, g().Reference[std::stoi(b.Tag)]);
    }
    EXPECT_EQ(couleurs.size(), 5u);
    for (const auto& [tag, n] : couleurs) {
        EXPECT_GE(n, 24) << tag;
        EXPECT_LE(n, 27) << tag;
    }
    EXPECT_EQ(CroixVisibles().find('X'), std::string::npos);
    EXPECT_EQ(Texte("lblTotal"), QString());
    EXPECT_EQ(Texte("lblPoints"), QString());
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_FALSE(FichierReglages()); // the start writes nothing
}

// The stored background applies at load when it names a colour; anything else leaves the
// design's highlight colour and the window opens all the same.
TEST_F(Fenetre, FondDuStoreAuChargement)
{
    struct Cas {
        const char* fond;
        std::uint32_t couleur;
    };
    const Cas cas[] = {
        {"255", 0x000000FF},       {" 65280 ", 0x0000FF00},   {"-2147483633", 0x8000000F},
        {"", 0x8000000D},          {"rouge", 0x8000000D},     {"16777216", 0x8000000D},
        {"-1", 0x8000000D},        {"4294967295", 0x8000000D}, {"1e3", 0x8000000D},
    };
    for (const Cas& c : cas) {
        store.Fond = c.fond;
        const std::unique_ptr<frmGrille> autre = Creer();
        EXPECT_EQ(autre->grille().Frame1BackColor, c.couleur) << '"' << c.fond << '"';
        EXPECT_EQ(autre->grille().lblTotal, "") << c.fond;
    }
    // And the board paints it.
    store.Fond = "255";
    const std::unique_ptr<frmGrille> rouge = Creer();
    rouge->show();
    const QImage image = rouge->Frame1()->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1).rgb(), QColor(255, 0, 0).rgb());
}

// The main window's own pictures: set 0, with a green of its own that no set holds.
TEST_F(Fenetre, ImagesDeReferenceDeLaFenetre)
{
    for (int c = 1; c <= 5; ++c) {
        const ImageQt* image = VersImageQt(g().Reference[c]);
        ASSERT_NE(image, nullptr) << c;
        EXPECT_EQ(image->TailleLogique(), QSize(32, 32)) << c;
    }
    const QImage vert = VersImageQt(g().Reference[2])->Pixmap(1).toImage();
    const QImage vertDuJeu0 =
        VersImageQt(ImageSvg(QStringLiteral(":/pictures/set0/vert.svg")))->Pixmap(1).toImage();
    const QImage rouge = VersImageQt(g().Reference[1])->Pixmap(1).toImage();
    const QImage rougeDuJeu0 =
        VersImageQt(ImageSvg(QStringLiteral(":/pictures/set0/rouge.svg")))->Pixmap(1).toImage();
    EXPECT_NE(vert, vertDuJeu0);
    EXPECT_EQ(rouge, rougeDuJeu0);
}

// ---- Selection and removal --------------------------------------------------------------

TEST_F(Fenetre, SelectionnerPuisRetirer)
{
    Donner(kTroisGroupes);
    CliquerBille(11, 8);
    EXPECT_EQ(Selection(), Marques(R"(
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
        .........#.
        ........##.
    )"));
    EXPECT_EQ(CroixVisibles(), Marques(R"(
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
        .........X.
        ........XX.
    )"));
    EXPECT_EQ(Texte("lblPoints"), QStringLiteral("6"));
    EXPECT_EQ(Texte("lblTotal"), QString());

    // The second click lands on the middle of the figure, where the cross lies: it
    // reaches the cell and removes the group.
    const QRect croix = plateau()->RectangleCroix(Indice(10, 9));
    ASSERT_TRUE(croix.contains(plateau()->RectangleBille(Indice(10, 9)).center()));
    CliquerBille(10, 9);
    EXPECT_EQ(Cases(), Dessin(R"(
        12345123..1
        234512344.2
        34512345553
        45123451114
        51234512225
        12345123331
        23451234442
        34512345553
        25123451114
        21234512225
        12345123331
        13451234442
    )"));
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(CroixVisibles().find('X'), std::string::npos);
    EXPECT_EQ(Texte("lblPoints"), QString());
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("6"));
    EXPECT_TRUE(Action("mnuUndo")->isEnabled());
}

// What the player sees of a selection: a line around each picture and a grey cross.
TEST_F(Fenetre, BordureEtCroixDessinees)
{
    Donner(kTroisGroupes);
    const QImage avant = plateau()->grab().toImage();
    CliquerBille(11, 8);
    const QImage apres = plateau()->grab().toImage();
    const qreal dpr = apres.devicePixelRatio();
    auto pixel = [dpr](const QImage& image, QPoint p) { return image.pixelColor((QPointF(p) * dpr).toPoint()); };

    const QRect image = plateau()->RectangleBille(Indice(11, 8));
    const QColor trait = plateau()->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor fond = CouleurQt(0x8000000D);
    for (QPoint bord : {QPoint(image.left() - 1, image.center().y()), QPoint(image.right() + 1, image.center().y()),
                        QPoint(image.center().x(), image.top() - 1), QPoint(image.center().x(), image.bottom() + 1)}) {
        EXPECT_EQ(pixel(avant, bord), fond);
        EXPECT_EQ(pixel(apres, bord), trait);
    }
    // The cross draws its grey letter somewhere in its box, over the picture.
    const QColor gris = plateau()->CouleurCroix();
    const QRect croix = plateau()->RectangleCroix(Indice(11, 8));
    int grises = 0;
    for (int y = croix.top(); y <= croix.bottom(); ++y)
        for (int x = croix.left(); x <= croix.right(); ++x)
            grises += pixel(apres, QPoint(x, y)).rgb() == gris.rgb() && pixel(avant, QPoint(x, y)).rgb() != gris.rgb();
    EXPECT_GT(grises, 20);
    // Disabled under the statistics view, the board looks the same.
    Action("mnuStat")->trigger();
    ASSERT_FALSE(plateau()->isEnabled());
    EXPECT_EQ(plateau()->grab().toImage(), apres);
    // A lone figure elsewhere is drawn as before.
    const QRect seule = plateau()->RectangleBille(Indice(0, 0));
    EXPECT_EQ(apres.copy(QRect(seule.topLeft() * dpr, seule.size() * dpr)),
              avant.copy(QRect(seule.topLeft() * dpr, seule.size() * dpr)));
}

// A click on the part of a cross that stands out above the picture, or between two
// figures, or on an empty place, is a click on the board: it takes the borders away.
TEST_F(Fenetre, ClicSurLeFondDeselectionne)
{
    Donner(kTroisGroupes);
    const int i = Indice(10, 9);
    CliquerBille(11, 8); // lays the crosses
    const QRect croix = plateau()->RectangleCroix(i);
    const QRect image = plateau()->RectangleBille(i);
    struct Cas {
        const char* nom;
        QPoint point;
    };
    const Cas cas[] = {
        {"croix au-dessus de l'image", DansFenetre(QPoint(image.center().x(), image.top() - 2))},
        {"entre deux figures", EntreBilles(Indice(11, 8))},
        {"bord du plateau", DansFenetre(QPoint(2, 2))},
    };
    ASSERT_TRUE(croix.contains(QPoint(image.center().x(), image.top() - 2)));
    Cliquer(DansFenetre(QPoint(2, 2)));
    for (const Cas& c : cas) {
        CliquerBille(11, 8);
        ASSERT_NE(Selection().find('#'), std::string::npos) << c.nom;
        Cliquer(c.point);
        EXPECT_EQ(Selection().find('#'), std::string::npos) << c.nom;
        // Only the borders go: the crosses and the points stay until the next figure click.
        EXPECT_NE(CroixVisibles().find('X'), std::string::npos) << c.nom;
        EXPECT_EQ(Texte("lblPoints"), QStringLiteral("6")) << c.nom;
    }
    // Under a cross left on show the figure is no longer selected: a click selects anew.
    CliquerBille(11, 8);
    EXPECT_NE(Selection().find('#'), std::string::npos);
    EXPECT_EQ(Texte("lblTotal"), QString());

    // An empty cell is board too: after this removal the top of column 8 is empty.
    CliquerBille(11, 8);
    ASSERT_FALSE(g().Bille[Indice(0, 8)].Visible);
    CliquerBille(11, 8); // the 4s that fell in
    ASSERT_NE(Selection().find('#'), std::string::npos);
    Cliquer(CentreBille(Indice(0, 8)));
    EXPECT_EQ(Selection().find('#'), std::string::npos);
}

TEST_F(Fenetre, FigureSeuleNeMarqueRien)
{
    Donner(kTroisGroupes);
    CliquerBille(11, 8);
    CliquerBille(5, 5);
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(CroixVisibles().find('X'), std::string::npos);
    EXPECT_EQ(Texte("lblPoints"), QString());
}

// A double-click runs the click rule twice, the second time on what lies under the
// pointer after the first.
TEST_F(Fenetre, DoubleClic)
{
    Donner(kTroisGroupes);
    DoubleCliquer(CentreBille(Indice(5, 5))); // a lone figure: nothing
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(Texte("lblTotal"), QString());

    DoubleCliquer(CentreBille(Indice(11, 8))); // select, then remove
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("6"));
    EXPECT_EQ(Selection().find('#'), std::string::npos);

    // On a selected group the click removes it; the 2s fall into its place, and the
    // double-click selects their group.
    CliquerBille(11, 0);
    ASSERT_EQ(Texte("lblPoints"), QStringLiteral("2"));
    DoubleCliquer(CentreBille(Indice(11, 0)));
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("8"));
    EXPECT_EQ(g().Bille[Indice(11, 0)].Tag, "2");
    EXPECT_EQ(g().Bille[Indice(11, 0)].BorderStyle, 1);
    EXPECT_EQ(Texte("lblPoints"), QStringLiteral("6"));
}

// ---- Undo ---------------------------------------------------------------------------

TEST_F(Fenetre, AnnulerPuisF4Encore)
{
    Donner(kTroisGroupes);
    const std::string avant = Cases();
    CliquerBille(11, 8);
    CliquerBille(11, 8);
    ASSERT_NE(Cases(), avant);
    CliquerBille(11, 0); // a selection made after the removal
    ASSERT_EQ(Texte("lblPoints"), QStringLiteral("2"));

    Touche(Qt::Key_F4);
    EXPECT_EQ(Cases(), avant);
    EXPECT_EQ(Selection().find('#'), std::string::npos);
    EXPECT_EQ(CroixVisibles().find('X'), std::string::npos);
    EXPECT_EQ(Texte("lblTotal"), QStringLiteral("6")); // the points stay
    EXPECT_EQ(Texte("lblPoints"), QStringLiteral("2")); // until the next figure click
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());

    // A second F4 does nothing: remove the 1s and F4 twice gives the board before them.
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    const std::string apresRetrait = Cases();
    Touche(Qt::Key_F4);
    const std::string annule = Cases();
    EXPECT_EQ(annule, avant);
    Touche(Qt::Key_F4);
    EXPECT_EQ(Cases(), annule);
    EXPECT_NE(Cases(), apresRetrait);
}

// ---- New game, quit -------------------------------------------------------------------

// F2 deals, shows and enables the board from play, the end of a game and the statistics
// view, whose end-of-game layout comes back for the next game's end.
TEST_F(Fenetre, F2DepuisChaqueSituation)
{
    struct Cas {
        const char* nom;
        std::function<void()> situation;
    };
    const Cas cas[] = {
        {"jeu", [this] { CliquerBille(11, 8); }},
        {"fin de partie",
         [this] {
             Donner(kFinAvecBonus);
             CliquerBille(11, 0);
             CliquerBille(11, 0);
         }},
        {"statistiques", [this] { Action("mnuStat")->trigger(); }},
    };
    for (const Cas& c : cas) {
        Donner(kTroisGroupes);
        c.situation();
        Touche(Qt::Key_F2);
        EXPECT_FALSE(panneau()->isVisible()) << c.nom;
        EXPECT_TRUE(plateau()->isVisible()) << c.nom;
        EXPECT_TRUE(plateau()->isEnabled()) << c.nom;
        EXPECT_TRUE(panneau()->cmdRetour->isHidden()) << c.nom;
        EXPECT_FALSE(panneau()->lblScore->isHidden()) << c.nom;
        EXPECT_EQ(Texte("lblTotal"), QString()) << c.nom; // empty, not "0"
        EXPECT_EQ(CasesVides(), 0) << c.nom;
        EXPECT_NE(Cases(), Dessin(kTroisGroupes)) << c.nom;
        EXPECT_EQ(Selection().find('#'), std::string::npos) << c.nom;
        EXPECT_FALSE(Action("mnuUndo")->isEnabled()) << c.nom;
        // Back to play for the next case.
        Action("mnuStat")->trigger();
        panneau()->cmdRetour->click();
    }
}

TEST_F(Fenetre, LeBoutonNouvellePartie)
{
    Donner(kFinAvecBonus);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    ASSERT_TRUE(panneau()->isVisible());
    QTest::mouseClick(panneau()->cmdNew, Qt::LeftButton);
    EXPECT_FALSE(panneau()->isVisible());
    EXPECT_TRUE(plateau()->isVisible());
    EXPECT_EQ(CasesVides(), 0);
}

// Every way out ends the program at once and saves nothing.
TEST_F(Fenetre, QuitterSansRienEnregistrer)
{
    Donner(kTroisGroupes);
    CliquerBille(11, 8);
    CliquerBille(11, 8);
    Touche(Qt::Key_F3);
    EXPECT_EQ(fins, 1);
    fenetre->close(); // the close box, the system menu, the end of the session
    EXPECT_EQ(fins, 2);

    Donner(kFinAvecBonus);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    ASSERT_TRUE(panneau()->isVisible());
    ASSERT_TRUE(FichierReglages());
    QFile::remove(QString::fromStdString(store.CheminIni));
    Touche(Qt::Key_F3); // also while the panel is shown
    EXPECT_EQ(fins, 3);
    QTest::mouseClick(panneau()->cmdQuit, Qt::LeftButton);
    EXPECT_EQ(fins, 4);
    EXPECT_FALSE(FichierReglages());
}

// ---- The popup menu -------------------------------------------------------------------

TEST_F(Fenetre, MenuFiguresSurLeFondSeulement)
{
    Donner(kTroisGroupes);
    auto appuiDroit = [this](const QPoint& point) {
        QTest::mousePress(fenetre->windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        QWidget* ouvert = QApplication::activePopupWidget();
        if (ouvert)
            ouvert->close();
        QTest::mouseRelease(fenetre->windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        return ouvert;
    };
    EXPECT_EQ(appuiDroit(EntreBilles(Indice(3, 3))), fenetre->mnuFigures());
    EXPECT_EQ(appuiDroit(CentreBille(Indice(3, 3))), nullptr); // on a figure
    // A right press is no click: nothing is selected by it.
    EXPECT_EQ(appuiDroit(CentreBille(Indice(11, 8))), nullptr);
    EXPECT_EQ(Selection().find('#'), std::string::npos);

    // While the board is disabled (statistics view, above the panel) or hidden (end of
    // game): nothing.
    Action("mnuStat")->trigger();
    EXPECT_EQ(appuiDroit(EntreBilles(Indice(0, 3))), nullptr);
    panneau()->cmdRetour->click();
    Donner(kFinAvecBonus);
    CliquerBille(11, 0);
    CliquerBille(11, 0);
    ASSERT_FALSE(plateau()->isVisible());
    panneau()->cmdCloseStat->click();
    EXPECT_EQ(appuiDroit(DansFenetre(QPoint(40, 40))), nullptr);
}

// The popup holds the "&Figures" items.
TEST_F(Fenetre, MenuFiguresContenu)
{
    QStringList textes;
    for (QAction* a : fenetre->mnuFigures()->actions())
        textes << a->text();
    EXPECT_EQ(textes, (QStringList{"Changer Vorikos", "Couleur de fond"}));
}

} // namespace
} // namespace vz::test
