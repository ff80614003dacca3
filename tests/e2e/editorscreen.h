#pragma once

#include <QByteArrayList>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class E2eHarness;

// What the end-to-end tests know of the program's windows on the 1024x768
// test screen, each fact once. The editor places its client area, below the
// menu bar, at (106,125); the places here are its design places in pixels,
// so a test that clicks here also checks them.
namespace EditorScreen {

// The editor's caption, exactly as its title bar shows it.
inline const QString editorTitle = QStringLiteral("Vandrel");

// A clear cell shows its white image, a set cell its black one.
inline const QColor white(255, 255, 255);
inline const QColor black(0, 0, 0);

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

inline QList<QPoint> cellCentres(const QList<int> &cells)
{
    QList<QPoint> points;
    for (int k : cells)
        points << cellCentre(k);
    return points;
}

// The cells whose digit is "1" in rows, eight rows of eight digits from the
// top left, as a sprite file writes them.
inline QList<int> cellsOfRows(const QByteArrayList &rows)
{
    QList<int> cells;
    for (int k = 1; k <= 64; ++k) {
        if (rows.value(cellRow(k) - 1).mid(cellColumn(k) - 1, 1) == "1")
            cells << k;
    }
    return cells;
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

// Places inside the file dialogs, from their top-left corner.
constexpr QPoint savePathField(56 + 100, 168 + 9);
constexpr QPoint saveOk(208 + 40, 48 + 16);
constexpr QPoint saveCancel(208 + 40, 104 + 16);
constexpr QPoint loadPathField(56 + 100, 144 + 9);
constexpr QPoint loadOk(232 + 40, 48 + 16);
constexpr QPoint loadCancel(232 + 40, 104 + 16);
constexpr QPoint exportPathField(160 + 100, 176 + 9);
constexpr QPoint exportOk(296 + 40, 128 + 16);

// True when every listed cell shows colour on screen, at its centre and its
// four corners; otherwise why names the first cell that does not.
bool cellsShow(const QImage &screen, const QList<int> &cells, const QColor &colour, QString *why);
// True when the listed cells show black and all others white.
bool gridShows(const QImage &screen, const QList<int> &set, QString *why);

// Clicks each listed cell in turn, as a person draws.
bool clickCells(E2eHarness &e2e, const QList<int> &cells);
// Waits until the grid shows exactly the listed cells set.
bool waitForGrid(E2eHarness &e2e, const QList<int> &set);

}
