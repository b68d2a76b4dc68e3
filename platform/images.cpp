// Pictures: SVG rendered per pixel ratio, raster pictures from bounded bytes.
#include "images.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// Qt's own ceiling for one decoded picture, in MiB; the side limit is the real bound.
constexpr int kAllocationMaximumMio = 64;

std::unique_ptr<QSvgRenderer> Vecteur(std::unique_ptr<QSvgRenderer> rendu)
{
    if (!rendu->isValid() || rendu->defaultSize().isEmpty())
        return nullptr;
    const QSize taille = rendu->defaultSize();
    if (taille.width() > kCoteMaximum || taille.height() > kCoteMaximum)
        return nullptr;
    return rendu;
}

// An icon file's header: reserved 0, type 1, then the number of images.
bool EstIcone(const QByteArray& octets)
{
    return octets.size() >= 6 && octets[0] == 0 && octets[1] == 0 && octets[2] == 1 && octets[3] == 0;
}

// Colour depth an icon's directory gives for image `indice`: its bit count, or from its
// number of colours when the bit count is left at 0 (0 colours meaning 256 or more).
int ProfondeurIcone(const QByteArray& octets, int indice)
{
    const qsizetype entree = 6 + qsizetype{16} * indice;
    if (entree + 16 > octets.size())
        return 0;
    auto octet = [&octets](qsizetype i) { return static_cast<unsigned char>(octets[i]); };
    const int bits = octet(entree + 6) | octet(entree + 7) << 8;
    if (bits != 0)
        return bits;
    const int couleurs = octet(entree + 2);
    if (couleurs == 0)
        return 8;
    int profondeur = 1;
    while ((1 << profondeur) < couleurs)
        ++profondeur;
    return profondeur;
}

// Which image of an icon holding several (sizes and depths of one figure) is shown: the
// 32 x 32 one, of the most colours, where there is one; otherwise the largest. Only the
// directory and image headers are read; nothing is decoded.
int ImageIconeChoisie(QImageReader& lecteur, const QByteArray& octets)
{
    // An icon file's count is 16 bits; more than a few dozen images is no real icon.
    const int nombre = std::min(lecteur.imageCount(), 64);
    int choisie = 0;
    QSize tailleChoisie;
    int profondeurChoisie = -1;
    bool choisieTrenteDeux = false;
    for (int i = 0; i < nombre; ++i) {
        if (!lecteur.jumpToImage(i))
            break;
        const QSize taille = lecteur.size();
        if (!taille.isValid())
            continue;
        const int profondeur = ProfondeurIcone(octets, i);
        const bool estTrenteDeux = taille == QSize(32, 32);
        const qint64 aire = qint64{taille.width()} * taille.height();
        const qint64 aireChoisie = qint64{tailleChoisie.width()} * tailleChoisie.height();
        bool meilleure = false;
        if (estTrenteDeux != choisieTrenteDeux)
            meilleure = estTrenteDeux;
        else if (!estTrenteDeux && aire != aireChoisie)
            meilleure = aire > aireChoisie;
        else
            meilleure = profondeur > profondeurChoisie;
        if (profondeurChoisie < 0 || meilleure) {
            choisie = i;
            tailleChoisie = taille;
            profondeurChoisie = profondeur;
            choisieTrenteDeux = estTrenteDeux;
        }
    }
    return choisie;
}

} // namespace

ImageQt::ImageQt(std::unique_ptr<QSvgRenderer> vecteur)
    : vecteur_(std::move(vecteur)), taille_(vecteur_->defaultSize())
{
}

ImageQt::ImageQt(QImage trame) : trame_(std::move(trame)), taille_(trame_.size()) {}

ImageQt::~ImageQt() = default;

QSize ImageQt::TailleLogique(double echelle) const
{
    if (!(echelle > 0) || echelle >= 1)
        return taille_;
    return QSize(std::max(1, static_cast<int>(std::lround(taille_.width() * echelle))),
                 std::max(1, static_cast<int>(std::lround(taille_.height() * echelle))));
}

