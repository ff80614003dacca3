#include "e2eharness.h"
#include "editorscreen.h"

#include <QBuffer>
#include <QtTest>

#include <memory>

using CellList = QList<int>;
using EditorScreen::cellsShow;
using EditorScreen::editorTitle;
using EditorScreen::white;

namespace {

const QByteArray designTimeText = QByteArrayLiteral("    Binary Box\r\n");

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}

class TestE2eEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsWithWhiteCellsAtDesignPlaces();
    void clicksToggleCells_data();
    void clicksToggleCells();
    void backgroundClickChangesNoCell_data();
    void backgroundClickChangesNoCell();
    void pressAndReleaseGestures_data();
    void pressAndReleaseGestures();
    void copyRightAfterStartGivesDesignText();
    void updateThenCopyPutsBinaryBox_data();
    void updateThenCopyPutsBinaryBox();
    void copyButtonKeepsOtherFormatsMenuClears();
    void quitAnsweredYesEnds();
    void quitAnsweredNoKeepsRunning_data();
    void quitAnsweredNoKeepsRunning();

private:
    bool waitForQuitBox(quint64 editor, ShownWindow *box);

    std::unique_ptr<E2eHarness> e2e;
};

void TestE2eEditor::init()
{
    e2e = std::make_unique<E2eHarness>();
    QVERIFY2(e2e->start(), e2e->failure());
}

void TestE2eEditor::cleanup()
{
    e2e.reset();
}

// The Quit box bears the program's name, as the editor does: waits for a
// second shown window of that title, and names the one that is not the editor.
bool TestE2eEditor::waitForQuitBox(quint64 editor, ShownWindow *box)
{
    QList<ShownWindow> windows;
    if (!e2e->waitForWindowCount(editorTitle, 2, &windows))
        return false;
    *box = windows[0].id == editor ? windows[1] : windows[0];
    return true;
}

void TestE2eEditor::startsWithWhiteCellsAtDesignPlaces()
{
    QList<ShownWindow> windows;
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &windows), e2e->failure());
    const QRect frame = windows.first().geometry;
    const QRect client = EditorScreen::clientArea;
    // The window is exactly its menu bar over the client area, and stays at
    // its design place under a window manager, whose frame is a window apart.
    QCOMPARE(frame.left(), client.left());
    QCOMPARE(frame.width(), client.width());
    QCOMPARE(frame.bottom(), client.bottom());
    QVERIFY(frame.top() < client.top());

    quint64 focused = 0;
    QVERIFY2(e2e->focusedWindow(&focused), e2e->failure());
    QCOMPARE(focused, windows.first().id);

    QImage screen;
    QVERIFY2(e2e->screenshot(&screen), e2e->failure());
    QCOMPARE(screen.size(), QSize(1024, 768));
    QString why;
    QVERIFY2(cellsShow(screen, EditorScreen::cellsOtherThan({}), white, &why), qPrintable(why));
    // Just outside every cell, in the 2-pixel gaps and around the grid,
    // lies the window's background.
    for (int k = 1; k <= 64; ++k) {
        const QRect place = EditorScreen::cell(k);
        const QPoint centre = EditorScreen::cellCentre(k);
        const QPoint outside[] = {{place.left() - 1, centre.y()},  {place.right() + 1, centre.y()},
                                  {place.right() + 2, centre.y()}, {centre.x(), place.top() - 1},
                                  {centre.x(), place.bottom() + 1}, {centre.x(), place.bottom() + 2}};
        for (const QPoint &point : outside) {
            QVERIFY2(screen.pixelColor(point).rgb() != white.rgb(),
                     qPrintable(QStringLiteral("white beside cell %1 at (%2,%3)")
                                        .arg(k)
                                        .arg(point.x())
                                        .arg(point.y())));
        }
    }
}

void TestE2eEditor::clicksToggleCells_data()
{
    QTest::addColumn<CellList>("cells");
    QTest::newRow("top left") << CellList{1};
    QTest::newRow("four corners") << CellList{1, 8, 57, 64};
    QTest::newRow("neighbours across a gap") << CellList{27, 28, 35, 36};
    QTest::newRow("diagonal") << CellList{1, 10, 19, 28, 37, 46, 55, 64};
}

void TestE2eEditor::clicksToggleCells()
{
    QFETCH(CellList, cells);
    QVERIFY2(EditorScreen::clickCells(*e2e, cells), e2e->failure());
    QVERIFY2(EditorScreen::waitForGrid(*e2e, cells), e2e->failure());

    // A second click on a set cell clears it again, and only it.
    QVERIFY2(e2e->clickAt(EditorScreen::cellCentre(cells.first())), e2e->failure());
    QVERIFY2(EditorScreen::waitForGrid(*e2e, cells.mid(1)), e2e->failure());
}

