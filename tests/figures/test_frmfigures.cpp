// The chooser: its design, choosing a set, the custom set's pictures, Annuler, the menu.
#include "figures_test.h"

#include "platform/couleurs.h"
#include "platform/unites.h"
#include "rules/regles.h"
#include "rules/texte.h"
#include "board/plateau.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vz::test {
namespace {

QRect Place(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(PixelsX(gauche), PixelsY(haut), PixelsX(largeur), PixelsY(hauteur));
}

// A board with empty cells on top, as a game in progress has.
constexpr char kPlateau[] = R"(
    ...........
    ...........
    1..........
    12.........
    123........
    1234.......
    12345......
    123451.....
    1234512....
    12345123...
    123451234..
    1234512345.
)";

class Choix : public AvecFenetre {
protected:
    void SetUp() override
    {
        AvecFenetre::SetUp();
        DemarrerVisible();
    }

    void Donner(const char* dessin)
    {
        ASSERT_TRUE(LireTexteGrille(g(), dessin));
        fenetre->Rafraichir();
    }

    // A click where the player would: at a point of the chooser, found by hit-testing.
    static void Cliquer(frmFigures& figures, QWidget* controle, QPoint dans = QPoint(-1, -1))
    {
        if (dans == QPoint(-1, -1))
            dans = controle->rect().center();
        QTest::mouseClick(figures.windowHandle(), Qt::LeftButton, Qt::NoModifier, controle->mapTo(&figures, dans));
    }

    // The board's background colour as painted, at a point between cells.
    QColor FondPeint()
    {
        const QImage image = fenetre->Frame1()->grab().toImage();
        return image.pixelColor(2, 2);
    }
};

// ---- Design -------------------------------------------------------------------------------

// Every control at its design place in twips; a wrong top or swapped slot shows here.
TEST_F(Choix, ControlesALeurPlace)
{
    const auto figures = Ouvrir();
    EXPECT_EQ(figures->size(), QSize(PixelsX(4260), PixelsY(9795)));
    EXPECT_TRUE(figures->isModal());
    EXPECT_TRUE(figures->windowFlags() & Qt::FramelessWindowHint); // no title bar
    EXPECT_EQ(figures->windowTitle(), QString());

    const int hauts[kJeux] = {120, 1440, 2760, 4080, 5400, 6720, 7920};
    const int gauches[6] = {0, 120, 660, 1200, 1740, 2280};
    const char* noms[6] = {"", "Rouge", "Vert", "Bleu", "Orange", "Violet"};
    for (int i = 0; i < kJeux; ++i) {
        QGroupBox* cadre = figures->fraPersonnages(i);
        EXPECT_EQ(cadre->parentWidget(), figures.get());
        EXPECT_EQ(cadre->geometry(), Place(120, hauts[i], 3972, 1092)) << i;
        EXPECT_EQ(cadre->title(), QString::fromUtf8(kDescriptionsJeux[static_cast<std::size_t>(i)].Caption));
        for (int k = 1; k <= 5; ++k) {
            ControleImage* image = figures->Vignette(i, k);
            EXPECT_EQ(image->parentWidget(), cadre);
            EXPECT_EQ(image->objectName(), QStringLiteral("%1(%2)").arg(QString::fromLatin1(noms[k])).arg(i));
            EXPECT_EQ(image->geometry(), QRect(QPoint(PixelsX(gauches[k]), PixelsY(360)), QSize(32, 32))) << i << k;
            // The table's own picture, not a copy.
            EXPECT_EQ(image->Picture(), figures->table().Images(i)[static_cast<std::size_t>(k)]);
        }
        QPushButton* choisir = figures->cmdChoix(i);
        EXPECT_EQ(choisir->parentWidget(), cadre);
        EXPECT_EQ(choisir->text(), QStringLiteral("Choisir"));
        EXPECT_EQ(choisir->geometry(), Place(2880, 360, 972, 372));
        EXPECT_TRUE(choisir->isEnabled());
        EXPECT_FALSE(choisir->isDefault() || choisir->autoDefault());
    }
    QLabel* label = figures->Label1();
    EXPECT_EQ(label->parentWidget(), figures->fraPersonnages(kJeuPerso));
    EXPECT_EQ(label->text(), QStringLiteral("cliquez sur un icône pour le changer"));
    EXPECT_EQ(label->x(), PixelsX(120));
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()); // not cut
    EXPECT_EQ(figures->findChildren<QLabel*>().size(), 1);

    QPushButton* annuler = figures->cmdUndo();
    EXPECT_EQ(annuler->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(annuler->geometry(), Place(2760, 9240, 1452, 372));
    EXPECT_FALSE(annuler->isDefault() || annuler->autoDefault());

    // Centred over the main window.
    const QPoint ecart = figures->frameGeometry().center() - fenetre->frameGeometry().center();
    EXPECT_LE(ecart.manhattanLength(), 2);
}

