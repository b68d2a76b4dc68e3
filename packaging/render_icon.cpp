// Build-time tool: renders the application's SVG icon to a square PNG of a given size.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s icon.svg output.png size\n", argv[0]);
        return 2;
    }
    // The build machine may have no display; raster painting needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session, Qt complains of a missing runtime folder it never uses here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (!text.startsWith(QLatin1String("QStandardPaths:")))
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
    QGuiApplication app(argc, argv);

    int size = 0;
    try {
        std::size_t used = 0;
        size = std::stoi(argv[3], &used);
        if (argv[3][used] != '\0')
            size = 0;
    } catch (const std::exception&) {
        size = 0;
    }
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "render_icon: bad size '%s'\n", argv[3]);
        return 2;
    }

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A non-square drawing keeps its proportions, centred in the square.
        QSizeF drawing = renderer.viewBoxF().size();
        if (drawing.isEmpty())
            drawing = renderer.defaultSize();
        QRectF target(0, 0, size, size);
        if (!drawing.isEmpty()) {
            const QSizeF fitted = drawing.scaled(size, size, Qt::KeepAspectRatio);
            target = QRectF((size - fitted.width()) / 2, (size - fitted.height()) / 2,
                            fitted.width(), fitted.height());
        }
        renderer.render(&painter, target);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
