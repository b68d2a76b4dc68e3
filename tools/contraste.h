// How well a figure's silhouette stands out from a background: the WCAG 2.x contrast of its edge.
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <array>

class QSvgRenderer;

namespace vz {

// WCAG 2.x relative luminance of an sRGB colour: 0 for black, 1 for white.
double LuminanceRelative(QRgb couleur);
// WCAG 2.x contrast ratio of two relative luminances: 1 (none) to 21 (black on white).
double RapportContraste(double a, double b);

// Non-text contrast that a figure's silhouette needs (WCAG 2.x, 1.4.11).
inline constexpr double kContrasteMinimum = 3.0;

struct FondNomme {
    const char* nom;
    QRgb couleur;
};

// The palette highlight of Qt's own palette, and so Fusion's, under X and offscreen alike:
// the board's background before any choice.
inline constexpr QRgb kSurbrillanceQt = qRgb(0x30, 0x8C, 0xC6);

// Backgrounds every figure must stand out from, besides the sets' own frame colours: the
// extremes, the pure primaries a player may pick in the colour dialog, and the highlight.
inline constexpr std::array<FondNomme, 6> kFondsCommuns{{
    {"black", qRgb(0x00, 0x00, 0x00)},
    {"white", qRgb(0xFF, 0xFF, 0xFF)},
    {"highlight", kSurbrillanceQt},
    {"red", qRgb(0xFF, 0x00, 0x00)},
    {"green", qRgb(0x00, 0xFF, 0x00)},
    {"blue", qRgb(0x00, 0x00, 0xFF)},
}};

// A picture as the board paints it at a pixel ratio: rendered at its logical size times
// the ratio onto a transparent image. A null image when the renderer holds no picture.
QImage RenduFigure(QSvgRenderer& rendu, int ratio);
QImage RenduFigure(const QString& chemin, int ratio);

// The silhouette contrast of a rendered figure (RenduFigure) on a background of one colour,
// 1 to 21; 1 for a picture with nothing opaque. How it is measured: see contraste.cpp.
double ContrasteSilhouette(const QImage& figure, int ratio, QRgb fond);

} // namespace vz