// The hint under the custom set's pictures is drawn whole, in a size that reads easily,
// clear of the pictures, the button and the frame's line. Shrunk to fit the design's
// place, which began above the pictures' lower edge, its letters ran into them.
TEST_F(Choix, IndiceLisibleEtDegage)
{
    const auto figures = Ouvrir();
    QLabel* label = figures->Label1();
    QGroupBox* cadre = figures->fraPersonnages(kJeuPerso);
    EXPECT_GE(label->font().pointSizeF(), 8.0); // smaller reads poorly

    // The ink: what the text changes in the frame, in the frame's coordinates.
    const QString texte = label->text();
    const QImage avec = cadre->grab().toImage();
    label->clear();
    const QImage sans = cadre->grab().toImage();
    label->setText(texte);
    const qreal echelle = avec.devicePixelRatio();
    QRect encre;
    for (int y = 0; y < avec.height(); ++y)
        for (int x = 0; x < avec.width(); ++x)
            if (avec.pixel(x, y) != sans.pixel(x, y))
                encre |= QRect(QPoint(x, y), QSize(1, 1));
    ASSERT_FALSE(encre.isEmpty());
    const QRectF dessin(encre.x() / echelle, encre.y() / echelle, encre.width() / echelle, encre.height() / echelle);

    EXPECT_TRUE(QRectF(label->geometry()).contains(dessin)) << "cut by its label";
    for (int k = 1; k <= 5; ++k) {
        const QRectF image = figures->Vignette(kJeuPerso, k)->geometry();
        EXPECT_FALSE(image.intersects(dessin)) << "over picture " << k << ": ink from " << dessin.top()
                                               << ", picture to " << image.bottom();
    }
    EXPECT_FALSE(QRectF(figures->cmdChoix(kJeuPerso)->geometry()).intersects(dessin));
    EXPECT_LE(dessin.bottom(), cadre->height() - 3) << "on the frame's line";
}

// Each frame is painted in its set's colour, and a picture's transparent parts show it.
TEST_F(Choix, CadresAuxCouleursDesJeux)
{
    const auto figures = Ouvrir();
    for (int i = 0; i < kJeux; ++i) {
        const QColor couleur = CouleurQt(kDescriptionsJeux[static_cast<std::size_t>(i)].Couleur);
        QGroupBox* cadre = figures->fraPersonnages(i);
        const QImage vue = cadre->grab().toImage();
        // Below the pictures, right of the label: nothing but the frame's background.
        EXPECT_EQ(vue.pixelColor(PixelsX(3000), PixelsY(950)), couleur) << i;
        // The top-left pixel of every built-in picture is transparent.
        const QPoint coin = figures->Vignette(i, 1)->geometry().topLeft();
        EXPECT_EQ(vue.pixelColor(coin), couleur) << i;
    }
}

// Focus starts on "Annuler" and Tab walks Choisir 0 to 6, then back; only the player's
// own pictures take the focus, before the last Choisir, the built-in ones never.
TEST_F(Choix, OrdreDuFocus)
{
    const auto figures = Ouvrir();
    figures->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(figures.get()));
    EXPECT_EQ(QApplication::focusWidget(), figures->cmdUndo());
    std::vector<QWidget*> attendus;
    for (int i = 0; i < kJeux; ++i) {
        if (i == kJeuPerso) {
            for (int k = 1; k <= 5; ++k)
                attendus.push_back(figures->Vignette(i, k));
        }
        attendus.push_back(figures->cmdChoix(i));
    }
    attendus.push_back(figures->cmdUndo());
    for (QWidget* attendu : attendus) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), attendu) << attendu->objectName().toStdString();
    }
}

