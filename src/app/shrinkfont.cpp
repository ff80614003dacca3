#include "shrinkfont.h"

namespace {
constexpr qreal smallestPointSize = 6.0;
}

QFont shrinkToFit(QFont font, const std::function<bool(const QFont &)> &fits)
{
    if (font.pointSizeF() <= 0)
        return font;
    while (!fits(font) && font.pointSizeF() > smallestPointSize)
        font.setPointSizeF(qMax(smallestPointSize, font.pointSizeF() - 0.5));
    return font;
}
