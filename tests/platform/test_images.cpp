// Pictures: SVG sharp at every pixel ratio, raster pictures from bounded bytes and files.
#include "platform/images.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vz {
namespace {

QByteArray Encoder(const QImage& image, const char* format)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&tampon, format)) << format;
    return octets;
}

QImage Damier(QSize taille)
{
    QImage image(taille, QImage::Format_ARGB32);
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width(); ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::red) : QColor(Qt::blue));
    return image;
}

TEST(Images, SvgDesRessourcesALaTailleLogique)
{
    const Image image = ImageSvg(QStringLiteral(":/pictures/set0/rouge.svg"));
    const ImageQt* qt = VersImageQt(image);
    ASSERT_NE(qt, nullptr);
    EXPECT_TRUE(qt->Vectorielle());
    EXPECT_EQ(qt->TailleLogique(), QSize(32, 32));
}

// Sharp at every scale: a ratio of 2 renders 64 x 64 device pixels, not 32 stretched.
TEST(Images, SvgRenduParRapportDePixels)
{
    const Image image = ImageSvg(QStringLiteral(":/pictures/set0/bleu.svg"));
    const ImageQt* qt = VersImageQt(image);
    ASSERT_NE(qt, nullptr);
    struct Cas {
        qreal dpr;
        QSize pixels;
    };
    for (const Cas& c : {Cas{1, {32, 32}}, Cas{2, {64, 64}}, Cas{1.5, {48, 48}}}) {
        const QPixmap p = qt->Pixmap(c.dpr);
        EXPECT_EQ(p.size(), c.pixels) << c.dpr;
        EXPECT_EQ(p.devicePixelRatio(), c.dpr);
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(32, 32));
    }
    // Rendered once per ratio, then taken from the cache.
    EXPECT_EQ(qt->Pixmap(2).cacheKey(), qt->Pixmap(2).cacheKey());
}