// From the keyboard, Space or Enter on one of the player's pictures picks its file, as a
// click does; each "Choisir" is read out with its set.
TEST_F(Choix, ImagesDuJoueurAuClavier)
{
    dialogue.reponses.push_back(Ecrire(QStringLiteral("p1.ico"), Ico({32, 32}, Qt::red)));
    dialogue.reponses.push_back(Ecrire(QStringLiteral("p2.ico"), Ico({32, 32}, Qt::green)));
    const auto figures = Ouvrir();
    figures->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(figures.get()));
    figures->Vignette(kJeuPerso, 1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(dialogue.appels, 1);
    EXPECT_EQ(store.Perso[1], Chemin(QStringLiteral("p1.ico")).toStdString());
    figures->Vignette(kJeuPerso, 2)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(store.Perso[2], Chemin(QStringLiteral("p2.ico")).toStdString());
    EXPECT_TRUE(figures->isVisible());

    QAccessibleInterface* choisir = QAccessible::queryAccessibleInterface(figures->cmdChoix(1));
    ASSERT_NE(choisir, nullptr);
    EXPECT_EQ(choisir->text(QAccessible::Name), QStringLiteral("Choisir Standard"));
}

// No button is the default one: Enter closes nothing. Escape is "Annuler", from any
// button: the chooser closes and nothing is chosen or saved.
TEST_F(Choix, EntreeNeFermeRienEchapAnnule)
{
    const auto figures = Ouvrir();
    figures->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(figures.get()));
    for (Qt::Key touche : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(QApplication::focusWidget(), touche);
    EXPECT_TRUE(figures->isVisible());
    figures->cmdChoix(3)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(figures->isVisible());
    EXPECT_EQ(figures->result(), QDialog::Rejected);
    EXPECT_EQ(sauvegardes, 0);
    EXPECT_EQ(store.Figure, "");
}

// A screen reader names each picture by its set and its colour.
TEST_F(Choix, ImagesNommeesParJeuEtCouleur)
{
    const auto figures = Ouvrir();
    const char* const couleurs[] = {"", "rouge", "vert", "bleu", "orange", "violet"};
    for (int i = 0; i < kJeux; ++i) {
        for (int k = 1; k <= 5; ++k) {
            QAccessibleInterface* image = QAccessible::queryAccessibleInterface(figures->Vignette(i, k));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->text(QAccessible::Name),
                      QString::fromUtf8(kDescriptionsJeux[static_cast<std::size_t>(i)].Caption) + QStringLiteral(", ") +
                          QString::fromLatin1(couleurs[k]));
        }
    }
}

// ---- Choosing a set -------------------------------------------------------------------------

