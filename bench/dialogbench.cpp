// The load dialog opening a large folder: the folder list and the file list
// read, sorted and shown again, up to the repaint.
#include "windowregistry.h"
#include "fixturefolders.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "paintcounter.h"
#include "quietplatform.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void settle()
{
    // Layout is put off to a zero timer and painting to a posted request;
    // each round lets the next step run.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// What is timed, a function of its own so a profiler can pick it out.
Q_NEVER_INLINE void openAndSettle(FolderList *dir1, const QString &folder)
{
    dir1->setFolder(folder);
    settle();
}

// Times Dir1 opening `folder` in the shown load dialog, coming each time from
// an empty folder; expects the lists to end with that many entries.
void openInLoadDialog(benchmark::State &state, const QString &folder, int files, int subfolders)
{
    QuietPlatform platform;
    WindowRegistry windows(platform);
    windows.show(WindowId::Load);
    QWidget *dialog = windows.window(WindowId::Load);
    auto *dir1 = dialog->findChild<FolderList *>(QStringLiteral("Dir1"));
    auto *file1 = dialog->findChild<FileList *>(QStringLiteral("File1"));
    if (!dir1 || !file1) {
        state.SkipWithError("the load dialog has no Dir1 or File1");
        return;
    }
    settle();
    const QString empty = FixtureFolders::empty();
    PaintCounter paints{dir1->viewport(), file1->viewport()};

    for (auto _ : state) {
        dir1->setFolder(empty);
        settle();
        const int before = paints.count();
        const auto start = std::chrono::steady_clock::now();
        openAndSettle(dir1, folder);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (paints.count() == before) {
            state.SkipWithError("the lists were not repainted");
            return;
        }
    }
    if (file1->names().size() != files || dir1->subfolders().size() != subfolders)
        state.SkipWithError("the lists do not hold the folder's entries");
    else if (!platform.lastError().isEmpty())
        state.SkipWithError(qPrintable(platform.lastError()));
}

void loadDialogFiles(benchmark::State &state)
{
    const int count = int(state.range(0));
    openInLoadDialog(state, FixtureFolders::withFiles(count), count, 0);
}
BENCHMARK(loadDialogFiles)->Arg(10000)->Arg(100000)
        ->UseManualTime()->Unit(benchmark::kMillisecond);

void loadDialogFolders(benchmark::State &state)
{
    const int count = int(state.range(0));
    openInLoadDialog(state, FixtureFolders::withSubfolders(count), 0, count);
}
BENCHMARK(loadDialogFolders)->Arg(10000)->Arg(100000)
        ->UseManualTime()->Unit(benchmark::kMillisecond);

}
