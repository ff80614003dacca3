#include "shrinkfont.h"

#include <QFontMetrics>
#include <QRect>

#include <cmath>

namespace {

constexpr qreal smallestPointSize = 6.0, step = 0.5;

QSize needed(const QFont &font, const QString &text, QSize area, int flags)
{
    return QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), area), flags, text).size();
}

bool fitsIn(QSize size, QSize area)
{
    return size.width() <= area.width() && size.height() <= area.height();
}

QFont withSize(QFont font, qreal points)
{
    font.setPointSizeF(points);
    return font;
}

}

QFont fitFont(const QFont &font, const QString &text, QSize area, int flags)
{
    const qreal desktopSize = font.pointSizeF();
    if (desktopSize <= 0)
        return font;
    const QSize atDesktopSize = needed(font, text, area, flags);
    if (fitsIn(atDesktopSize, area) || desktopSize <= smallestPointSize)
        return font;

    // Text grows in proportion to its font, so one computed size is nearly
    // always right, and each size tried costs a font load. Only where lines
    // wrap does a smaller font change the layout, and a larger size may fit.
    const qreal scale = qMin(qreal(area.width()) / qMax(1, atDesktopSize.width()),
                             qreal(area.height()) / qMax(1, atDesktopSize.height()));
    qreal points = qBound(smallestPointSize, std::floor(desktopSize * scale / step) * step,
                          desktopSize - step);
    if (fitsIn(needed(withSize(font, points), text, area, flags), area)) {
        const bool wraps = (flags & Qt::TextWordWrap)
                && needed(font, text, area, flags & ~Qt::TextWordWrap) != atDesktopSize;
        while (wraps && points + step < desktopSize
               && fitsIn(needed(withSize(font, points + step), text, area, flags), area))
            points += step;
        return withSize(font, points);
    }
    while (points > smallestPointSize) {
        points = qMax(smallestPointSize, points - step);
        if (fitsIn(needed(withSize(font, points), text, area, flags), area))
            break;
    }
    return withSize(font, points);
}
