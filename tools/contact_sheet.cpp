// Renders every built-in picture on its set's frame colour into a PNG contact sheet, at 1x and 2x,
// and prints each figure's lowest silhouette contrast on every background it may meet.
#include "tools/contraste.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vz;

struct SetRow {
    QString caption;
    QRgb frame; // already turned from 0x00BBGGRR into RGB
    QString folder;
};

// The frame colours of the chooser, as the player sees them.
const std::array<SetRow, 7> kSets{{
    {QStringLiteral("Winnie"), qRgb(0xFF, 0xC0, 0xFF), QStringLiteral("set0")},
    {QStringLiteral("Standard"), qRgb(0xC0, 0xC0, 0xFF), QStringLiteral("set1")},
    {QStringLiteral("Snoopy"), qRgb(0x80, 0x80, 0xFF), QStringLiteral("set2")},
    {QStringLiteral("Tintin"), qRgb(0xC0, 0xFF, 0xC0), QStringLiteral("set3")},
    {QStringLiteral("Disney"), qRgb(0x80, 0x80, 0x00), QStringLiteral("set4")},
    {QStringLiteral("Simpson"), qRgb(0xFF, 0xC0, 0xFF), QStringLiteral("set5")},
    {QString::fromUtf8("Personnalisés"), qRgb(0xFF, 0xFF, 0x80), QStringLiteral("set6")},
}};

const std::array<const char *, 5> kSlots{"rouge", "vert", "bleu", "orange", "violet"};

// The board's background when no set has been chosen: the usual highlight blue.
const QRgb kHighlight = kSurbrillanceQt;
const QRgb kSheet = qRgb(0xF0, 0xF0, 0xF0);

constexpr int kMargin = 12;
constexpr int kCaptionWidth = 120;
constexpr int kCell = 40;          // one figure's place in a strip
constexpr int kStripPad = 6;
constexpr int kStripWidth = 5 * kCell + 2 * kStripPad;
constexpr int kStripGap = 12;
constexpr int kRowHeight = kCell + 2 * kStripPad + 8;
constexpr int kStrips = 4;
constexpr int kWidth = 2 * kMargin + kCaptionWidth + kStrips * kStripWidth + (kStrips - 1) * kStripGap;

bool drawSvg(QPainter &painter, const QString &path, const QRectF &target)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    renderer.render(&painter, target);
    return true;
}

// The same picture as the colour-blind check sees it: luminance only.
QImage greyscale(const QImage &source)
{
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    grey.setDevicePixelRatio(source.devicePixelRatio());
    return grey;
}

