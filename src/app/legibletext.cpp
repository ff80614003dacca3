#include "legibletext.h"

#include <cmath>

namespace {

// Text reads plainly at 4.5:1 against its background; the aim lies above, as
// antialiasing lightens the thin strokes of small text, by how much depending
// on the font engine the build draws with (src/app/CMakeLists.txt).
constexpr qreal legibleContrast = VANDREL_LEGIBLE_CONTRAST;

qreal linear(qreal channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor &colour)
{
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

QColor mixed(const QColor &from, const QColor &to, qreal part)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * part),
                            float(from.greenF() + (to.greenF() - from.greenF()) * part),
                            float(from.blueF() + (to.blueF() - from.blueF()) * part));
}

}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor legibleDisabledText(const QPalette &palette, QPalette::ColorRole background)
{
    const QColor ground = palette.color(QPalette::Disabled, background);
    const QColor dim = palette.color(QPalette::Disabled, QPalette::Text);
    const QColor normal = palette.color(QPalette::Active, QPalette::Text);
    constexpr int steps = 32;
    for (int step = 0; step <= steps; ++step) {
        const QColor colour = mixed(dim, normal, qreal(step) / steps);
        if (contrastRatio(colour, ground) >= legibleContrast)
            return colour;
    }
    // A palette whose own text colour is too faint: black or white, whichever
    // reads better.
    return contrastRatio(Qt::black, ground) >= contrastRatio(Qt::white, ground)
            ? QColor(Qt::black)
            : QColor(Qt::white);
}
