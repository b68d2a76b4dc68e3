// Every built-in figure stands out from every background the board may have, and stays in its cell.
#include "figures/jeux.h"
#include "platform/couleurs.h"
#include "tools/contraste.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::test {
namespace {

// A 32 x 32 picture from its SVG body.
QImage Dessin(int ratio, const char* corps)
{
    QSvgRenderer rendu(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)") +
                       corps + "</svg>");
    EXPECT_TRUE(rendu.isValid()) << corps;
    return RenduFigure(rendu, ratio);
}

double Contraste(const char* corps, QRgb fond)
{
    return std::min(ContrasteSilhouette(Dessin(1, corps), 1, fond), ContrasteSilhouette(Dessin(2, corps), 2, fond));
}

// The built-in figures of the board: the seven sets and the main window's own green one.
std::vector<QString> FiguresIntegrees()
{
    std::vector<QString> chemins;
    for (const DescriptionJeu& jeu : kDescriptionsJeux)
        for (int k = 1; k <= 5; ++k)
            chemins.push_back(QStringLiteral("%1/%2.svg").arg(QString::fromLatin1(jeu.Dossier),
                                                              QString::fromLatin1(kNomsEmplacements[static_cast<std::size_t>(k)])));
    chemins.push_back(QStringLiteral(":/pictures/grille/vert.svg"));
    return chemins;
}

// The WCAG figures the measure rests on: a wrong transfer curve or weight moves every
// contrast in the table.
TEST(ContrasteFigures, LuminanceEtRapportDeWcag)
{
    EXPECT_DOUBLE_EQ(LuminanceRelative(qRgb(0, 0, 0)), 0.0);
    EXPECT_NEAR(LuminanceRelative(qRgb(255, 255, 255)), 1.0, 1e-12);
    EXPECT_NEAR(LuminanceRelative(qRgb(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(LuminanceRelative(qRgb(0, 0, 255)), 0.0722, 1e-12);
    EXPECT_NEAR(LuminanceRelative(qRgb(128, 128, 128)), 0.2159, 1e-4);
    EXPECT_NEAR(RapportContraste(1.0, 0.0), 21.0, 1e-12);
    EXPECT_NEAR(RapportContraste(0.0, 1.0), 21.0, 1e-12);
    EXPECT_NEAR(RapportContraste(LuminanceRelative(qRgb(255, 0, 0)), 0.0), 5.252, 1e-3);
}

// The measure on small drawings whose verdict is plain to see. A dark outline alone
// vanishes on black and blue as the figures' edges did, and a light halo outside it
// brings them back; a figure one side of which melts into the background still fails,
// and the antialiased tips of a star do not make a good figure fail.
TEST(ContrasteFigures, MesureDeLaSilhouette)
{
    const char* contourSeul = R"(<circle cx="16" cy="16" r="12" fill="#ffa733" stroke="#1c1c1c" stroke-width="1.5"/>)";
    const char* sombreContourSeul = R"(<circle cx="16" cy="16" r="12" fill="#1b3290" stroke="#1c1c1c" stroke-width="1.5"/>)";
    const char* deuxTons = R"(<circle cx="16" cy="16" r="12" fill="#1b3290" stroke="#ffffff" stroke-width="4"/>
                              <circle cx="16" cy="16" r="12" fill="#1b3290" stroke="#1c1c1c" stroke-width="1.5"/>)";
    const char* unCoteClair = R"(<rect x="4" y="4" width="24" height="24" fill="#1c1c1c"/>
                                 <rect x="4" y="4" width="3.5" height="24" fill="#fafafa"/>)";
    const char* etoile = R"(<polygon points="16,2.5 19.6,12 29.8,12.5 21.8,18.9 24.5,28.8 16,23.2 7.5,28.8 10.2,18.9 2.2,12.5 12.4,12"
                             fill="#b36be3" stroke="#ffffff" stroke-width="4" stroke-linejoin="round"/>
                            <polygon points="16,2.5 19.6,12 29.8,12.5 21.8,18.9 24.5,28.8 16,23.2 7.5,28.8 10.2,18.9 2.2,12.5 12.4,12"
                             fill="#b36be3" stroke="#1c1c1c" stroke-width="1.5" stroke-linejoin="round"/>)";
    const QRgb noir = qRgb(0, 0, 0), blanc = qRgb(255, 255, 255), bleu = qRgb(0, 0, 255);

    EXPECT_GE(Contraste(contourSeul, blanc), kContrasteMinimum);
    EXPECT_LT(Contraste(sombreContourSeul, noir), kContrasteMinimum);
    EXPECT_LT(Contraste(sombreContourSeul, bleu), kContrasteMinimum);
    for (const FondNomme& fond : kFondsCommuns) {
        EXPECT_GE(Contraste(deuxTons, fond.couleur), kContrasteMinimum) << fond.nom;
        EXPECT_GE(Contraste(etoile, fond.couleur), kContrasteMinimum) << fond.nom;
    }
    EXPECT_LT(Contraste(unCoteClair, blanc), kContrasteMinimum);
    EXPECT_GE(Contraste(unCoteClair, qRgb(0x80, 0x80, 0x00)), kContrasteMinimum);
    EXPECT_DOUBLE_EQ(Contraste("", noir), 1.0);
}

