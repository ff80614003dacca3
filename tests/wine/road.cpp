// The installed vandrel.exe under Wine, driven with real clicks and keys:
// draw, update, both copies (read inside Wine, where CR LF survives), save to
// C:\ and to Z:, load back, the refusals, the export, the about windows and
// Quit. Run by tests/windows/installedroad.sh with VANDREL_WINE_PROGRAM set to
// the installed vandrel.exe and WINEPREFIX to its prefix.
#include "asm/demobuild.h"
#include "e2eharness.h"
#include "editorscreen.h"
#include "sprites.h"
#include "support/testfiles.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <memory>

using namespace EditorScreen;

namespace {

const QString saveTitle = QStringLiteral("Save");
const QString loadTitle = QStringLiteral("Load");
const QString exportTitle = QStringLiteral("Export A Working ION Demo");

const QStringList smileyRows{"00111100", "01000010", "10100101", "10000001",
                             "10100101", "10011001", "01000010", "00111100"};

}

class TestWineRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void drawCopySaveAndLoadBack();
    void refusalsKeepTheSprite();
    void exportWritesTheDemo();
    void aboutWindowsAndQuit();

private:
    bool drawAndUpdate(const QList<int> &cells);
    bool enterPath(const QString &title, QPoint field, const QString &path, ShownWindow *dialog);
    bool windowsClipboard(QByteArray *text);
    QString driveC() const;

    std::unique_ptr<E2eHarness> e2e;
};

void TestWineRoad::init()
{
    const QString program = qEnvironmentVariable("VANDREL_WINE_PROGRAM");
    if (program.isEmpty() || qEnvironmentVariableIsEmpty("WINEPREFIX")
        || qEnvironmentVariableIsEmpty("VANDREL_WINE_FOREGROUND"))
        QFAIL("run by tests/windows/installedroad.sh: VANDREL_WINE_PROGRAM, "
              "VANDREL_WINE_FOREGROUND or WINEPREFIX unset");
    e2e = std::make_unique<E2eHarness>();
    e2e->runUnderWine(program, qEnvironmentVariable("VANDREL_WINE_FOREGROUND"));
    QVERIFY2(e2e->start(), e2e->failure());
    // On a bare X server Wine places the window where the program asks: the
    // client area, below the menu bar, at its design place.
    ShownWindow editor;
    QVERIFY2(e2e->waitForWindow(editorTitle, &editor), e2e->failure());
    QRect client = editor.geometry;
    client.setTop(client.bottom() - clientArea.height() + 1);
    QCOMPARE(client, clientArea);
}

void TestWineRoad::cleanup()
{
    e2e.reset();
}

QString TestWineRoad::driveC() const
{
    return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c");
}

bool TestWineRoad::drawAndUpdate(const QList<int> &cells)
{
    return clickCells(*e2e, cells) && waitForGrid(*e2e, cells)
           && e2e->clickAt(updateButton());
}

// Waits for the dialog, clicks into its path field (which is how Wine learns
// which window takes the keys) and types the path in place of its text.
bool TestWineRoad::enterPath(const QString &title, QPoint field, const QString &path,
                             ShownWindow *dialog)
{
    return e2e->waitForWindow(title, dialog) && e2e->waitForFocus(title)
           && e2e->clickAt(dialog->geometry.topLeft() + field)
           && e2e->keysTo(title, QStringLiteral("ctrl+a")) && e2e->typeTo(title, path);
}

// The Windows clipboard's text, read inside Wine by clipread.exe.
bool TestWineRoad::windowsClipboard(QByteArray *text)
{
    return e2e->runWindowsWriter(qEnvironmentVariable("VANDREL_WINE_CLIPREAD"),
                                 QStringLiteral("clipboard.txt"), text);
}

void TestWineRoad::drawCopySaveAndLoadBack()
{
    const QList<int> smiley = setCells(smileyRows);
    const QByteArray file = spriteFileOf(smileyRows);
    const QByteArray boxText = file.chopped(2);
    QVERIFY2(drawAndUpdate(smiley), e2e->failure());

    // Both copies put the Box text on the clipboard, CR LF and all.
    QVERIFY2(e2e->clickAt(copyButton()), e2e->failure());
    QByteArray copied;
    QVERIFY2(windowsClipboard(&copied), e2e->failure());
    QCOMPARE(copied, boxText);
    QVERIFY2(e2e->clickAt(cellCentre(1)) && e2e->clickAt(cellCentre(1)),
             e2e->failure());
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+c")), e2e->failure());
    QVERIFY2(windowsClipboard(&copied), e2e->failure());
    QCOMPARE(copied, boxText);

    // Saved to the root of C: and to a folder on Z:, 120 bytes each.
    const QString onC = QStringLiteral("C:\\smiley.83B");
    const QString linuxFolder = e2e->scratchPath() + QStringLiteral("/z folder");
    QVERIFY(QDir().mkpath(linuxFolder));
    const QString zPath = E2eHarness::onDriveZ(linuxFolder + QStringLiteral("/smiley.83B"));
    for (const QString &path : {onC, zPath}) {
        QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+s")), e2e->failure());
        ShownWindow dialog;
        QVERIFY2(enterPath(saveTitle, savePathField, path, &dialog), e2e->failure());
        QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + saveOk), e2e->failure());
        QVERIFY2(e2e->waitForWindowHidden(saveTitle), e2e->failure());
        QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
    }
    QCOMPARE(readFile(driveC() + QStringLiteral("/smiley.83B")), file);
    QCOMPARE(readFile(linuxFolder + QStringLiteral("/smiley.83B")), file);

    // New, then each loaded back.
    for (const QString &path : {onC, zPath}) {
        QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+n")), e2e->failure());
        QVERIFY2(waitForGrid(*e2e, {}), e2e->failure());
        QVERIFY2(e2e->clickAt(loadButton()), e2e->failure());
        ShownWindow dialog;
        QVERIFY2(enterPath(loadTitle, loadPathField, path, &dialog), e2e->failure());
        QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());
        QVERIFY2(e2e->waitForWindowHidden(loadTitle), e2e->failure());
        QVERIFY2(waitForGrid(*e2e, smiley), e2e->failure());
    }
}

