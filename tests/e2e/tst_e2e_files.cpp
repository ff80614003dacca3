#include "e2eharness.h"
#include "editorscreen.h"
#include "support/testfiles.h"

#include <QtTest>

#include <memory>

using CellList = QList<int>;
using namespace EditorScreen;

class TestE2eFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveStartAfreshLoadBack();
    void buttonRouteKeepsEditorShownThenCancel();
    void editorFrameClose_data();
    void editorFrameClose();
    void refusedFileKeepsTheSprite();
    void exportWritesTheDemoSource();

private:
    bool drawAndUpdate(const CellList &cells);
    bool enterPath(const QString &title, QPoint field, const QString &path, ShownWindow *dialog);

    std::unique_ptr<E2eHarness> e2e;
};

void TestE2eFiles::init()
{
    e2e = std::make_unique<E2eHarness>();
    QVERIFY2(e2e->start(), e2e->failure());
}

void TestE2eFiles::cleanup()
{
    e2e.reset();
}

bool TestE2eFiles::drawAndUpdate(const CellList &cells)
{
    return clickCells(*e2e, cells) && waitForGrid(*e2e, cells)
           && e2e->clickAt(updateButton());
}

// Waits for the dialog, then replaces its path field's text by typing.
bool TestE2eFiles::enterPath(const QString &title, QPoint field, const QString &path,
                             ShownWindow *dialog)
{
    return e2e->waitForWindow(title, dialog) && e2e->waitForFocus(title)
           && e2e->clickAt(dialog->geometry.topLeft() + field)
           && e2e->keysTo(title, QStringLiteral("ctrl+a")) && e2e->typeTo(title, path);
}

void TestE2eFiles::saveStartAfreshLoadBack()
{
    const CellList smiley{3, 6, 11, 14, 41, 48, 50, 55, 59, 60, 61, 62};
    const QByteArray expected = ".db %00100100\r\n.db %00100100\r\n.db %00000000\r\n"
                                ".db %00000000\r\n.db %00000000\r\n.db %10000001\r\n"
                                ".db %01000010\r\n.db %00111100\r\n";
    QVERIFY2(drawAndUpdate(smiley), e2e->failure());

    // File, Save hides the editor behind the dialog.
    const QString path = e2e->homePath() + QStringLiteral("/My Sprites/smiley.83B");
    QVERIFY(QDir(e2e->homePath()).mkdir(QStringLiteral("My Sprites")));
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+s")), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(enterPath(QStringLiteral("Save"), savePathField, path, &dialog), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(editorTitle), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + saveOk), e2e->failure());

    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Save")), e2e->failure());
    QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
    QCOMPARE(readFile(path), expected);

    // Start afresh, then load the file back by the menu.
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+n")), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {}), e2e->failure());
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+o")), e2e->failure());
    QVERIFY2(enterPath(QStringLiteral("Load"), loadPathField, path, &dialog), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, smiley), e2e->failure());

    // The Binary Box holds the file's eight lines, without the last line end.
    QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
    QVERIFY2(e2e->clickAt(copyButton()), e2e->failure());
    QVERIFY2(e2e->waitForClipboard("UTF8_STRING", expected.chopped(2)), e2e->failure());
}

void TestE2eFiles::buttonRouteKeepsEditorShownThenCancel()
{
    QVERIFY2(drawAndUpdate({1}), e2e->failure());
    QVERIFY2(e2e->clickAt(saveButton()), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(e2e->waitForWindow(QStringLiteral("Save"), &dialog), e2e->failure());

    // The editor stays on the screen, but takes no clicks while the dialog is
    // up (cell 30 may lie below the dialog, which the desktop places).
    QVERIFY2(e2e->waitForWindow(editorTitle), e2e->failure());
    QVERIFY2(e2e->waitForPixels(cellCentres({30}), white), e2e->failure());
    QVERIFY2(e2e->clickAt(cellCentre(30)), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + saveCancel), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Save")), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {1}), e2e->failure());
    QVERIFY(QDir(e2e->homePath()).entryList(QDir::Files).isEmpty());

    // Back in the editor, clicks work again.
    QVERIFY2(e2e->clickAt(cellCentre(30)), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {1, 30}), e2e->failure());
}

void TestE2eFiles::editorFrameClose_data()
{
    QTest::addColumn<bool>("saveUp");
    QTest::newRow("enabled editor: the program ends") << false;
    QTest::newRow("editor disabled behind Save: ignored, Save stays") << true;
}

