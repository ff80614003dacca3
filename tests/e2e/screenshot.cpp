// Makes the README's picture of the editor: a small sprite drawn, the Binary
// Box updated, cropped to the window. Usage: vandrel_screenshot OUTPUT.png
#include "e2eharness.h"
#include "editorscreen.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// A smiling face, row by row from the top.
const QByteArrayList sprite = {
    "00111100", "01000010", "10100101", "10000001",
    "10100101", "10011001", "01000010", "00111100",
};

bool run(E2eHarness &e2e, const QString &output)
{
    if (!e2e.start())
        return false;
    const QList<int> drawn = EditorScreen::cellsOfRows(sprite);
    QImage before;
    if (!EditorScreen::clickCells(e2e, drawn)
        || !e2e.waitForPixels(EditorScreen::cellCentres(drawn), EditorScreen::black, &before))
        return false;

    const QRect box(EditorScreen::clientOrigin + QPoint(104, 272), QSize(81, 121));
    // The pointer leaves the window, so that no button shows it hovering.
    if (!e2e.clickAt(EditorScreen::updateButton()) || !e2e.moveMouse(QPoint(1000, 750)))
        return false;
    QImage last = before;
    const bool settled = e2e.waitForScreen([&](const QImage &screen, QString *why) {
        const bool steady = screen == last;
        const bool updated = screen.copy(box) != before.copy(box);
        last = screen;
        *why = updated ? QStringLiteral("the screen still changes")
                       : QStringLiteral("the Binary Box has not changed");
        return steady && updated;
    });
    if (!settled)
        return false;

    ShownWindow editor;
    if (!e2e.waitForWindow(EditorScreen::editorTitle, &editor))
        return false;
    if (!last.copy(editor.geometry).save(output, "PNG")) {
        QTextStream(stderr) << "cannot write " << output << '\n';
        return false;
    }
    return true;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: vandrel_screenshot OUTPUT.png\n";
        return 2;
    }
    E2eHarness e2e;
    if (!run(e2e, arguments.at(1))) {
        QTextStream(stderr) << e2e.failure() << '\n';
        return 1;
    }
    return 0;
}