// The window icon: the sizes a window manager is offered, each drawn at that size and
// not blank; an empty path or a missing file gives nothing to draw, and no crash.
TEST(Images, IconeSvgAuxTaillesOffertes)
{
    QIcon icone = IconeSvg(QStringLiteral(":/pictures/icone.svg"));
    ASSERT_FALSE(icone.isNull());
    const QList<QSize> tailles = icone.availableSizes();
    EXPECT_EQ(tailles, (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
    for (const QSize& taille : tailles) {
        const QImage image = icone.pixmap(taille).toImage();
        EXPECT_EQ(image.size(), taille);
        int opaques = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaques += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaques, taille.width() * taille.height() / 4) << taille.width();
    }
    EXPECT_EQ(icone.pixmap(QSize(32, 32)).cacheKey(), icone.pixmap(QSize(32, 32)).cacheKey());
    EXPECT_FALSE(icone.pixmap(QSize(32, 32), QIcon::Disabled).isNull());

    EXPECT_TRUE(IconeSvg(QString()).isNull());
    EXPECT_TRUE(IconeSvg(QStringLiteral("/nonexistent/icone.svg")).pixmap(QSize(32, 32)).isNull());
}

// Painting puts the picture at its place, at its own size, with no stretching.
TEST(Images, PeindreSansEtirer)
{
    const Image image = ImageDepuisOctets(Encoder(Damier({4, 3}), "PNG"));
    const ImageQt* qt = VersImageQt(image);
    ASSERT_NE(qt, nullptr);
    QImage toile(10, 10, QImage::Format_ARGB32);
    toile.fill(Qt::white);
    {
        QPainter peintre(&toile);
        qt->Peindre(peintre, QPoint(5, 6));
    }
    EXPECT_EQ(toile.pixelColor(5, 6), QColor(Qt::blue));
    EXPECT_EQ(toile.pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(toile.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(toile.pixelColor(9, 8), QColor(Qt::white)); // 4 wide: ends at 8
    EXPECT_EQ(toile.pixelColor(5, 9), QColor(Qt::white)); // 3 high: ends at 8
    EXPECT_EQ(toile.pixelColor(4, 6), QColor(Qt::white));
}

TEST(Images, SvgManquantOuInvalide)
{
    EXPECT_EQ(ImageSvg(QStringLiteral(":/pictures/absente.svg")), nullptr);
    EXPECT_EQ(ImageDepuisOctets(QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"")), nullptr);
}

// Custom pictures come as icons, GIFs and bitmaps; each keeps its own size.
TEST(Images, TramesDesFormatsDuJoueur)
{
    for (const char* format : {"BMP", "GIF", "ICO", "PNG"}) {
        if (!QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
            continue;
        const Image image = ImageDepuisOctets(Encoder(Damier({20, 10}), format));
        const ImageQt* qt = VersImageQt(image);
        ASSERT_NE(qt, nullptr) << format;
        EXPECT_FALSE(qt->Vectorielle());
        EXPECT_EQ(qt->TailleLogique(), QSize(20, 10)) << format;
        const QPixmap double_ = qt->Pixmap(2);
        EXPECT_EQ(double_.size(), QSize(40, 20)) << format;
        EXPECT_EQ(double_.deviceIndependentSize().toSize(), QSize(20, 10)) << format;
    }
}

TEST(Images, SvgDepuisOctetsResteVectoriel)
{
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"16\" viewBox=\"0 0 24 16\">"
        "<rect width=\"24\" height=\"16\" fill=\"red\"/></svg>";
    const Image image = ImageDepuisOctets(svg);
    const ImageQt* qt = VersImageQt(image);
    ASSERT_NE(qt, nullptr);
    EXPECT_TRUE(qt->Vectorielle());
    EXPECT_EQ(qt->TailleLogique(), QSize(24, 16));
}

// A few bytes can claim a huge picture; the claim is refused before any decoding.
TEST(Images, EnTeteGeantRefuse)
{
    QByteArray bmp = Encoder(Damier({2, 2}), "BMP");
    ASSERT_GE(bmp.size(), 26);
    auto ecrire32 = [&bmp](int position, qint32 valeur) {
        for (int i = 0; i < 4; ++i)
            bmp[position + i] = static_cast<char>((valeur >> (8 * i)) & 0xFF);
    };
    ecrire32(18, 5000); // width
    ecrire32(22, 5000); // height
    EXPECT_EQ(ImageDepuisOctets(bmp), nullptr);

    ecrire32(18, kCoteMaximum + 1);
    ecrire32(22, 1);
    EXPECT_EQ(ImageDepuisOctets(bmp), nullptr);
}

TEST(Images, OctetsQuiNeSontPasUneImage)
{
    EXPECT_EQ(ImageDepuisOctets(QByteArray()), nullptr);
    EXPECT_EQ(ImageDepuisOctets(QByteArrayLiteral("Cumul=12\r\nNparties=1\r\n")), nullptr);
    QByteArray tronque = Encoder(Damier({16, 16}), "PNG");
    tronque.truncate(tronque.size() / 2);
    EXPECT_EQ(ImageDepuisOctets(tronque), nullptr);
}

class Fichiers : public ::testing::Test {
protected:
    QString Chemin(const QString& nom) const { return dossier_.filePath(nom); }
    QString Ecrire(const QString& nom, const QByteArray& octets) const
    {
        QFile f(Chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return f.fileName();
    }
    QTemporaryDir dossier_;
};

TEST_F(Fichiers, FichierOrdinaireLu)
{
    const QString ico = Ecrire(QStringLiteral("perso.ico"), Encoder(Damier({32, 32}), "BMP"));
    const Image image = ChargerImageFichier(ico);
    const ImageQt* qt = VersImageQt(image);
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->TailleLogique(), QSize(32, 32));

    // Through a link the file is still a regular file.
    ASSERT_EQ(::symlink(QFile::encodeName(ico).constData(), QFile::encodeName(Chemin("lien.ico")).constData()), 0);
    EXPECT_NE(ChargerImageFichier(Chemin(QStringLiteral("lien.ico"))), nullptr);
}

// Each of these must fail quietly, and none may block.
TEST_F(Fichiers, CeQuiNEstPasUnFichierLisible)
{
    EXPECT_EQ(ChargerImageFichier(Chemin(QStringLiteral("absent.gif"))), nullptr);
    EXPECT_EQ(ChargerImageFichier(QString()), nullptr);
    EXPECT_EQ(ChargerImageFichier(dossier_.path()), nullptr); // a folder

    const QByteArray fifo = QFile::encodeName(Chemin(QStringLiteral("tube.bmp")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_EQ(ChargerImageFichier(QFile::decodeName(fifo)), nullptr); // would block a reader

    EXPECT_EQ(ChargerImageFichier(Ecrire(QStringLiteral("vide.bmp"), QByteArray())), nullptr);

    // Larger than any picture the game would show: refused without being read.
    const QString gros = Ecrire(QStringLiteral("gros.bmp"), Encoder(Damier({4, 4}), "BMP"));
    ASSERT_TRUE(QFile::resize(gros, kOctetsMaximum + 1));
    EXPECT_EQ(ChargerImageFichier(gros), nullptr);

    if (::geteuid() != 0) { // root reads through any permission
        const QString ferme = Ecrire(QStringLiteral("ferme.bmp"), Encoder(Damier({4, 4}), "BMP"));
        QFile::setPermissions(ferme, QFileDevice::Permissions());
        EXPECT_EQ(ChargerImageFichier(ferme), nullptr);
    }
}

} // namespace
} // namespace vz