void TestWineRoad::refusalsKeepTheSprite()
{
    const QString shortFile = e2e->scratchPath() + QStringLiteral("/short.83B");
    QVERIFY(writeFile(shortFile, QByteArray(".db %11111111\r\n")));
    QVERIFY2(drawAndUpdate({5, 12}), e2e->failure());

    // A file of the wrong length, and the NUL device: each refused in a box
    // titled "Error", with the sprite kept.
    for (const QString &path : {E2eHarness::onDriveZ(shortFile), QStringLiteral("NUL.83B")}) {
        QVERIFY2(e2e->clickAt(loadButton()), e2e->failure());
        ShownWindow dialog;
        QVERIFY2(enterPath(loadTitle, loadPathField, path, &dialog), e2e->failure());
        QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());
        QVERIFY2(e2e->waitForWindow(QStringLiteral("Error")), e2e->failure());
        QVERIFY2(e2e->keysTo(QStringLiteral("Error"), QStringLiteral("Return")), e2e->failure());
        QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Error")), e2e->failure());
        QList<ShownWindow> loads;
        if (e2e->shownWindows(loadTitle, &loads) && !loads.isEmpty()) {
            // A refused path keeps the dialog up for another try.
            QVERIFY2(e2e->clickAt(loads.first().geometry.topLeft() + loadCancel), e2e->failure());
            QVERIFY2(e2e->waitForWindowHidden(loadTitle), e2e->failure());
            // With no window manager, Wine leaves no window active when a
            // dialog that has shown an Error box goes: the user clicks the
            // editor, here where no control lies, to type into it again.
            QVERIFY2(e2e->clickAt(clientArea.bottomLeft() + QPoint(2, -2)), e2e->failure());
        }
        QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
        QVERIFY2(waitForGrid(*e2e, {5, 12}), e2e->failure());
    }
}

void TestWineRoad::exportWritesTheDemo()
{
    const QStringList rows{"10000001", "00000000", "00000000", "00000000",
                           "10000001", "00000000", "00000000", "10000001"};
    QVERIFY2(drawAndUpdate(setCells(rows)), e2e->failure());
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+e")), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(enterPath(exportTitle, exportPathField, QStringLiteral("C:\\corners.asm"), &dialog),
             e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + exportOk), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(exportTitle), e2e->failure());

    // The same source as on Linux, and it assembles.
    const QByteArray source = readFile(driveC() + QStringLiteral("/corners.asm"));
    QCOMPARE(source, demoSource(rows));
    QString why;
    if (!demoToolsPresent(&why))
        QSKIP(qPrintable(why));
    QTemporaryDir folder;
    DemoProgram program;
    QVERIFY2(assembleDemo(source, true, folder.path(), program, &why), qPrintable(why));
    QVERIFY(program.bytes.size() > 0);
}

void TestWineRoad::aboutWindowsAndQuit()
{
    // Each about window by its key, with its title as designed, alone.
    const QList<QPair<QString, QString>> abouts{{"ctrl+a", "About the Author"},
                                                {"ctrl+p", "About the Program"}};
    for (const auto &[keys, title] : abouts) {
        QVERIFY2(e2e->keysTo(editorTitle, keys), e2e->failure());
        ShownWindow window;
        QVERIFY2(e2e->waitForWindow(title, &window), e2e->failure());
        QString netName, wmName;
        QVERIFY2(e2e->windowNames(window.id, &netName, &wmName), e2e->failure());
        QCOMPARE(netName, title);
        QCOMPARE(wmName, title);
        QVERIFY2(e2e->clickAt(cellCentre(64)), e2e->failure());
    }

    // Quit asks in a box of the program's own name: Escape keeps the
    // program, Return (Yes) ends it.
    QList<ShownWindow> windows;
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &windows), e2e->failure());
    const quint64 editor = windows.first().id;
    for (const QString &answer : {QStringLiteral("Escape"), QStringLiteral("Return")}) {
        QVERIFY2(e2e->keysTo(editor, QStringLiteral("ctrl+q")), e2e->failure());
        QVERIFY2(e2e->waitForWindowCount(editorTitle, 2, &windows), e2e->failure());
        const quint64 box = windows[0].id == editor ? windows[1].id : windows[0].id;
        QVERIFY2(e2e->keysTo(box, answer), e2e->failure());
        if (answer == QLatin1String("Escape")) {
            QVERIFY2(e2e->waitForWindowCount(editorTitle, 1), e2e->failure());
            QVERIFY(e2e->programRunning());
        }
    }
    int status = -1;
    QVERIFY2(e2e->waitForExit(&status), e2e->failure());
    QCOMPARE(status, 0);
}

QTEST_GUILESS_MAIN(TestWineRoad)
#include "road.moc"