// Choosing each set: the board's figures take its pictures by their tags, empty cells
// keep theirs, background and Fond take its frame colour, the selection stays, and the
// settings reach the file before the board changes.
TEST_F(Choix, ChoisirChaqueJeu)
{
    for (int i = 0; i < kJeux; ++i) {
        Donner(kPlateau);
        // A selection with its crosses and points, as a first click leaves it.
        fenetre->regles().Bille_Click(static_cast<std::int16_t>(kColonnes * 11));
        fenetre->Rafraichir();
        const std::string selection = TexteSelection(g());
        const std::string croix = TexteCroix(g());
        const std::string cases = TexteGrille(g());
        ASSERT_NE(selection.find('#'), std::string::npos);
        const std::string points = g().lblPoints;
        const std::string total = g().lblTotal;
        std::array<Image, kCellules> vides;
        for (int c = 0; c < kCellules; ++c)
            if (g().Bille[static_cast<std::size_t>(c)].Tag == "0")
                vides[static_cast<std::size_t>(c)] = g().Bille[static_cast<std::size_t>(c)].Picture;
        const std::uint32_t fondAvant = g().Frame1BackColor;

        const auto figures = Ouvrir();
        const std::uint32_t couleur = kDescriptionsJeux[static_cast<std::size_t>(i)].Couleur;
        bool vu = false;
        avantSauvegarde = [&] {
            vu = true;
            // Figure, Fond and Choix done; no cell and no background changed yet.
            EXPECT_EQ(store.Figure, std::to_string(i));
            EXPECT_EQ(store.Fond, std::to_string(static_cast<std::int32_t>(couleur)));
            EXPECT_EQ(g().Reference[1], figures->table().Images(i)[1]);
            EXPECT_EQ(g().Frame1BackColor, fondAvant);
            const vz::Bille& b = g().Bille[kColonnes * 11];
            EXPECT_NE(b.Picture, g().Reference[static_cast<std::size_t>(b.Tag[0] - '0')]);
            EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                      Qt::WaitCursor);
        };
        sauvegardes = 0;
        Cliquer(*figures, figures->cmdChoix(i));
        avantSauvegarde = nullptr;

        EXPECT_TRUE(vu) << i;
        EXPECT_EQ(sauvegardes, 1);
        EXPECT_FALSE(figures->isVisible()) << i;
        EXPECT_EQ(figures->result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        EXPECT_EQ(Lu("Figure"), std::to_string(i));
        EXPECT_EQ(Lu("Fond"), std::to_string(static_cast<std::int32_t>(couleur)));
        EXPECT_EQ(g().Frame1BackColor, couleur);
        EXPECT_EQ(FondPeint(), CouleurQt(couleur)) << i;

        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(g().Reference[static_cast<std::size_t>(k)], figures->table().Images(i)[static_cast<std::size_t>(k)]);
            EXPECT_TRUE(MemeRendu(g().Reference[static_cast<std::size_t>(k)], Integree(i, k))) << i << k;
        }
        for (int c = 0; c < kCellules; ++c) {
            const vz::Bille& b = g().Bille[static_cast<std::size_t>(c)];
            if (b.Tag == "0")
                EXPECT_EQ(b.Picture, vides[static_cast<std::size_t>(c)]) << c;
            else
                EXPECT_EQ(b.Picture, g().Reference[static_cast<std::size_t>(b.Tag[0] - '0')]) << c;
        }
        EXPECT_EQ(TexteGrille(g()), cases);
        EXPECT_EQ(TexteSelection(g()), selection);
        EXPECT_EQ(TexteCroix(g()), croix);
        EXPECT_EQ(g().lblPoints, points);
        EXPECT_EQ(g().lblTotal, total);
        EXPECT_TRUE(messages.empty());
    }
}

// Sets 0 and 5 share their colour; choosing the current set again saves again and puts
// back its colour over one picked with "Couleur de fond".
TEST_F(Choix, LeJeuCourantUneNouvelleFois)
{
    Ouvrir()->cmdChoix_Click(5);
    EXPECT_EQ(store.Fond, "16761087");
    Ouvrir()->cmdChoix_Click(0);
    EXPECT_EQ(store.Fond, "16761087");
    EXPECT_EQ(store.Figure, "0");

    store.Fond = "255";
    g().Frame1BackColor = 0x000000FF;
    const Image premier = g().Bille[0].Picture;
    Ouvrir()->cmdChoix_Click(0);
    EXPECT_EQ(sauvegardes, 3);
    EXPECT_EQ(store.Fond, "16761087");
    EXPECT_EQ(g().Frame1BackColor, 0x00FFC0FFu);
    EXPECT_EQ(Lu("Fond"), "16761087");
    // A new preparation: new picture objects, the same drawings.
    EXPECT_TRUE(MemeRendu(g().Bille[0].Picture, premier));
}

