// Fuzz target: the loader of the player's pictures on arbitrary bytes, then drawn as the board draws a cell.
//
// Input: the bytes of a picture file. ImageDepuisOctets is what ChargerImageFichier hands
// the bytes of a regular file to; a picture it accepts must respect the size limit and
// draw at the pixel ratios a screen has.
#include "cible.h"

#include "platform/images.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Pictures are drawn into pixmaps, which need the application object. It lives until
    // the process ends: destroying it among the static objects at exit crashes Qt. Its
    // arguments are its own, so that it never reads libFuzzer's options.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "fuzz_image";
    static char* argv[] = {nom, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets = QByteArray::fromRawData(reinterpret_cast<const char*>(donnees),
                                                      static_cast<qsizetype>(taille));
    const vz::Image image = vz::ImageDepuisOctets(octets);
    if (!image)
        return 0;
    const vz::ImageQt* qt = vz::VersImageQt(image);
    VZ_VERIFIER(qt != nullptr);
    const QSize taille_ = qt->TailleLogique();
    VZ_VERIFIER(!taille_.isEmpty());
    VZ_VERIFIER(taille_.width() <= vz::kCoteMaximum && taille_.height() <= vz::kCoteMaximum);

    // Big pictures are drawn at 1x only: the run is about decoding, not about scaling.
    const bool petite = taille_.width() <= 256 && taille_.height() <= 256;
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        if (dpr != 1.0 && !petite)
            break;
        const QPixmap pixmap = qt->Pixmap(dpr);
        VZ_VERIFIER(!pixmap.isNull());
    }
    QImage cellule(64, 64, QImage::Format_ARGB32_Premultiplied);
    cellule.fill(Qt::transparent);
    QPainter peintre(&cellule);
    qt->Peindre(peintre, QPoint(16, 16));
    return 0;
}
