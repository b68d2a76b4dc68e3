// The platform layer: units, colours, the numeric test, fonts, message boxes, pointer,
// application facts.
#include "platform/application.h"
#include "platform/couleurs.h"
#include "platform/dialogues.h"
#include "platform/nombres.h"
#include "platform/polices.h"
#include "platform/unites.h"

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vz {
namespace {

// ---- Units --------------------------------------------------------------------------

double Dpi()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// Guards against a fixed 15 twips per pixel: the conversion must follow the screen.
TEST(Unites, UnPouceFaitLeDpiDeLEcran)
{
    EXPECT_DOUBLE_EQ(TwipsParPixelX(), 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(TwipsParPixelY(), 1440.0 / Dpi());
    EXPECT_EQ(PixelsY(1440), qRound(Dpi()));
    EXPECT_EQ(PixelsX(0), 0);
}

// Rounding to the nearest pixel at the two densities the tests run at.
TEST(Unites, ArrondiAuPixelLePlusProche)
{
    struct Cas {
        double dpi, twips;
        int pixels;
    };
    const Cas cas[] = {
        {96, 7, 0}, {96, 8, 1}, {96, 15, 1}, {96, 22, 1}, {96, 23, 2}, {96, 8430, 562}, {96, -8, -1},
        {144, 4, 0}, {144, 5, 1}, {144, 15, 2}, {144, 8430, 843},
    };
    int vus = 0;
    for (const Cas& c : cas) {
        if (c.dpi != Dpi())
            continue;
        ++vus;
        EXPECT_EQ(PixelsX(c.twips), c.pixels) << c.twips << " twips at " << c.dpi << " DPI";
        EXPECT_EQ(PixelsY(c.twips), c.pixels) << c.twips << " twips at " << c.dpi << " DPI";
    }
    if (vus == 0)
        GTEST_SKIP() << "no expectations for " << Dpi() << " DPI";
    EXPECT_DOUBLE_EQ(TwipsX(PixelsX(1440)), 1440.0);
}

TEST(Unites, HauteurDEcranEnTwips)
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    EXPECT_DOUBLE_EQ(HauteurEcranTwips(), ecran->geometry().height() * 1440.0 / Dpi());
    EXPECT_DOUBLE_EQ(LargeurEcranTwips(), ecran->geometry().width() * 1440.0 / ecran->logicalDotsPerInchX());
}

// ---- Colours ------------------------------------------------------------------------

// Byte order is the classic trap: 0x00BBGGRR keeps red in the low byte.
TEST(Couleurs, OctetsBleuVertRouge)
{
    EXPECT_EQ(CouleurQt(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(CouleurQt(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(CouleurQt(0x0080C0FF), QColor(255, 192, 128));
    EXPECT_EQ(CouleurQt(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(CouleurQt(0x00000000), QColor(0, 0, 0));
}

TEST(Couleurs, CouleursSystemeDeLaPalette)
{
    const QPalette p = QGuiApplication::palette();
    EXPECT_EQ(CouleurQt(kSystemeSurbrillance), p.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(CouleurQt(kSystemeTexteSurbrillance), p.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_EQ(CouleurQt(kSystemeFaceBouton), p.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(CouleurQt(kSystemeTexteBouton), p.color(QPalette::Active, QPalette::ButtonText));
}

TEST(Couleurs, ValeursQuiNeSontPasDesCouleurs)
{
    for (std::uint32_t v : {0x01000000u, 0xFF000000u, 0xFFFFFFFFu, 0x80000019u, 0x80000100u, 0x40000000u}) {
        EXPECT_FALSE(CouleurValide(v)) << std::hex << v;
        EXPECT_FALSE(CouleurQt(v).isValid()) << std::hex << v;
    }
    EXPECT_TRUE(CouleurValide(0x80000000u));
    EXPECT_TRUE(CouleurValide(0x80000018u));
    EXPECT_TRUE(CouleurValide(0x00FFFFFFu));
}

// Fond as the settings file holds it: decimal text of the value read as signed.
TEST(Couleurs, FondLuDuTexte)
{
    struct Cas {
        const char* texte;
        std::optional<std::uint32_t> couleur;
    };
    const Cas cas[] = {
        {"255", 0x000000FFu},
        {" 255 ", 0x000000FFu},
        {"+65280", 0x0000FF00u},
        {"16777215", 0x00FFFFFFu},
        {"0", 0u},
        {"-2147483635", 0x8000000Du}, // the design's highlight, saved as signed
        {"254.5", 254u},              // halves to even
        {"255.5", 256u},
        {"16777216", std::nullopt},    // 0x01000000: no colour
        {"-1", std::nullopt},          // 0xFFFFFFFF
        {"2147483648", std::nullopt},  // beyond 32 bits
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"rouge", std::nullopt},
        {"&HFF", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CouleurDeTexte(c.texte), c.couleur) << '"' << c.texte << '"';
}

// ---- The numeric test ---------------------------------------------------------------

TEST(Nombres, TexteNumerique)
{
    struct Cas {
        const char* texte;
        std::optional<double> valeur;
    };
    const Cas cas[] = {
        {"0", 0.0},       {"6", 6.0},        {" 3 ", 3.0},      {"\t-12", -12.0}, {"+4", 4.0},
        {"2.5", 2.5},     {"2,5", 2.5},      {".5", 0.5},       {"5.", 5.0},      {"007", 7.0},
        {"", std::nullopt},  {" ", std::nullopt},   {"-", std::nullopt},  {".", std::nullopt},
        {"1.2.3", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt}, {"0x10", std::nullopt},
        {"1e5", std::nullopt},   {"six", std::nullopt}, {"3a", std::nullopt},  {"+-3", std::nullopt},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ValeurNumerique(c.texte), c.valeur) << '"' << c.texte << '"';
        EXPECT_EQ(EstNumerique(c.texte), c.valeur.has_value()) << '"' << c.texte << '"';
    }
}

// ---- Fonts --------------------------------------------------------------------------

TEST(Polices, NomsDuDessinVersLesFacesInstallees)
{
    struct Cas {
        const char* nom;
        const char* face;
    };
    const Cas cas[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Roman", "Liberation Serif"},
        {"Script", "Dancing Script"},
        {"Lucida Handwriting", "Dancing Script"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(FamillePolice(c.nom), QString::fromLatin1(c.face)) << c.nom;
        // And the face is really used, not substituted by the font matcher.
        EXPECT_EQ(QFontInfo(Police(c.nom, 12)).family(), QString::fromLatin1(c.face)) << c.nom;
    }
}

TEST(Polices, TailleEnPointsEtStyle)
{
    const QFont f = Police("Roman", 15.75, false, true);
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 15.75);
    EXPECT_TRUE(f.italic());
    EXPECT_FALSE(f.bold());
    const QFont g = Police("MS Sans Serif", 8.25, true);
    EXPECT_DOUBLE_EQ(g.pointSizeF(), 8.25);
    EXPECT_TRUE(g.bold());
    EXPECT_FALSE(g.italic());
}

// A face nobody installed still gives a font that draws.
TEST(Polices, FaceAbsenteRemplacee)
{
    const QString face = FamillePolice("Police Inexistante 4711");
    EXPECT_FALSE(face.isEmpty());
    EXPECT_EQ(FamillePolice("Police Inexistante 4711"), face);
}

// ---- Message boxes, events, pointer -------------------------------------------------

struct BoiteVue {
    QString titre, texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons;
    Qt::TextFormat format = Qt::AutoText;
    bool modale = false;
};

// Shows the box for real, reads it from inside its own event loop, and closes it.
BoiteVue Montrer(const QString& texte, IconeMessage icone, const QString& titre)
{
    BoiteVue vue;
    QTimer::singleShot(0, [&vue] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite)
            return;
        vue = {boite->windowTitle(), boite->text(), boite->icon(), boite->standardButtons(), boite->textFormat(),
               boite->isModal()};
        boite->accept();
    });
    BoiteMessage(nullptr, texte, icone, titre);
    return vue;
}

TEST(Messages, BoiteModaleAvecIconeTitreEtOK)
{
    const BoiteVue info = Montrer(QStringLiteral("Plus que 3 !!\r\rBonus 70 points"), IconeMessage::Information,
                                  QStringLiteral("Bonus"));
    EXPECT_TRUE(info.modale);
    EXPECT_EQ(info.titre, QStringLiteral("Bonus"));
    EXPECT_EQ(info.icone, QMessageBox::Information);
    EXPECT_EQ(info.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Carriage returns alone break lines: a first line, a blank one, a third.
    EXPECT_EQ(info.texte, QStringLiteral("Plus que 3 !!\n\nBonus 70 points"));

    const BoiteVue attention = Montrer(QStringLiteral("a\r\nb"), IconeMessage::Exclamation, QStringLiteral("T"));
    EXPECT_EQ(attention.icone, QMessageBox::Warning);
    EXPECT_EQ(attention.texte, QStringLiteral("a\nb"));
}

// A path in a message is shown as written, never read as markup.
TEST(Messages, TexteSansBalises)
{
    const BoiteVue vue = Montrer(QStringLiteral("<b>C:\\a&b</b>"), IconeMessage::Information, QStringLiteral("T"));
    EXPECT_EQ(vue.format, Qt::PlainText);
    EXPECT_EQ(vue.texte, QStringLiteral("<b>C:\\a&b</b>"));
}

TEST(Evenements, LesEvenementsEnAttenteSontTraites)
{
    bool traite = false;
    QMetaObject::invokeMethod(qApp, [&traite] { traite = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(traite);
    TraiterEvenementsEnAttente();
    EXPECT_TRUE(traite);
}

// Two hourglasses and one restore must leave the normal pointer, not a stuck hourglass.
TEST(Pointeur, SablierPuisNormal)
{
    PointeurSablier();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    PointeurSablier();
    PointeurNormal();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    PointeurNormal(); // harmless without an hourglass
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- Application facts --------------------------------------------------------------

TEST(Application, TitreEtVersion)
{
    EXPECT_STREQ(kTitreApplication, "Voriko Zentap");
    const std::string version = std::to_string(kVersionMajeure) + "." + std::to_string(kVersionMineure) + "." +
                                std::to_string(kVersionRevision);
    EXPECT_EQ(version, "1.2.6");
    EXPECT_EQ(version, VZ_VERSION_PROJET); // the build's version says the same
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Voriko Zentap"));
}

// The style's overflow arrow of toolbars and menu bars, looked up only when drawn, is
// Fusion's own arrow once it is.
TEST(Application, FlecheDeDebordementDuStyle)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    for (QStyle::StandardPixmap quelle :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon fleche = QApplication::style()->standardIcon(quelle);
        ASSERT_FALSE(fleche.isNull()) << quelle;
        const QImage dessinee = fleche.pixmap(QSize(16, 16)).toImage();
        const QImage propre = fusion->standardIcon(quelle).pixmap(QSize(16, 16)).toImage();
        EXPECT_FALSE(dessinee.isNull()) << quelle;
        EXPECT_EQ(dessinee.convertToFormat(QImage::Format_ARGB32), propre.convertToFormat(QImage::Format_ARGB32));
        EXPECT_FALSE(fleche.availableSizes().isEmpty()) << quelle;
    }
}

// The test program's folder, a build tree, can be written: it is the program's folder.
// X11 first, Wayland where no X server answers, and only while the application object is
// made: a player's own choice stands, and the programs the game starts (the browser)
// inherit nothing of it.
TEST(Application, PlateformeX11PuisWayland)
{
    const QByteArray avant = qgetenv("QT_QPA_PLATFORM");
    const bool avait = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");

    qunsetenv("QT_QPA_PLATFORM");
    {
        ChoixPlateforme choix;
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));
        choix.Oublier();
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    }
    qputenv("QT_QPA_PLATFORM", "");
    {
        ChoixPlateforme choix; // set but empty: Qt would take its default
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb;wayland"));
        choix.Oublier();
    }
    for (const char* joueur : {"wayland", "xcb", "offscreen"}) {
        qputenv("QT_QPA_PLATFORM", joueur);
        ChoixPlateforme choix;
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(joueur));
        choix.Oublier();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(joueur)) << "the player's choice is kept";
    }

    if (avait)
        qputenv("QT_QPA_PLATFORM", avant);
    else
        qunsetenv("QT_QPA_PLATFORM");
}

TEST(Application, DossierDuProgrammeModifiable)
{
    EXPECT_EQ(DossierProgramme(), QCoreApplication::applicationDirPath().toStdString());
}

} // namespace
} // namespace vz
