#pragma once

#include <QColor>
#include <QPalette>

// The colour for the text of a disabled field that must stay readable: the
// palette's disabled text colour, moved only as far toward the normal text
// colour as it takes to read plainly (a contrast of 4.5:1 or more, even in
// antialiased strokes) on the disabled background (role background), so the
// field still looks inactive.
QColor legibleDisabledText(const QPalette &palette, QPalette::ColorRole background);

// The contrast ratio of two colours, from 1 to 21, by their relative luminance.
qreal contrastRatio(const QColor &a, const QColor &b);