// Draws the five pictures on a strip of the given colour, optionally in greyscale.
bool drawStrip(QPainter &painter, qreal dpr, int left, int top, QRgb background,
               const QStringList &paths, bool grey)
{
    const QRect strip(left, top, kStripWidth, kCell + 2 * kStripPad);
    QImage image(strip.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    bool ok = true;
    {
        QPainter inner(&image);
        for (int i = 0; i < paths.size(); ++i) {
            const QRectF target(kStripPad + i * kCell + (kCell - 32) / 2, kStripPad + (kCell - 32) / 2, 32, 32);
            ok = drawSvg(inner, paths[i], target) && ok;
        }
    }
    painter.drawImage(strip.topLeft(), grey ? greyscale(image) : image);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    return ok;
}

QStringList setPaths(const QString &folder)
{
    QStringList paths;
    for (const char *slot : kSlots)
        paths << QStringLiteral(":/pictures/%1/%2.svg").arg(folder, QLatin1String(slot));
    return paths;
}

bool render(qreal dpr, const QString &file)
{
    const int iconRow = 64 + 2 * kStripPad + 24;
    const int height = kMargin + 24 + 8 * kRowHeight + iconRow + kMargin;
    QImage sheet(QSize(kWidth, height) * dpr, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(kSheet);

    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);

    const int stripsLeft = kMargin + kCaptionWidth;
    const std::array<const char *, kStrips> headings{"fond du cadre", "fond de la grille", "sur noir", "en gris"};
    for (int s = 0; s < kStrips; ++s)
        painter.drawText(QRect(stripsLeft + s * (kStripWidth + kStripGap), kMargin, kStripWidth, 20),
                         Qt::AlignCenter, QString::fromLatin1(headings[static_cast<std::size_t>(s)]));

    bool ok = true;
    int top = kMargin + 24;
    auto row = [&](const QString &caption, QRgb frame, const QStringList &paths) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, top, kCaptionWidth - 8, kCell + 2 * kStripPad),
                         Qt::AlignLeft | Qt::AlignVCenter, caption);
        ok = drawStrip(painter, dpr, stripsLeft, top, frame, paths, false) && ok;
        ok = drawStrip(painter, dpr, stripsLeft + kStripWidth + kStripGap, top, kHighlight, paths, false) && ok;
        ok = drawStrip(painter, dpr, stripsLeft + 2 * (kStripWidth + kStripGap), top, qRgb(0, 0, 0), paths, false) && ok;
        ok = drawStrip(painter, dpr, stripsLeft + 3 * (kStripWidth + kStripGap), top, frame, paths, true) && ok;
        top += kRowHeight;
    };
    for (std::size_t i = 0; i < kSets.size(); ++i)
        row(QStringLiteral("%1  %2").arg(i).arg(kSets[i].caption), kSets[i].frame, setPaths(kSets[i].folder));

    // At start without settings the board shows set 0 with the window's own Vert, on highlight blue.
    QStringList own = setPaths(QStringLiteral("set0"));
    own[1] = QStringLiteral(":/pictures/grille/vert.svg");
    row(QStringLiteral("Fenêtre"), kSets[0].frame, own);

    // Icon at the sizes a desktop asks for, and the close button's cross at its own size.
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, top, kCaptionWidth - 8, 64 + 2 * kStripPad), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Icône, fermer"));
    int left = stripsLeft;
    for (int size : {16, 32, 64}) {
        for (QRgb background : {kSheet, kHighlight, qRgb(0x20, 0x20, 0x20)}) {
            const QRect box(left, top, size + 2 * kStripPad, 64 + 2 * kStripPad);
            painter.fillRect(box, background);
            ok = drawSvg(painter, QStringLiteral(":/pictures/icone.svg"),
                         QRectF(left + kStripPad, top + kStripPad + (64 - size) / 2, size, size)) && ok;
            left += box.width() + 4;
        }
        left += 12;
    }
    ok = drawSvg(painter, QStringLiteral(":/pictures/fermer.svg"), QRectF(left + kStripPad, top + kStripPad + 24, 16, 16)) && ok;
    painter.end();

    if (!sheet.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return ok;
}

// The figures of the board, by set, then the window's own green one.
std::vector<QString> figures()
{
    std::vector<QString> liste;
    for (const SetRow &set : kSets)
        for (const QString &path : setPaths(set.folder))
            liste.push_back(path);
    liste.push_back(QStringLiteral(":/pictures/grille/vert.svg"));
    return liste;
}

// One line per figure, one column per background: the lower of its contrasts at 1x and 2x.
void printContrasts()
{
    struct Column {
        std::string name;
        QRgb colour;
    };
    std::vector<Column> backgrounds;
    for (const FondNomme &f : kFondsCommuns)
        backgrounds.push_back({f.nom, f.couleur});
    for (const SetRow &set : kSets) {
        const bool seen = std::any_of(backgrounds.begin(), backgrounds.end(),
                                      [&set](const Column &c) { return c.colour == set.frame; });
        if (!seen)
            backgrounds.push_back({QColor(set.frame).name().toUpper().toStdString(), set.frame});
    }

    std::printf("Lowest silhouette contrast at 1x and 2x (WCAG 2.x; %.1f:1 needed, * below):\n", kContrasteMinimum);
    std::printf("%-14s", "figure");
    for (const Column &background : backgrounds)
        std::printf(" %9s", background.name.c_str());
    std::printf("\n");
    double lowest = 21;
    for (const QString &path : figures()) {
        const QImage one = RenduFigure(path, 1);
        const QImage two = RenduFigure(path, 2);
        std::printf("%-14s", qPrintable(path.mid(11).chopped(4)));
        for (const Column &background : backgrounds) {
            const double contrast = std::min(ContrasteSilhouette(one, 1, background.colour),
                                             ContrasteSilhouette(two, 2, background.colour));
            lowest = std::min(lowest, contrast);
            std::printf(" %8.2f%c", contrast, contrast < kContrasteMinimum ? '*' : ' ');
        }
        std::printf("\n");
    }
    std::printf("Lowest of all: %.2f\n", lowest);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vz_contact_sheet <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool one = render(1.0, out.filePath(QStringLiteral("contact-sheet-1x.png")));
    const bool two = render(2.0, out.filePath(QStringLiteral("contact-sheet-2x.png")));
    printContrasts();
    return one && two ? 0 : 1;
}