// Each built-in figure, at 1x and 2x, on black, white, the highlight (Qt's and the
// running palette's), pure red, green and blue, and every set's frame colour. Any
// figure under 3:1 fails, named with its background and pixel ratio.
TEST(ContrasteFigures, ChaqueFigureSurChaqueFond)
{
    std::vector<FondNomme> fonds(kFondsCommuns.begin(), kFondsCommuns.end());
    std::vector<std::string> noms;
    for (const DescriptionJeu& jeu : kDescriptionsJeux)
        noms.push_back(std::string("frame of ") + jeu.Caption);
    for (std::size_t i = 0; i < kDescriptionsJeux.size(); ++i)
        fonds.push_back({noms[i].c_str(), CouleurQt(kDescriptionsJeux[i].Couleur).rgb()});
    fonds.push_back({"palette highlight", CouleurQt(kSystemeSurbrillance).rgb()});

    for (const QString& chemin : FiguresIntegrees()) {
        for (int ratio : {1, 2}) {
            const QImage figure = RenduFigure(chemin, ratio);
            ASSERT_FALSE(figure.isNull()) << chemin.toStdString();
            for (const FondNomme& fond : fonds) {
                EXPECT_GE(ContrasteSilhouette(figure, ratio, fond.couleur), kContrasteMinimum)
                    << chemin.toStdString() << " on " << fond.nom << " at " << ratio << "x";
            }
        }
    }
}

// The halo widens the figures: nothing may reach beyond the 32 x 32 cell, where the board
// would cut it off square.
TEST(ContrasteFigures, ChaqueFigureDansSaCase)
{
    constexpr int ratio = 4;
    constexpr int marge = 4 * ratio;
    for (const QString& chemin : FiguresIntegrees()) {
        QSvgRenderer rendu(chemin);
        ASSERT_TRUE(rendu.isValid()) << chemin.toStdString();
        ASSERT_EQ(rendu.defaultSize(), QSize(32, 32)) << chemin.toStdString();
        QImage image(QSize(32 * ratio + 2 * marge, 32 * ratio + 2 * marge), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter peintre(&image);
            rendu.render(&peintre, QRectF(marge, marge, 32 * ratio, 32 * ratio));
        }
        const QRect cellule(marge, marge, 32 * ratio, 32 * ratio);
        int dehors = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dehors += !cellule.contains(x, y) && qAlpha(image.pixel(x, y)) > 0;
        EXPECT_EQ(dehors, 0) << chemin.toStdString();
    }
}

} // namespace
} // namespace vz::test
