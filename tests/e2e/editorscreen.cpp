/*
 * Turns cell numbers into screen points, both to click cells and to judge a screen image by
 * sampled pixels. waitForGrid hands gridShows to the harness as its condition, and gridShows has
 * cellsShow test the set and the clear cells. clickCells never looks at the screen, so the result
 * of drawing needs a wait afterwards.
 */
#include "editorscreen.h"

#include "e2eharness.h"

namespace EditorScreen {

namespace {

// The centre and the four corners of cell k.
QList<QPoint> cellPoints(int k)
{
    const QRect place = cell(k);
    // QRect's right and bottom edges are inclusive, so all five points lie inside the cell: cell 1
    // gives (165,200), then corners from (154,189) to (175,210).
    return {cellCentre(k), place.topLeft(), place.topRight(), place.bottomLeft(),
            place.bottomRight()};
}

}

bool cellsShow(const QImage &screen, const QList<int> &cells, const QColor &colour, QString *why)
{
    for (int k : cells) {
        for (const QPoint &point : cellPoints(k)) {
            const QColor seen = screen.pixelColor(point);
            // rgb() leaves alpha out of the comparison.
            if (seen.rgb() != colour.rgb()) {
                *why = QStringLiteral("cell %1 at (%2,%3) shows (%4,%5,%6)")
                               .arg(k)
                               .arg(point.x())
                               .arg(point.y())
                               .arg(seen.red())
                               .arg(seen.green())
                               .arg(seen.blue());
                return false;
            }
        }
    }
    return true;
}

bool gridShows(const QImage &screen, const QList<int> &set, QString *why)
{
    // An empty set passes the first check, so all 64 cells must then be white. A failure there
    // skips the second check and keeps its why.
    return cellsShow(screen, set, black, why) && cellsShow(screen, cellsOtherThan(set), white, why);
}

bool clickCells(E2eHarness &e2e, const QList<int> &cells)
{
    for (int k : cells) {
        if (!e2e.clickAt(cellCentre(k)))
            return false;
    }
    return true;
}

bool waitForGrid(E2eHarness &e2e, const QList<int> &set)
{
    return e2e.waitForScreen(
            [&](const QImage &screen, QString *why) { return gridShows(screen, set, why); });
}

}
