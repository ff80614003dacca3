#include "programicon.h"

#include <QPixmap>

namespace {

constexpr QRgb frameColour = qRgb(14, 14, 14);
constexpr QRgb paperColour = qRgb(255, 255, 255);
constexpr QRgb digitColour = qRgb(0, 98, 150);

constexpr int frameWidth = 2;

// "83" on a grid of dots, each dot drawn as a dotWidth x dotHeight block,
// the whole placed with its top-left corner at (digitsLeft, digitsTop).
constexpr const char *digitDots[] = {
    ".###. ####.",
    "#...# ....#",
    "#...# ....#",
    ".###.  ###.",
    "#...# ....#",
    "#...# ....#",
    ".###. ####.",
};
constexpr int dotWidth = 2, dotHeight = 3;
constexpr int digitsLeft = 5, digitsTop = 5;

QImage designImage()
{
    QImage image(programIconDesignSize, programIconDesignSize, QImage::Format_RGB32);
    image.fill(frameColour);
    for (int y = frameWidth; y < programIconDesignSize - frameWidth; ++y)
        for (int x = frameWidth; x < programIconDesignSize - frameWidth; ++x)
            image.setPixel(x, y, paperColour);

    int row = 0;
    for (const char *dots : digitDots) {
        for (int column = 0; dots[column] != '\0'; ++column) {
            if (dots[column] != '#')
                continue;
            for (int dy = 0; dy < dotHeight; ++dy)
                for (int dx = 0; dx < dotWidth; ++dx)
                    image.setPixel(digitsLeft + dotWidth * column + dx,
                                   digitsTop + dotHeight * row + dy, digitColour);
        }
        ++row;
    }
    return image;
}

}

QImage programIconImage(int size)
{
    static const QImage design = designImage();
    if (size == programIconDesignSize)
        return design;
    // Nearest-neighbour scaling: every design pixel stays one flat block.
    return design.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon programIcon()
{
    // Title bars and task lists ask for these sizes; the larger ones come
    // from the installed theme icons, and each size sent costs start-up time.
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}
