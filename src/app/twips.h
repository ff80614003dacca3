#pragma once

#include <QPoint>
#include <QRect>

// The windows are laid out in twips; 15 twips make one logical pixel, which
// Qt scales on high-density screens.
constexpr int twipsPerPixel = 15;

constexpr int fromTwips(int twips) { return twips / twipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height));
}

inline QPoint twipsPoint(int x, int y) { return QPoint(fromTwips(x), fromTwips(y)); }