void TestE2eEditor::backgroundClickChangesNoCell_data()
{
    const QPoint origin = EditorScreen::clientOrigin;
    QTest::addColumn<QPoint>("at");
    QTest::newRow("gap between two cells") << origin + QPoint(48 + 22, 64 + 11);
    QTest::newRow("gap between two rows") << origin + QPoint(48 + 11, 64 + 23);
    QTest::newRow("inside the grid frame") << origin + QPoint(40, 100);
    QTest::newRow("grid frame line") << origin + QPoint(32, 100);
    QTest::newRow("above the grid") << origin + QPoint(100, 20);
    QTest::newRow("Binary Box") << origin + QPoint(114, 330);
}

void TestE2eEditor::backgroundClickChangesNoCell()
{
    QFETCH(QPoint, at);
    QVERIFY2(e2e->clickAt(at), e2e->failure());
    // Clicks are handled in order, so once the later click on cell 64 shows,
    // the background click has been handled too.
    QVERIFY2(e2e->clickAt(EditorScreen::cellCentre(64)), e2e->failure());
    QVERIFY2(EditorScreen::waitForGrid(*e2e, {64}), e2e->failure());
}

void TestE2eEditor::pressAndReleaseGestures_data()
{
    // Screen points; what happens between the press and the release.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QString>("between");
    QTest::addColumn<CellList>("expected");
    const QPoint cell10 = EditorScreen::cellCentre(10);
    const QPoint gapBeside10 = EditorScreen::cell(10).topRight() + QPoint(2, 11);
    QTest::newRow("press and release on cell 10") << cell10 << cell10 << QString()
                                                  << CellList{10};
    QTest::newRow("press in the gap, release on cell 10") << gapBeside10 << cell10 << QString()
                                                          << CellList{};
    QTest::newRow("press on cell 10, Ctrl+O, release, Cancel, press in the gap, release on 10")
            << cell10 << cell10 << QStringLiteral("load, release, cancel, press in the gap")
            << CellList{};
}

void TestE2eEditor::pressAndReleaseGestures()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QString, between);
    QFETCH(CellList, expected);

    QVERIFY2(e2e->pressAt(press), e2e->failure());
    if (between == QLatin1String("load, release, cancel, press in the gap")) {
        QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+o")), e2e->failure());
        ShownWindow load;
        QVERIFY2(e2e->waitForWindow(QStringLiteral("Load"), &load), e2e->failure());
        QVERIFY2(e2e->waitForWindowHidden(editorTitle), e2e->failure());
        QVERIFY2(e2e->releaseAt(press), e2e->failure());
        QVERIFY2(e2e->clickAt(load.geometry.topLeft() + EditorScreen::loadCancel), e2e->failure());
        QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
        QVERIFY2(e2e->waitForFocus(editorTitle), e2e->failure());
        QVERIFY2(e2e->pressAt(EditorScreen::cell(10).topRight() + QPoint(2, 11)), e2e->failure());
    } else {
        QVERIFY2(between.isEmpty(), qPrintable(between));
    }
    QVERIFY2(e2e->releaseAt(release), e2e->failure());

    // Input is handled in order: once a later click on cell 64 shows, the
    // gesture has been handled too.
    QVERIFY2(e2e->clickAt(EditorScreen::cellCentre(64)), e2e->failure());
    QVERIFY2(EditorScreen::waitForGrid(*e2e, expected + CellList{64}), e2e->failure());
}

void TestE2eEditor::copyRightAfterStartGivesDesignText()
{
    QVERIFY2(e2e->clickAt(EditorScreen::copyButton()), e2e->failure());
    QVERIFY2(e2e->waitForClipboard("UTF8_STRING", designTimeText), e2e->failure());
    // Whichever text form a pasting program asks for, it gets the same bytes.
    for (const QByteArray &target : {QByteArray("STRING"), QByteArray("text/plain")}) {
        QByteArray text;
        QVERIFY2(e2e->clipboard(target, &text), e2e->failure());
        QCOMPARE(text, designTimeText);
    }
}

void TestE2eEditor::updateThenCopyPutsBinaryBox_data()
{
    QTest::addColumn<CellList>("cells");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty grid") << CellList{}
                                << QByteArray(".db %00000000\r\n.db %00000000\r\n"
                                              ".db %00000000\r\n.db %00000000\r\n"
                                              ".db %00000000\r\n.db %00000000\r\n"
                                              ".db %00000000\r\n.db %00000000");
    QTest::newRow("four corners") << CellList{1, 8, 57, 64}
                                  << QByteArray(".db %10000001\r\n.db %00000000\r\n"
                                                ".db %00000000\r\n.db %00000000\r\n"
                                                ".db %00000000\r\n.db %00000000\r\n"
                                                ".db %00000000\r\n.db %10000001");
    QTest::newRow("diagonal") << CellList{1, 10, 19, 28, 37, 46, 55, 64}
                              << QByteArray(".db %10000000\r\n.db %01000000\r\n"
                                            ".db %00100000\r\n.db %00010000\r\n"
                                            ".db %00001000\r\n.db %00000100\r\n"
                                            ".db %00000010\r\n.db %00000001");
    QTest::newRow("cell 9 starts row 2") << CellList{9}
                                         << QByteArray(".db %00000000\r\n.db %10000000\r\n"
                                                       ".db %00000000\r\n.db %00000000\r\n"
                                                       ".db %00000000\r\n.db %00000000\r\n"
                                                       ".db %00000000\r\n.db %00000000");
}

