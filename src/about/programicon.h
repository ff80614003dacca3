#pragma once

#include <QIcon>
#include <QImage>

// The program icon: the digits 83 in blue on a white square inside a
// near-black frame, drawn from a fixed pattern so it is the same on every
// machine. The design is 32 x 32 pixels with no transparent pixel.
constexpr int programIconDesignSize = 32;

// The design at size x size pixels: for 32 the design itself, for other sizes
// each design pixel becomes a block of about size / 32 pixels, so the picture
// stays crisp (48, 64, 128 and 256 are the sizes a desktop theme asks for).
QImage programIconImage(int size = programIconDesignSize);

// The window icon of every window: the design at 16, 32 and 48 (the installed
// theme icons serve the larger sizes).
QIcon programIcon();
