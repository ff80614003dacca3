#pragma once

#include <QFont>
#include <QSize>
#include <QString>

// The windows' fixed boxes were laid out for a small system font. Returns the
// font in which text, laid out with flags (alignment and Qt::TextFlag values,
// as for QFontMetrics::boundingRect), shows whole in a box of size area:
// font itself where it fits, else the largest half-point size that fits, down
// to a 6 pt floor. The text is never changed. A pixel-sized font is returned
// as the desktop set it.
QFont fitFont(const QFont &font, const QString &text, QSize area, int flags);
