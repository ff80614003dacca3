// A click on a cell of the shown editor window, up to its repaint.
#include "windowregistry.h"
#include "editor/editorwindow.h"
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
    auto *white = editor->findChild<QWidget *>(QStringLiteral("white%1").arg(k));
    auto *black = editor->findChild<QWidget *>(QStringLiteral("black%1").arg(k));
    PaintCounter paints{white, black};
    QCoreApplication::processEvents();

    for (auto _ : state) {
        const int before = paints.count();
        // The image in front takes the click: white sets the cell, black clears it.
        QTest::mouseClick(editor->cell(k) ? black : white, Qt::LeftButton, {}, QPoint(5, 5));
        while (paints.count() == before)
            QCoreApplication::processEvents();
    }
    if (editor->cell(k) != (state.iterations() % 2 == 1))
        state.SkipWithError("a click did not toggle the cell");
}
BENCHMARK(cellClickToRepaint)->Unit(benchmark::kMicrosecond);

}
