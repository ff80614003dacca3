// Draws the program icon for the desktop's icon theme, one PNG per size, or
// for Windows as one .ico holding every size; each from the same 32 x 32
// design that the windows show.
//
// usage: makeicons OUTDIR ICON_NAME SIZE...
//        writes OUTDIR/<SIZE>x<SIZE>/apps/<ICON_NAME>.png, the hicolor layout.
//        makeicons --ico FILE SIZE...
//        writes one Windows icon file with every size.
#include "about/programicon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

void putLittle16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void putLittle32(QByteArray &bytes, quint32 value)
{
    putLittle16(bytes, quint16(value & 0xffff));
    putLittle16(bytes, quint16(value >> 16));
}

// One image of an icon file. Below 256 pixels a bitmap, which every Windows
// and Wine reads: its header counts the colour rows and the mask's twice,
// its rows run bottom up, and its mask is empty, since the icon is opaque.
// At 256 a PNG, as Windows' own icons have it.
QByteArray iconImageData(const QImage &image)
{
    QByteArray data;
    if (image.width() >= 256) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int size = pixels.width();
    putLittle32(data, 40);
    putLittle32(data, quint32(size));
    putLittle32(data, quint32(2 * size));
    putLittle16(data, 1);
    putLittle16(data, 32);
    for (int i = 0; i < 6; ++i)
        putLittle32(data, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < size; ++x)
            putLittle32(data, row[x]);  // B, G, R, A in memory order
    }
    const int maskRowBytes = ((size + 31) / 32) * 4;
    data.append(QByteArray(maskRowBytes * size, '\0'));
    return data;
}

bool writeIconFile(const QString &path, const QList<int> &sizes)
{
    QByteArray header;
    putLittle16(header, 0);
    putLittle16(header, 1);  // an icon, not a cursor
    putLittle16(header, quint16(sizes.size()));
    QByteArray images;
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (int size : sizes) {
        const QByteArray data = iconImageData(programIconImage(size));
        header.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
        header.append('\0').append('\0');
        putLittle16(header, 1);
        putLittle16(header, 32);
        putLittle32(header, quint32(data.size()));
        putLittle32(header, offset);
        offset += quint32(data.size());
        images += data;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header + images) == header.size() + images.size()
           && file.flush();
}

}

int main(int argc, char *argv[])
{
    // The design is set pixel by pixel and PNG support is built into Qt GUI,
    // so no application object or platform plugin is needed.
    QTextStream err(stderr);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() < 4) {
        err << "usage: makeicons OUTDIR ICON_NAME SIZE... | makeicons --ico FILE SIZE...\n";
        return 2;
    }
    // A Windows icon file holds images of 256 pixels at the most; a web
    // app's manifest asks for 512 too.
    const int largest = args[1] == QLatin1String("--ico") ? 256 : 512;
    QList<int> sizes;
    for (const QString &sizeText : args.mid(3)) {
        bool isNumber = false;
        const int size = sizeText.toInt(&isNumber);
        if (!isNumber || size < programIconDesignSize || size > largest) {
            err << "not an icon size: " << sizeText << '\n';
            return 2;
        }
        sizes << size;
    }
    if (args[1] == QLatin1String("--ico")) {
        if (!writeIconFile(args[2], sizes)) {
            err << "cannot write " << args[2] << '\n';
            return 1;
        }
        return 0;
    }
    const QString outDir = args[1], name = args[2];
    for (int size : sizes) {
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
