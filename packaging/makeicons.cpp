// Draws the program icon for the desktop's icon theme: one PNG per size, each
// from the same 32 x 32 design that the windows show.
//
// usage: makeicons OUTDIR ICON_NAME SIZE...
// writes OUTDIR/<SIZE>x<SIZE>/apps/<ICON_NAME>.png, the hicolor layout.
#include "about/programicon.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The design is set pixel by pixel and PNG support is built into Qt GUI,
    // so no application object or platform plugin is needed.
    QTextStream err(stderr);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 4) {
        err << "usage: makeicons OUTDIR ICON_NAME SIZE...\n";
        return 2;
    }
    const QString outDir = args[1], name = args[2];
    for (const QString &sizeText : args.mid(3)) {
        bool isNumber = false;
        const int size = sizeText.toInt(&isNumber);
        if (!isNumber || size < programIconDesignSize) {
            err << "not an icon size: " << sizeText << '\n';
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        const QImage image = programIconImage(size);
        if (image.size() != QSize(size, size) || !QDir().mkpath(folder)
            || !image.save(file, "PNG")) {
            err << "cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