void TestE2eFiles::editorFrameClose()
{
    QFETCH(bool, saveUp);
    QVERIFY2(drawAndUpdate({1, 10}), e2e->failure());
    QList<ShownWindow> editors;
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &editors), e2e->failure());
    ShownWindow dialog;
    if (saveUp) {
        QVERIFY2(e2e->clickAt(EditorScreen::saveButton()), e2e->failure());
        QVERIFY2(e2e->waitForWindow(QStringLiteral("Save"), &dialog), e2e->failure());
    }

    QVERIFY2(e2e->closeThroughFrame(editors.first().id), e2e->failure());
    if (!saveUp) {
        int status = -1;
        QVERIFY2(e2e->waitForExit(&status), e2e->failure());
        QCOMPARE(status, 0);
        return;
    }
    // Nothing shows that a close was ignored. But the close reached the
    // program before any input sent after it, and the program handles its
    // input in order: once a text copied in Save afterwards is on the
    // clipboard, the close has been handled, and Save and the editor stay.
    const QString copied = e2e->scratchPath() + QStringLiteral("/after the close.83B");
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + savePathField), e2e->failure());
    QVERIFY2(e2e->keysTo(QStringLiteral("Save"), QStringLiteral("ctrl+a"))
                     && e2e->typeTo(QStringLiteral("Save"), copied)
                     && e2e->keysTo(QStringLiteral("Save"), QStringLiteral("ctrl+a ctrl+c")),
             e2e->failure());
    QVERIFY2(e2e->waitForClipboard("UTF8_STRING", copied.toUtf8()), e2e->failure());
    QVERIFY(e2e->programRunning());
    QVERIFY2(e2e->waitForWindowCount(QStringLiteral("Save"), 1), e2e->failure());
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + saveCancel), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Save")), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {1, 10}), e2e->failure());

    // Enabled again, the editor closes through its frame as before.
    QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
    QVERIFY2(e2e->closeThroughFrame(editors.first().id), e2e->failure());
    int status = -1;
    QVERIFY2(e2e->waitForExit(&status), e2e->failure());
    QCOMPARE(status, 0);
}

void TestE2eFiles::refusedFileKeepsTheSprite()
{
    const QString path = e2e->homePath() + QStringLiteral("/short.83B");
    QFile bad(path);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(".db %11111111\r\n");
    bad.close();

    QVERIFY2(drawAndUpdate({5, 12}), e2e->failure());
    QVERIFY2(e2e->clickAt(loadButton()), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(enterPath(QStringLiteral("Load"), loadPathField, path, &dialog), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());

    // The refusal comes in a box titled "Error"; Return dismisses it.
    QVERIFY2(e2e->waitForWindow(QStringLiteral("Error")), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Error")), e2e->failure());
    QVERIFY2(e2e->keysTo(QStringLiteral("Error"), QStringLiteral("Return")), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Error")), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {5, 12}), e2e->failure());
    QVERIFY2(e2e->clickAt(cellCentre(13)), e2e->failure());
    QVERIFY2(waitForGrid(*e2e, {5, 12, 13}), e2e->failure());
}

void TestE2eFiles::exportWritesTheDemoSource()
{
    // Rows 5 to 8 only: on a bare X server the dialog opens at the screen's
    // top left, over the editor's first rows.
    QVERIFY2(drawAndUpdate({33, 40, 57, 64}), e2e->failure());
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+e")), e2e->failure());
    const QString title = QStringLiteral("Export A Working ION Demo");
    const QString path = e2e->homePath() + QStringLiteral("/corners.asm");
    ShownWindow dialog;
    QVERIFY2(enterPath(title, exportPathField, path, &dialog), e2e->failure());
    // The editor stays usable beside the dialog; a change made after the
    // opening does not reach the exported copy.
    QVERIFY2(e2e->clickAt(cellCentre(45)), e2e->failure());
    QVERIFY2(e2e->waitForPixels(cellCentres({33, 40, 45, 57, 64}), black), e2e->failure());
    QVERIFY2(e2e->clickAt(updateButton()), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + exportOk), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(title), e2e->failure());

    const QByteArray source = readFile(path);
    QVERIFY(source.endsWith("\r\nEND\r\n"));
    const QList<QByteArray> lines = source.chopped(2).split('\n');
    QCOMPARE(lines.size(), 33);
    QCOMPARE(lines[22], QByteArray("sprite:\r"));
    for (int row = 1; row <= 8; ++row) {
        const QByteArray digits = row == 5 || row == 8 ? "10000001" : "00000000";
        QCOMPARE(lines[22 + row], ".db %" + digits + '\r');
    }
    QCOMPARE(source.size() - lines[0].size() - 1, 492);
}

QTEST_GUILESS_MAIN(TestE2eFiles)
#include "tst_e2e_files.moc"
