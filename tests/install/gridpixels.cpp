// Checks a screenshot of the editor: each cell of the grid covers exactly its
// designed square, scaled, at its designed place, scaled. Every pixel of the
// square has the cell's colour (black for a set cell, white for a clear one),
// and no pixel of the one-pixel ring around it does.
//
// usage: gridpixels SCREENSHOT.png CLIENT_X CLIENT_Y SCALE [SET_CELL...]
// CLIENT_X, CLIENT_Y: the editor's client origin on the screenshot, in pixels.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextStream>

namespace {

constexpr int gridLeft = 48, gridTop = 64, cellPitch = 24, cellSize = 22;

}

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc < 5) {
        err << "usage: gridpixels SCREENSHOT.png CLIENT_X CLIENT_Y SCALE [SET_CELL...]\n";
        return 2;
    }
    const QImage screen(QString::fromLocal8Bit(argv[1]));
    if (screen.isNull()) {
        err << "cannot read " << argv[1] << '\n';
        return 2;
    }
    const int clientX = QString::fromLatin1(argv[2]).toInt();
    const int clientY = QString::fromLatin1(argv[3]).toInt();
    const int scale = QString::fromLatin1(argv[4]).toInt();
    QList<int> set;
    for (int i = 5; i < argc; ++i)
        set << QString::fromLatin1(argv[i]).toInt();

    int faults = 0;
    for (int k = 1; k <= 64; ++k) {
        const int row = (k - 1) / 8 + 1, column = (k - 1) % 8 + 1;
        const QRect square(clientX + scale * (gridLeft + cellPitch * (column - 1)),
                           clientY + scale * (gridTop + cellPitch * (row - 1)),
                           scale * cellSize, scale * cellSize);
        const QRgb colour = set.contains(k) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        const QRect ring = square.adjusted(-1, -1, 1, 1);
        if (!screen.rect().contains(ring)) {
            err << "cell " << k << " lies outside the " << screen.width() << 'x'
                << screen.height() << " screenshot\n";
            return 1;
        }
        int wrong = 0;
        QString first;
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            for (int x = ring.left(); x <= ring.right(); ++x) {
                const bool inside = square.contains(x, y);
                const QRgb pixel = screen.pixel(x, y) & RGB_MASK;
                if (inside != (pixel == (colour & RGB_MASK))) {
                    if (wrong++ == 0)
                        first = QStringLiteral("(%1,%2) is #%3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(pixel, 6, 16, QLatin1Char('0'));
                }
            }
        }
        if (wrong) {
            ++faults;
            err << "cell " << k << " (row " << row << ", column " << column << ") expected "
                << (set.contains(k) ? "black" : "white") << " at " << square.x() << ','
                << square.y() << ' ' << square.width() << 'x' << square.height() << ": "
                << wrong << " pixels wrong, first " << first << '\n';
        }
    }
    if (faults) {
        err << faults << " of 64 cells are not as designed\n";
        return 1;
    }
    return 0;
}