QPixmap ImageQt::Pixmap(qreal dpr, double echelle) const
{
    if (!(dpr > 0) || !std::isfinite(dpr))
        dpr = 1;
    const QSize taille = TailleLogique(echelle);
    const double reduite = taille == taille_ ? 1.0 : echelle;
    auto it = rendus_.find({dpr, reduite});
    if (it != rendus_.end())
        return it->second;

    const QSize pixels(static_cast<int>(std::ceil(taille.width() * dpr)),
                       static_cast<int>(std::ceil(taille.height() * dpr)));
    QImage rendu;
    if (vecteur_) {
        rendu = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        rendu.fill(Qt::transparent);
        QPainter peintre(&rendu);
        vecteur_->render(&peintre, QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else if (pixels == trame_.size()) {
        rendu = trame_;
    } else {
        // Whole ratios keep a small picture's pixels square; others need smoothing.
        const bool entier = reduite == 1.0 && dpr == std::floor(dpr);
        rendu = trame_.scaled(pixels, Qt::IgnoreAspectRatio,
                              entier ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(rendu);
    pixmap.setDevicePixelRatio(dpr);
    return rendus_.emplace(std::make_pair(dpr, reduite), pixmap).first->second;
}

void ImageQt::Peindre(QPainter& peintre, const QPoint& position, double echelle) const
{
    const qreal dpr = peintre.device() ? peintre.device()->devicePixelRatioF() : 1.0;
    peintre.drawPixmap(position, Pixmap(dpr, echelle));
}

const ImageQt* VersImageQt(const Image& image)
{
    return dynamic_cast<const ImageQt*>(image.get());
}

Image ImageSvg(const QString& chemin)
{
    auto vecteur = Vecteur(std::make_unique<QSvgRenderer>(chemin));
    if (!vecteur)
        return nullptr;
    return std::make_shared<const ImageQt>(std::move(vecteur));
}

namespace {

// Draws an SVG icon at the sizes asked for, once each. The file is read at the first
// request: a window icon that nobody shows (no window manager, no task bar) costs nothing.
class MoteurIconeSvg final : public QIconEngine {
public:
    explicit MoteurIconeSvg(QString chemin) : chemin_(std::move(chemin)) {}

    QIconEngine* clone() const override { return new MoteurIconeSvg(chemin_); }
    QString key() const override { return QStringLiteral("vz_svg"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
    }

    QSize actualSize(const QSize& taille, QIcon::Mode, QIcon::State) override
    {
        QSvgRenderer* rendu = Rendu();
        if (!rendu)
            return {};
        return rendu->defaultSize().scaled(taille, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        const QSize reelle = actualSize(taille, mode, etat);
        if (reelle.isEmpty())
            return {};
        const QString cle = QStringLiteral("%1x%2").arg(reelle.width()).arg(reelle.height());
        auto it = rendus_.find(cle);
        if (it == rendus_.end()) {
            QImage image(reelle, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter peintre(&image);
            Rendu()->render(&peintre, QRectF(QPointF(0, 0), QSizeF(reelle)));
            peintre.end();
            it = rendus_.emplace(cle, QPixmap::fromImage(std::move(image))).first;
        }
        if (mode == QIcon::Normal || !QApplication::style())
            return it->second;
        // A disabled or selected icon looks as the style draws any other.
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, it->second, &option);
    }

    void paint(QPainter* peintre, const QRect& zone, QIcon::Mode mode, QIcon::State etat) override
    {
        const qreal dpr = peintre->device() ? peintre->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap(zone.size() * dpr, mode, etat);
        image.setDevicePixelRatio(dpr);
        peintre->drawPixmap(zone, image);
    }

private:
    QSvgRenderer* Rendu()
    {
        if (!lu_) {
            lu_ = true;
            rendu_ = Vecteur(std::make_unique<QSvgRenderer>(chemin_));
        }
        return rendu_.get();
    }

    QString chemin_;
    bool lu_ = false;
    std::unique_ptr<QSvgRenderer> rendu_;
    std::map<QString, QPixmap> rendus_;
};

} // namespace

QIcon IconeSvg(const QString& chemin)
{
    if (chemin.isEmpty())
        return {};
    return QIcon(new MoteurIconeSvg(chemin));
}

Image ImageDepuisOctets(const QByteArray& octets)
{
    if (octets.isEmpty() || octets.size() > kOctetsMaximum)
        return nullptr;
    QBuffer tampon;
    tampon.setData(octets);
    if (!tampon.open(QIODevice::ReadOnly))
        return nullptr;
    QImageReader lecteur(&tampon);
    const QByteArray format = lecteur.format();
    if (format == "svg" || format == "svgz") {
        auto vecteur = Vecteur(std::make_unique<QSvgRenderer>(octets));
        if (!vecteur)
            return nullptr;
        return std::make_shared<const ImageQt>(std::move(vecteur));
    }
    if (EstIcone(octets) && lecteur.imageCount() > 1 && !lecteur.jumpToImage(ImageIconeChoisie(lecteur, octets)))
        return nullptr;
    // The header's claim is checked before anything is decoded: a few bytes can
    // announce a picture of gigabytes.
    const QSize annoncee = lecteur.size();
    if (!annoncee.isValid() || annoncee.isEmpty() || annoncee.width() > kCoteMaximum ||
        annoncee.height() > kCoteMaximum)
        return nullptr;
    QImageReader::setAllocationLimit(kAllocationMaximumMio);
    QImage trame;
    if (!lecteur.read(&trame) || trame.isNull() || trame.width() > kCoteMaximum ||
        trame.height() > kCoteMaximum)
        return nullptr;
    return std::make_shared<const ImageQt>(
        trame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Image ChargerImageFichier(const QString& chemin)
{
    // Only a regular file is even opened: opening a device can act on it (some rewind
    // or arm a timer on open and close). The open itself does not block, and the check
    // is made again on the open file: a FIFO or a device would stall the reader or never
    // end, and a name can change between a check and an open.
    const QByteArray nom = QFile::encodeName(chemin);
    if (nom.isEmpty())
        return nullptr;
    struct stat avant {};
    if (::stat(nom.constData(), &avant) != 0 || !S_ISREG(avant.st_mode) || avant.st_size > kOctetsMaximum)
        return nullptr;
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    QByteArray octets;
    struct stat etat {};
    if (::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size > 0 &&
        etat.st_size <= kOctetsMaximum) {
        octets.resize(static_cast<qsizetype>(etat.st_size));
        qsizetype lus = 0;
        while (lus < octets.size()) {
            const ssize_t n = ::read(fd, octets.data() + lus, static_cast<size_t>(octets.size() - lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            lus += n;
        }
        octets.resize(lus); // a file that shrank meanwhile decodes as what was read
    }
    ::close(fd);
    return ImageDepuisOctets(octets);
}

} // namespace vz
