// Renders the viewer's scalable icon as a square PNG of each size given:
//   rimscan-icon-render ICON.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE/apps/rimscan-viewer.png, the layout of an
// icon theme. Qt's SVG image plug-in draws it, so no size is a scaled bitmap.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

namespace {

bool render(const QString &svg, const QDir &output, int size)
{
    QImageReader reader(svg, "svg");
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (image.isNull() || !output.mkpath(folder)) {
        std::fprintf(stderr, "cannot render %s at %d px: %s\n", qPrintable(svg), size,
                     qPrintable(reader.errorString()));
        return false;
    }
    const QString file = output.filePath(folder + QStringLiteral("/rimscan-viewer.png"));
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTPUT_FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QDir output(arguments.at(2));
    for (const QString &size : arguments.mid(3)) {
        bool isNumber = false;
        const int pixels = size.toInt(&isNumber);
        if (!isNumber || pixels <= 0) {
            std::fprintf(stderr, "not a size in pixels: %s\n", qPrintable(size));
            return 2;
        }
        if (!render(arguments.at(1), output, pixels))
            return 1;
    }
    return 0;
}
