// A click on a cell of the shown editor window, up to its repaint.
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "editor/spritegrid.h"
#include "paintcounter.h"
#include "quietplatform.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

void cellClickToRepaint(benchmark::State &state)
{
    QuietPlatform platform;
    WindowRegistry windows(platform);
    windows.show(WindowId::Sprite);
    EditorWindow *editor = windows.editor();
    if (!QTest::qWaitForWindowExposed(editor)) {
        state.SkipWithError("the editor window was not shown");
        return;
    }
    constexpr int k = cellNumber(4, 5);
    SpriteGrid *grid = editor->grid();
    PaintCounter paints{grid};
    QCoreApplication::processEvents();

    for (auto _ : state) {
        const int before = paints.count();
        // The image in front takes the click: white sets the cell, black clears it.
        QTest::mouseClick(grid, Qt::LeftButton, {}, SpriteGrid::cellRect(k).center());
        while (paints.count() == before)
            QCoreApplication::processEvents();
    }
    if (editor->cell(k) != (state.iterations() % 2 == 1))
        state.SkipWithError("a click did not toggle the cell");
}
BENCHMARK(cellClickToRepaint)->Unit(benchmark::kMicrosecond);

}