// A save that fails is told once by the main window; the set is applied all the same
// and the store keeps Figure and Fond for the next save.
TEST_F(Choix, SauvegardeEchoueeLeJeuEstAppliqueQuandMeme)
{
    const QString ini = Ecrire(QStringLiteral("Voriko.ini"), "Figure=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner));
    const auto figures = Ouvrir();
    Cliquer(*figures, figures->cmdChoix(3));

    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(figures->isVisible());
    EXPECT_EQ(Lu("Figure"), "1");
    EXPECT_EQ(store.Figure, "3");
    EXPECT_EQ(store.Fond, "12648384");
    EXPECT_EQ(g().Frame1BackColor, 0x00C0FFC0u);
    EXPECT_TRUE(MemeRendu(g().Reference[2], Integree(3, 2)));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- The custom set -------------------------------------------------------------------------

// Clicks on the pictures of sets 0 to 5 open no dialog and change nothing.
TEST_F(Choix, ClicSurLesImagesDesJeuxIntegres)
{
    dialogue.reponses.assign(40, Ecrire(QStringLiteral("a.ico"), Ico({32, 32}, Qt::red)));
    const auto figures = Ouvrir();
    for (int i = 0; i < kJeuPerso; ++i) {
        for (int k = 1; k <= 5; ++k) {
            const Image avant = figures->Vignette(i, k)->Picture();
            Cliquer(*figures, figures->Vignette(i, k));
            EXPECT_EQ(figures->Vignette(i, k)->Picture(), avant);
        }
    }
    EXPECT_EQ(dialogue.appels, 0);
    EXPECT_EQ(store.Perso, ModIni().Perso);
    EXPECT_TRUE(figures->isVisible());
}

// Each picture of set 6 picks its own slot, at once, at the picture's own size; a click
// on the picture's lower edge, where the hint label lies beneath, still reaches it.
TEST_F(Choix, ClicSurLesImagesDuJeuPerso)
{
    const QColor couleurs[6] = {{}, Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    const QSize tailles[6] = {{}, {32, 32}, {16, 16}, {24, 20}, {48, 48}, {32, 32}};
    for (int k = 1; k <= 5; ++k)
        dialogue.reponses.push_back(Ecrire(QStringLiteral("p%1.ico").arg(k), Ico(tailles[k], couleurs[k])));
    const auto figures = Ouvrir();
    for (int k = 1; k <= 5; ++k) {
        ControleImage* image = figures->Vignette(kJeuPerso, k);
        Cliquer(*figures, image, QPoint(16, 31));
        EXPECT_EQ(dialogue.appels, k);
        EXPECT_EQ(store.Perso[static_cast<std::size_t>(k)], Chemin(QStringLiteral("p%1.ico").arg(k)).toStdString());
        EXPECT_EQ(image->size(), tailles[k]) << k; // not stretched
        EXPECT_EQ(Rendu(image->Picture()).pixelColor(0, 0), couleurs[k]) << k;
        EXPECT_EQ(figures->table().Images(kJeuPerso)[static_cast<std::size_t>(k)], image->Picture());
    }
    // Nothing saved and nothing on the board until the set is chosen.
    EXPECT_EQ(sauvegardes, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(store.CheminIni)));
    EXPECT_TRUE(MemeRendu(g().Reference[1], Integree(0, 1)));
}

// Icons, GIFs and bitmaps are read, each at its own size.
TEST_F(Choix, FormatsDuJoueur)
{
    const auto figures = Ouvrir();
    for (const char* format : {"ICO", "GIF", "BMP", "PNG"}) {
        const QByteArray octets = std::string_view(format) == "GIF" ? Gif({20, 12}, Qt::darkCyan)
                                                                  : Encoder(Unie({20, 12}, Qt::darkCyan), format);
        dialogue.reponses.push_back(
            Ecrire(QStringLiteral("image.%1").arg(QString::fromLatin1(format).toLower()), octets));
        Cliquer(*figures, figures->Vignette(kJeuPerso, 4));
        EXPECT_EQ(figures->Vignette(kJeuPerso, 4)->size(), QSize(20, 12)) << format;
        EXPECT_EQ(Rendu(figures->Vignette(kJeuPerso, 4)->Picture()).pixelColor(3, 3), QColor(Qt::darkCyan)) << format;
        figures->Vignette(kJeuPerso, 4)->DefinirPicture(Integree(kJeuPerso, 4));
    }
}

// A cancelled dialog, or an empty name, changes nothing.
TEST_F(Choix, DialogueAnnuleOuNomVide)
{
    store.Perso[2] = "/ancien/chemin.ico";
    dialogue.reponses = {std::nullopt, QString()};
    const auto figures = Ouvrir();
    const Image avant = figures->Vignette(kJeuPerso, 2)->Picture();
    Cliquer(*figures, figures->Vignette(kJeuPerso, 2));
    Cliquer(*figures, figures->Vignette(kJeuPerso, 2));
    EXPECT_EQ(dialogue.appels, 2);
    EXPECT_EQ(store.Perso[2], "/ancien/chemin.ico");
    EXPECT_EQ(figures->Vignette(kJeuPerso, 2)->Picture(), avant);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A readable file then an unreadable one for the same slot: the slot keeps the first
// picture while the chooser is open, Perso takes the second path; reopened, the slot
// shows its built-in picture and Perso still names the unreadable file.
TEST_F(Choix, LisiblePuisIllisible)
{
    const QString lisible = Ecrire(QStringLiteral("bon.ico"), Ico({32, 32}, Qt::green));
    const QString illisible = Ecrire(QStringLiteral("mauvais.ico"), "ceci n'est pas une icône");
    dialogue.reponses = {lisible, illisible};
    {
        const auto figures = Ouvrir();
        Cliquer(*figures, figures->Vignette(kJeuPerso, 3));
        const Image montree = figures->Vignette(kJeuPerso, 3)->Picture();
        EXPECT_EQ(Rendu(montree).pixelColor(5, 5), QColor(Qt::green));
        Cliquer(*figures, figures->Vignette(kJeuPerso, 3));
        EXPECT_EQ(store.Perso[3], illisible.toStdString());
        EXPECT_EQ(figures->Vignette(kJeuPerso, 3)->Picture(), montree);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        Cliquer(*figures, figures->cmdUndo());
    }
    const auto figures = Ouvrir();
    EXPECT_TRUE(MemeRendu(figures->Vignette(kJeuPerso, 3)->Picture(), Integree(kJeuPerso, 3)));
    EXPECT_EQ(store.Perso[3], illisible.toStdString());
}

// "Annuler" leaves the board, Figure and Fond alone and saves nothing; the picked paths
// stay, so reopening shows the picked pictures and the next save writes them.
TEST_F(Choix, AnnulerGardeLesCheminsChoisis)
{
    Donner(kPlateau);
    const std::string cases = TexteGrille(g());
    std::array<Image, kCellules> images;
    for (int c = 0; c < kCellules; ++c)
        images[static_cast<std::size_t>(c)] = g().Bille[static_cast<std::size_t>(c)].Picture;
    const std::uint32_t fond = g().Frame1BackColor;
    const QString rouge = Ecrire(QStringLiteral("rouge.ico"), Ico({32, 32}, Qt::red));
    const QString bleu = Ecrire(QStringLiteral("bleu.gif"), Gif({32, 32}, Qt::blue));
    dialogue.reponses = {rouge, bleu};
    {
        const auto figures = Ouvrir();
        Cliquer(*figures, figures->Vignette(kJeuPerso, 1));
        Cliquer(*figures, figures->Vignette(kJeuPerso, 5));
        Cliquer(*figures, figures->cmdUndo());
        EXPECT_FALSE(figures->isVisible());
        EXPECT_EQ(figures->result(), QDialog::Rejected);
    }
    EXPECT_EQ(sauvegardes, 0);
    EXPECT_EQ(store.Figure, "");
    EXPECT_EQ(store.Fond, "");
    EXPECT_EQ(g().Frame1BackColor, fond);
    EXPECT_EQ(TexteGrille(g()), cases);
    for (int c = 0; c < kCellules; ++c)
        EXPECT_EQ(g().Bille[static_cast<std::size_t>(c)].Picture, images[static_cast<std::size_t>(c)]);
    EXPECT_EQ(store.Perso[1], rouge.toStdString());
    EXPECT_EQ(store.Perso[5], bleu.toStdString());

    const auto figures = Ouvrir();
    EXPECT_EQ(Rendu(figures->Vignette(kJeuPerso, 1)->Picture()).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Rendu(figures->Vignette(kJeuPerso, 5)->Picture()).pixelColor(5, 5), QColor(Qt::blue));
    // The next save, whatever set it is for, writes them.
    Cliquer(*figures, figures->cmdChoix(2));
    EXPECT_EQ(Lu("Perso1"), rouge.toStdString());
    EXPECT_EQ(Lu("Perso5"), bleu.toStdString());
    EXPECT_EQ(Lu("Figure"), "2");
}

// The player's pictures on the board once set 6 is chosen, and again after a restart.
TEST_F(Choix, ImagesDuJoueurSurLePlateauEtApresRedemarrage)
{
    Donner(kPlateau);
    const QString violet = Ecrire(QStringLiteral("violet.ico"), Ico({32, 32}, Qt::magenta));
    dialogue.reponses = {violet};
    {
        const auto figures = Ouvrir();
        Cliquer(*figures, figures->Vignette(kJeuPerso, 2));
        Cliquer(*figures, figures->cmdChoix(kJeuPerso));
    }
    EXPECT_EQ(Rendu(g().Reference[2]).pixelColor(5, 5), QColor(Qt::magenta));
    for (const vz::Bille& b : g().Bille) {
        if (b.Tag == "2") {
            EXPECT_EQ(b.Picture, g().Reference[2]);
        }
    }
    EXPECT_EQ(Lu("Perso2"), violet.toStdString());
    EXPECT_EQ(g().Frame1BackColor, 0x0080FFFFu);

    // A new run reads the file.
    fenetre.reset();
    store = ModIni();
    ChargerIni(store, dossier.path().toStdString());
    ASSERT_EQ(store.Figure, "6");
    Demarrer();
    EXPECT_EQ(Rendu(g().Reference[2]).pixelColor(5, 5), QColor(Qt::magenta));
    EXPECT_TRUE(MemeRendu(g().Reference[1], Integree(kJeuPerso, 1)));
    EXPECT_EQ(g().Frame1BackColor, 0x0080FFFFu);
}

// ---- From the menu ----------------------------------------------------------------------------

// "Changer Vorikos" shows the chooser modally over the main window; "Annuler" closes it
// and leaves everything as it was.
TEST_F(Choix, DepuisLeMenuAnnuler)
{
    QAction* menu = fenetre->findChild<QAction*>(QStringLiteral("mnuChoixFig"));
    ASSERT_NE(menu, nullptr);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto* figures = qobject_cast<frmFigures*>(QApplication::activeModalWidget());
        ASSERT_NE(figures, nullptr);
        vu = true;
        EXPECT_TRUE(figures->isVisible());
        EXPECT_EQ(figures->parentWidget(), fenetre.get());
        const QPoint ecart = figures->frameGeometry().center() - fenetre->frameGeometry().center();
        EXPECT_LE(ecart.manhattanLength(), 2);
        figures->cmdUndo()->click();
    });
    menu->trigger();
    EXPECT_TRUE(vu);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(store.Figure, "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(store.CheminIni)));
}

// And "Choisir" from the menu's chooser changes the main window's own board.
TEST_F(Choix, DepuisLeMenuChoisir)
{
    QTimer::singleShot(0, [] {
        auto* figures = qobject_cast<frmFigures*>(QApplication::activeModalWidget());
        ASSERT_NE(figures, nullptr);
        figures->cmdChoix(4)->click();
    });
    fenetre->mnuChoixFig_Click();
    EXPECT_EQ(store.Figure, "4");
    EXPECT_EQ(Lu("Fond"), "32896");
    EXPECT_EQ(FondPeint(), CouleurQt(0x00008080));
    for (const vz::Bille& b : g().Bille)
        EXPECT_TRUE(MemeRendu(b.Picture, Integree(4, b.Tag[0] - '0')));
}

} // namespace
} // namespace vz::test
