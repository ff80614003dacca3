#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where the editor window's controls lie on the 1024x768 test screen. The
// window places its client area, below the menu bar, at (106,125); these are
// its design places in pixels, so a test that clicks here also checks them.
namespace EditorScreen {

constexpr QPoint clientOrigin(106, 125);
constexpr QRect clientArea(106, 125, 376, 404);
constexpr int cellSize = 22;

constexpr int cellRow(int k) { return (k - 1) / 8 + 1; }
constexpr int cellColumn(int k) { return (k - 1) % 8 + 1; }

// The 22x22 place of cell k (1..64, row by row from the top left).
inline QRect cell(int k)
{
    return QRect(clientOrigin + QPoint(48 + 24 * (cellColumn(k) - 1), 64 + 24 * (cellRow(k) - 1)),
                 QSize(cellSize, cellSize));
}

inline QPoint cellCentre(int k)
{
    return cell(k).topLeft() + QPoint(11, 11);
}

// The cell numbers 1..64 that are not listed.
inline QList<int> cellsOtherThan(const QList<int> &cells)
{
    QList<int> others;
    for (int k = 1; k <= 64; ++k) {
        if (!cells.contains(k))
            others << k;
    }
    return others;
}

// The four buttons of the right-hand column, each 89x73.
inline QPoint buttonCentre(int top)
{
    return clientOrigin + QPoint(280 + 44, top + 36);
}
inline QPoint updateButton() { return buttonCentre(16); }
inline QPoint copyButton() { return buttonCentre(104); }
inline QPoint saveButton() { return buttonCentre(192); }
inline QPoint loadButton() { return buttonCentre(280); }

}