void TestE2eEditor::updateThenCopyPutsBinaryBox()
{
    QFETCH(CellList, cells);
    QFETCH(QByteArray, text);
    QCOMPARE(text.size(), 118);

    QVERIFY2(EditorScreen::clickCells(*e2e, cells), e2e->failure());
    QVERIFY2(EditorScreen::waitForGrid(*e2e, cells), e2e->failure());
    QVERIFY2(e2e->clickAt(EditorScreen::updateButton()), e2e->failure());
    QVERIFY2(e2e->clickAt(EditorScreen::copyButton()), e2e->failure());
    QVERIFY2(e2e->waitForClipboard("UTF8_STRING", text), e2e->failure());
}

void TestE2eEditor::copyButtonKeepsOtherFormatsMenuClears()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 10));
    picture.setPixelColor(3, 4, Qt::blue);
    const QByteArray png = pngOf(picture);
    QVERIFY(!png.isEmpty());
    QVERIFY2(e2e->putClipboard("image/png", png), e2e->failure());

    QVERIFY2(e2e->clickAt(EditorScreen::copyButton()), e2e->failure());
    QVERIFY2(e2e->waitForClipboard("UTF8_STRING", designTimeText), e2e->failure());
    QByteArray kept;
    QVERIFY2(e2e->clipboard("image/png", &kept), e2e->failure());
    QCOMPARE(kept, png);

    // Ctrl+C runs Edit, Copy To Clipboard, which clears every format first.
    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+c")), e2e->failure());
    QByteArrayList targets;
    QVERIFY2(e2e->waitUntil(
                     [&](QString *note) {
                         if (!e2e->clipboardTargets(&targets))
                             return false;
                         *note = QString::fromLatin1(targets.join(' '));
                         return !targets.contains("image/png") && targets.contains("UTF8_STRING");
                     },
                     QStringLiteral("the clipboard without image/png")),
             e2e->failure());
    QByteArray text;
    QVERIFY2(e2e->clipboard("UTF8_STRING", &text), e2e->failure());
    QCOMPARE(text, designTimeText);
    // Asked for a target it does not offer, Qt answers with no bytes.
    QByteArray gone;
    QVERIFY(!e2e->clipboard("image/png", &gone) || gone.isEmpty());
}

void TestE2eEditor::quitAnsweredYesEnds()
{
    QList<ShownWindow> windows;
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &windows), e2e->failure());
    const quint64 editor = windows.first().id;
    QVERIFY2(e2e->keysTo(editor, QStringLiteral("ctrl+q")), e2e->failure());
    ShownWindow box;
    QVERIFY2(waitForQuitBox(editor, &box), e2e->failure());
    QVERIFY2(e2e->keysTo(box.id, QStringLiteral("Return")), e2e->failure());
    int status = -1;
    QVERIFY2(e2e->waitForExit(&status), e2e->failure());
    QCOMPARE(status, 0);
}

void TestE2eEditor::quitAnsweredNoKeepsRunning_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("Tab to No, then Return") << QStringLiteral("Tab Return");
    QTest::newRow("the N of No") << QStringLiteral("n");
}

void TestE2eEditor::quitAnsweredNoKeepsRunning()
{
    QFETCH(QString, answer);
    QList<ShownWindow> windows;
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &windows), e2e->failure());
    const quint64 editor = windows.first().id;

    QVERIFY2(e2e->keysTo(editor, QStringLiteral("ctrl+q")), e2e->failure());
    ShownWindow box;
    QVERIFY2(waitForQuitBox(editor, &box), e2e->failure());
    QVERIFY2(e2e->keysTo(box.id, answer), e2e->failure());
    QVERIFY2(e2e->waitForWindowCount(editorTitle, 1, &windows), e2e->failure());
    QCOMPARE(windows.first().id, editor);
    QVERIFY(e2e->programRunning());

    // The editor has the keyboard again: a second Ctrl+Q asks again.
    QVERIFY2(e2e->waitForFocus(editor), e2e->failure());
    QVERIFY2(e2e->keysTo(editor, QStringLiteral("ctrl+q")), e2e->failure());
    QVERIFY2(waitForQuitBox(editor, &box), e2e->failure());
    QVERIFY2(e2e->keysTo(box.id, QStringLiteral("Return")), e2e->failure());
    int status = -1;
    QVERIFY2(e2e->waitForExit(&status), e2e->failure());
    QCOMPARE(status, 0);
}

QTEST_GUILESS_MAIN(TestE2eEditor)
#include "tst_e2e_editor.moc"
