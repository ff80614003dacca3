// Each of the five other windows, from its menu command to its first paint:
// at a first opening, when the window is made and loaded, and at a later one,
// when it comes back from being put away.
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "quietplatform.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct Opening {
    const char *window;
    WindowId id;
    void (EditorWindow::*command)();
};

const Opening openings[] = {
    {"Save", WindowId::Save, &EditorWindow::Savemen_Click},
    {"Load", WindowId::Load, &EditorWindow::Openmen_Click},
    {"export", WindowId::Export, &EditorWindow::exportmen_Click},
    {"Author", WindowId::Author, &EditorWindow::authormen_Click},
    {"prog", WindowId::Prog, &EditorWindow::programmen_click},
};

// Sees the first paint of any widget of the window of that name.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const char *window) : name(QLatin1String(window))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

    bool seen = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()
            && static_cast<QWidget *>(object)->window()->objectName() == name)
            seen = true;
        return false;
    }

private:
    const QString name;
};

// Where the window goes between two timed openings: unloaded, as a close
// through its frame leaves it, or only hidden and disabled, as the program
// leaves a dialog.
void putAway(WindowRegistry &windows, WindowId id, bool unload)
{
    if (unload) {
        windows.window(id)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        windows.putAway(id);
    }
    // The file dialogs hand the editor back on their way out.
    windows.show(WindowId::Sprite);
    windows.enable(WindowId::Sprite);
    QCoreApplication::processEvents();
}

void openWindow(benchmark::State &state, const Opening &opening, bool first)
{
    QuietPlatform platform;
    WindowRegistry windows(platform);
    windows.show(WindowId::Sprite);
    EditorWindow *editor = windows.editor();
    if (!QTest::qWaitForWindowExposed(editor)) {
        state.SkipWithError("the editor window was not shown");
        return;
    }
    if (!first) {
        (editor->*opening.command)();
        putAway(windows, opening.id, false);
    }

    for (auto _ : state) {
        if (first == bool(windows.loaded(opening.id))) {
            state.SkipWithError(first ? "the window was still loaded" : "the window was unloaded");
            return;
        }
        FirstPaint paint(opening.window);
        const auto start = std::chrono::steady_clock::now();
        (editor->*opening.command)();
        while (!paint.seen)
            QCoreApplication::processEvents();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());

        putAway(windows, opening.id, first);
    }
    if (!platform.lastError().isEmpty())
        state.SkipWithError(qPrintable(platform.lastError()));
}

// One benchmark per window and kind of opening: "firstOpening/Save" and so on.
const bool registered = [] {
    for (const Opening &opening : openings) {
        for (bool first : {true, false}) {
            const std::string name =
                    std::string(first ? "firstOpening/" : "laterOpening/") + opening.window;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [&opening, first](benchmark::State &state) {
                                             openWindow(state, opening, first);
                                         })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}
