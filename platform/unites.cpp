// Twips and pixels by the primary screen's logical DPI.
#include "unites.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace vz {

namespace {

constexpr double kDpiParDefaut = 96.0;

QScreen* Ecran()
{
    return QGuiApplication::primaryScreen();
}

double TwipsParPixel(double dpi)
{
    // A zero, negative, NaN or infinite DPI falls back to 96; the negated test also catches NaN.
    if (!(dpi > 0) || !std::isfinite(dpi))
        dpi = kDpiParDefaut;
    // At 96 DPI: 1440 / 96 = 15 twips per pixel.
    return kTwipsParPouce / dpi;
}

int Arrondi(double valeur)
{
    // Halves round away from zero: 7.5 gives 8, -7.5 gives -8.
    return static_cast<int>(std::lround(valeur));
}

} // namespace

double TwipsParPixelX()
{
    QScreen* ecran = Ecran();
    return TwipsParPixel(ecran ? ecran->logicalDotsPerInchX() : kDpiParDefaut);
}

double TwipsParPixelY()
{
    QScreen* ecran = Ecran();
    return TwipsParPixel(ecran ? ecran->logicalDotsPerInchY() : kDpiParDefaut);
}

// At 96 DPI, 1000 twips / 15 = 66.67, rounded to 67 pixels.
int PixelsX(double twips) { return Arrondi(twips / TwipsParPixelX()); }
int PixelsY(double twips) { return Arrondi(twips / TwipsParPixelY()); }
double TwipsX(int pixels) { return pixels * TwipsParPixelX(); }
double TwipsY(int pixels) { return pixels * TwipsParPixelY(); }

double HauteurEcranTwips()
{
    QScreen* ecran = Ecran();
    // Without a primary screen the size is 0; at 96 DPI a 1080-pixel height is 1080 × 15 = 16200
    // twips.
    return ecran ? TwipsY(ecran->geometry().height()) : 0.0;
}

double LargeurEcranTwips()
{
    QScreen* ecran = Ecran();
    return ecran ? TwipsX(ecran->geometry().width()) : 0.0;
}

} // namespace vz
