// Pictures: the real image behind the rules' opaque handle, and how pictures are loaded.
#pragma once

#include "rules/image.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <utility>

class QPainter;
class QPoint;
class QSvgRenderer;

namespace vz {

// An immutable picture with a logical size. A vector picture is rendered anew for each
// device pixel ratio it is painted at, so it stays sharp; a raster picture keeps its
// own pixels as its logical size. Renderings are cached; use from the GUI thread.
class ImageQt final : public ImageData {
public:
    explicit ImageQt(std::unique_ptr<QSvgRenderer> vecteur);
    explicit ImageQt(QImage trame);
    ~ImageQt() override;

    QSize TailleLogique() const { return taille_; }
    // The logical size drawn at a scale below 1 (a board on a small screen); at least a
    // pixel each way.
    QSize TailleLogique(double echelle) const;
    bool Vectorielle() const { return vecteur_ != nullptr; }

    // The picture for a device of the given pixel ratio, at its logical size times
    // `echelle`: drawn for the device's pixels, so a smaller picture stays sharp.
    QPixmap Pixmap(qreal dpr, double echelle = 1) const;
    // Paints the picture with its top-left corner at position, without stretching.
    void Peindre(QPainter& peintre, const QPoint& position, double echelle = 1) const;

private:
    std::unique_ptr<QSvgRenderer> vecteur_;
    QImage trame_;
    QSize taille_;
    mutable std::map<std::pair<qreal, double>, QPixmap> rendus_; // by ratio and scale
};

// The picture behind a handle, or null for an empty handle or a foreign one.
const ImageQt* VersImageQt(const Image& image);

// An SVG picture from a resource (":/pictures/...") or a file; null when unreadable.
Image ImageSvg(const QString& chemin);

// A window icon drawn from an SVG picture, offered at 16, 32 and 64 pixels a side. It is
// read and drawn only when a size is first asked for, by the same renderer as the
// pictures: no icon plugin is loaded. A null icon when the path is empty.
QIcon IconeSvg(const QString& chemin);

// A picture decoded from a file's bytes with Qt's readers (ICO, GIF, BMP, PNG, SVG, ...).
// Of an icon with several images, the 32 x 32 one (of the most colours) where there is
// one, else the largest. Pictures over kCoteMaximum pixels a side are refused before
// decoding, and decoding runs under an allocation limit; null on any failure.
Image ImageDepuisOctets(const QByteArray& octets);

// A picture from a file: a regular file of at most kOctetsMaximum bytes, read and decoded
// from memory; null when missing, unreadable, too large or not a picture.
Image ChargerImageFichier(const QString& chemin);

inline constexpr int kCoteMaximum = 2048;
// A few MB: far more than any icon or small picture needs, little to read at start-up.
inline constexpr qint64 kOctetsMaximum = 4 * 1024 * 1024;

} // namespace vz
