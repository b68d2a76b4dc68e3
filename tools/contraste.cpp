// Silhouette contrast: the figure composited on the background, its edge band, a low percentile.
#include "contraste.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vz {

namespace {

// What a viewer reads as the figure's edge is the outermost band of its silhouette, as
// deep as a two-tone edge is wide: a 1.25-pixel white halo and most of the 1.5-pixel dark
// outline inside it (logical pixels). At 1x antialiasing smears each of the two strokes
// over two pixels, and the band must still reach the one that stands out. A figure whose
// first contrasting colour lies deeper in shows shrunk inside a rim that melts into the
// background, a rim wider than any edge the figures have; a figure dark all through on a
// dark background has no silhouette at all.
constexpr double kBande = 2.5;

// The share of the boundary allowed to fall short. Where a thin stroke ends or a sharp
// point tapers, antialiasing blends the whole band with the background; a viewer does not
// read a figure by those few pixels, and the minimum would let a single one decide. A
// whole side of a figure, or one of its limbs, is several times this share, so a figure
// that loses one still fails.
constexpr double kPartToleree = 0.05;

double Lineaire(int octet)
{
    const double c = octet / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double LuminanceRelative(QRgb couleur)
{
    return 0.2126 * Lineaire(qRed(couleur)) + 0.7152 * Lineaire(qGreen(couleur)) + 0.0722 * Lineaire(qBlue(couleur));
}

double RapportContraste(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QImage RenduFigure(QSvgRenderer& rendu, int ratio)
{
    if (!rendu.isValid())
        return {};
    // The same rendering as the board's pictures: transparent, then drawn over the background.
    QImage image(rendu.defaultSize() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    rendu.render(&peintre, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

QImage RenduFigure(const QString& chemin, int ratio)
{
    QSvgRenderer rendu(chemin);
    return RenduFigure(rendu, ratio);
}

// The silhouette is what the figure covers at least half of: its pixels of alpha 50 % or
// more. Its boundary is every silhouette pixel with a side on a pixel outside it (inner
// holes included: the background shows there too) or on the edge of the picture. Each
// boundary pixel scores the best contrast, figure composited over the background, among
// the silhouette pixels around it within the edge band: the square that reaches kBande
// logical pixels from it, rounded up to whole device pixels and counting the pixel itself.
// A two-tone edge passes there when either its light halo or its dark outline stands out. The figure's contrast is a low percentile of these
// scores (kPartToleree), so nearly all the boundary must pass.
double ContrasteSilhouette(const QImage& figure, int ratio, QRgb fond)
{
    const int largeur = figure.width();
    const int hauteur = figure.height();
    QImage vue(figure.size(), QImage::Format_ARGB32_Premultiplied);
    vue.fill(fond);
    {
        QPainter peintre(&vue);
        peintre.drawImage(0, 0, figure);
    }
    const QImage source = figure.convertToFormat(QImage::Format_ARGB32);
    const QImage composee = vue.convertToFormat(QImage::Format_RGB32);

    const auto index = [largeur](int x, int y) { return static_cast<std::size_t>(y) * largeur + x; };
    std::vector<bool> dedans(static_cast<std::size_t>(largeur) * hauteur);
    std::vector<double> contraste(dedans.size());
    const double luminanceFond = LuminanceRelative(fond);
    for (int y = 0; y < hauteur; ++y) {
        for (int x = 0; x < largeur; ++x) {
            dedans[index(x, y)] = qAlpha(source.pixel(x, y)) >= 128;
            contraste[index(x, y)] = RapportContraste(LuminanceRelative(composee.pixel(x, y)), luminanceFond);
        }
    }
    const auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < largeur && y < hauteur && dedans[index(x, y)];
    };

    const int portee = static_cast<int>(std::ceil(kBande * ratio)) - 1;
    std::vector<double> bord;
    for (int y = 0; y < hauteur; ++y) {
        for (int x = 0; x < largeur; ++x) {
            if (!opaque(x, y) || (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)))
                continue;
            double meilleur = 1;
            for (int dy = -portee; dy <= portee; ++dy) {
                for (int dx = -portee; dx <= portee; ++dx) {
                    if (opaque(x + dx, y + dy))
                        meilleur = std::max(meilleur, contraste[index(x + dx, y + dy)]);
                }
            }
            bord.push_back(meilleur);
        }
    }
    if (bord.empty())
        return 1;
    const auto rang = static_cast<std::ptrdiff_t>(std::floor(kPartToleree * static_cast<double>(bord.size())));
    std::nth_element(bord.begin(), bord.begin() + rang, bord.end());
    return bord[static_cast<std::size_t>(rang)];
}

} // namespace vz
