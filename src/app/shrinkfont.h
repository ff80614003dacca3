#pragma once

#include <QFont>

#include <functional>

// The windows' fixed boxes were laid out for a small system font. Returns
// font, stepped down half a point at a time until fits(font) holds or the
// 6 pt floor is reached. A pixel-sized font is returned as the desktop set it.
QFont shrinkToFit(QFont font, const std::function<bool(const QFont &)> &fits);
