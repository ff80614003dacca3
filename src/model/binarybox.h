#pragma once

#include <QString>

#include <array>

// The sprite as plain values: 64 cell flags, cell k (1..64) at index k - 1,
// numbered row by row from the top left; true means set (black, pixel on).
constexpr int gridSide = 8;
constexpr int cellCount = gridSide * gridSide;
using Cells = std::array<bool, cellCount>;

constexpr int cellNumber(int row, int column) { return gridSide * (row - 1) + column; }
constexpr int cellRow(int k) { return (k - 1) / gridSide + 1; }
constexpr int cellColumn(int k) { return (k - 1) % gridSide + 1; }

// What Box holds at start: four blanks, "Binary Box" and a line end.
QString designTimeText();
// What Box holds after New: the same without the line end.
QString placeholderText();

// Eight ".db %" lines, one per row, digits "1" for set cells, joined by CR LF
// with no line end after the last: always 118 characters.
QString binaryBoxText(const Cells &cells);
