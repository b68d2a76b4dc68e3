// Twips, the design unit (1440 to the inch), and the screen's logical pixels.
#pragma once

namespace vz {

constexpr double kTwipsParPouce = 1440.0;

// Twips per logical pixel of the primary screen: 15 at 96 DPI, 10 at 144 DPI.
double TwipsParPixelX();
double TwipsParPixelY();

// Twips to the nearest logical pixel, and back.
int PixelsX(double twips);
int PixelsY(double twips);
double TwipsX(int pixels);
double TwipsY(int pixels);

// The primary screen's height and width, in twips.
double HauteurEcranTwips();
double LargeurEcranTwips();

} // namespace vz
