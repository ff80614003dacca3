/*
 * Drives the sprite editor with simulated mouse and key events, and with some command slots called
 * directly, then compares the cells, the Box text and what the fake platform recorded with fixed
 * expectations. Each test function and data row gets its own openWindows and closeWindows, and
 * works through the fixture's editor, windows and platform members. The grid and the Box are
 * separate state: clicks and fill change cells alone, and the grid reaches the Box only when
 * update runs, so tests that need rendered text must run update first. Functions ending in _data
 * supply the rows that their namesakes fetch.
 */
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "editor/spritegrid.h"
#include "app/textfield.h"
#include "support/cells.h"
#include "support/controls.h"
#include "support/windowsfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots as tests, while the helpers in the plain private section are left
// alone. QObject has to stay the first base class, because moc requires it.
class TestEditor : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsAsDesigned();
    void cellsAndControlsAtDesignPlaces();
    void menusAsDesigned();
    void clickTogglesExactlyOneCell();
    void pressAndReleaseGestures_data();
    void pressAndReleaseGestures();
    void updateRendersTheGrid();
    void newAndFillLeaveBoxSeparate();
    void copyCommandsTakeBoxNotGrid();
    void backgroundClicksBeep_data();
    void backgroundClicksBeep();
    void disabledEditorIgnoresInput_data();
    void disabledEditorIgnoresInput();
    void shortcutsRunMenuItems();
    void quitAnsweredNoChangesNothing();
    void quitAnsweredYesEnds();
    void frameClose_data();
    void frameClose();

private:
    void clickCell(int k);
    void clickWindowAt(QPoint at);
};

// Qt Test calls this before each test function and again before each data row. A failed check here
// keeps that test from running, so no test body starts with windows that did not open.
void TestEditor::init()
{
    QVERIFY(openWindows());
    // Shortcuts and focus checks need an active window, and activation arrives from the window
    // system some time after the window is shown, so the wait is done once here.
    QVERIFY(QTest::qWaitForWindowActive(editor));
}

// Tests compare absolute numbers, such as exactly one beep or one question, so each row relies on
// windows and records that hold nothing from the row before.
void TestEditor::cleanup()
{
    closeWindows();
}

// A click on cell k where a user clicks it: inside the grid, at the cell.
void TestEditor::clickCell(int k)
{
    // cellRect answers in the grid's own coordinates, which is what mouseClick wants for its
    // target. The event goes straight to the grid with no search for the widget under the point,
    // so a click can be sent even while the editor is hidden.
    QTest::mouseClick(editor->grid(), Qt::LeftButton, {}, SpriteGrid::cellRect(k).center());
}

// A click at a point of the client area, given to the front-most widget there.
void TestEditor::clickWindowAt(QPoint at)
{
    QWidget *surface = editor->centralWidget();
    // childAt gives null where no child covers the point, and bare background then falls back to
    // the surface itself.
    QWidget *target = surface->childAt(at);
    if (!target)
        target = surface;
    // The point must be converted to the target's coordinates. For a target lying at (104, 272) in
    // the surface, a click at (144, 332) becomes (40, 60).
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(surface, at));
}

void TestEditor::startsAsDesigned()
{
    QCOMPARE(editor->objectName(), QStringLiteral("Sprite"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Vandrel"));
    QCOMPARE(editor->cells(), Cells{});
    // The starting caption ends in a line break, while the one that New puts back has none. The
    // difference reaches copied text, so both forms are compared exactly.
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
    FIND_CONTROL(QWidget, box, editor, "Box");
    FIND_CONTROL(QWidget, grid, editor, "grid");
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    QVERIFY(grid->isVisible());
    // No other window exists at start.
    for (WindowId id : {WindowId::Save, WindowId::Load, WindowId::Author, WindowId::Prog,
                        WindowId::Export})
        QVERIFY(!windows->loaded(id));
}

// Three coordinate systems meet here: the screen for the client area, the client area for the
// controls, and the grid's own for cellRect and cellAt. Translating by grid->pos() goes from grid
// to client area, and subtracting it goes back.
void TestEditor::cellsAndControlsAtDesignPlaces()
{
    QCOMPARE(editor->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(106, 125));
    QCOMPARE(editor->centralWidget()->size(), QSize(376, 404));
    FIND_CONTROL(QWidget, grid, editor, "grid");
    // Eight cells of 22 pixels and seven gaps of 2 make 8 * 22 + 7 * 2 = 190, so the grid ends
    // exactly at its last cell.
    QCOMPARE(grid->geometry(), QRect(48, 64, 190, 190));
    for (int k = 1; k <= 64; ++k) {
        const int row = cellRow(k), column = cellColumn(k);
        // Cells repeat every 24 pixels, 22 of cell and 2 of gap. Cell 10 is in row 2, column 2, so
        // it starts at (72, 88) and its last pixel is (93, 109).
        const QRect expected(48 + 24 * (column - 1), 64 + 24 * (row - 1), 22, 22);
        QCOMPARE(SpriteGrid::cellRect(k).translated(grid->pos()), expected);
        // Every pixel of the cell is the cell's; the two-pixel gaps are no cell's.
        for (const QPoint corner : {expected.topLeft(), expected.bottomRight()})
            QCOMPARE(SpriteGrid::cellAt(corner - grid->pos()), k);
        // QRect's bottomRight is the last pixel inside the cell. One step right is the first gap
        // pixel and two steps down is the second. For column 8 and row 8 these points lie outside
        // the grid, where cellAt must also answer 0.
        QCOMPARE(SpriteGrid::cellAt(expected.bottomRight() - grid->pos() + QPoint(1, 0)), 0);
        QCOMPARE(SpriteGrid::cellAt(expected.bottomRight() - grid->pos() + QPoint(0, 2)), 0);
    }

    const struct {
        const char *name;
        QRect place;
        const char *caption;
    } buttons[] = {{"update", {280, 16, 89, 73}, "Update Binary Box"},
                   {"copy", {280, 104, 89, 73}, "Copy Binary Box to Clipboard"},
                   {"Command1", {280, 192, 89, 73}, "Save Binary Box as..."},
                   {"Command2", {280, 280, 89, 73}, "Load 83B File"}};
    // Filled in the order of the table above, so that order also serves as the expected focus
    // order below.
    QList<QWidget *> column;
    for (const auto &button : buttons) {
        FIND_CONTROL(QPushButton, widget, editor, button.name);
        QCOMPARE(widget->geometry(), button.place);
        QCOMPARE(widget->text(), QLatin1String(button.caption));
        QVERIFY(!widget->isDefault());
        column << widget;
    }
    const struct {
        const char *name;
        QRect place;
    } others[] = {{"Box", {104, 272, 81, 121}},
                  {"Line9", {32, 48, 225, 1}},
                  {"Line7", {32, 48, 1, 217}},
                  {"Line1", {272, 0, 1, 409}},
                  {"Line5", {96, 400, 97, 1}}};
    for (const auto &other : others) {
        FIND_CONTROL(QWidget, widget, editor, other.name);
        QCOMPARE(widget->geometry(), other.place);
    }

    // Focus starts at update and moves down the button column.
    QCOMPARE(QApplication::focusWidget(), column[0]);
    // Stops one short of the end, since each step looks at a pair. Where focus goes after the last
    // button is left open.
    for (int i = 0; i + 1 < column.size(); ++i)
        QCOMPARE(column[i]->nextInFocusChain(), column[i + 1]);
}

// Each item is flattened to "objectName|text|shortcut", so a whole menu is compared as one list,
// including the order and number of its items.
void TestEditor::menusAsDesigned()
{
    const QList<QAction *> menus = editor->menuBar()->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"File", "Edit", "About"}));

    const QStringList expected[] = {
        {"Newmen|New|Ctrl+N", "Savemen|Save|Ctrl+S", "Openmen|Open|Ctrl+O",
         "exportmen|Export Ion demo (*.asm)|Ctrl+E", "Quitmen|Quit|Ctrl+Q"},
        {"copymen|Copy To Clipboard|Ctrl+C", "fillmen|Fill Draw Box|Ctrl+F"},
        {"authormen|The Author|Ctrl+A", "programmen|The Program|Ctrl+P"}};
    // Object names are listed apart from the titles because they need not agree: the menu titled
    // About is named aboutmen. Index m ties together the menu, its name and its row in expected.
    const QStringList names{"File", "Edit", "aboutmen"};
    for (int m = 0; m < 3; ++m) {
        QMenu *menu = menus[m]->menu();
        QCOMPARE(menu->objectName(), names[m]);
        QStringList items;
        for (QAction *item : menu->actions()) {
            QVERIFY(!item->isSeparator());
            QVERIFY(item->isEnabled());
            // PortableText spells shortcuts the same on each platform, for example "Ctrl+N". The
            // native form would use other symbols on macOS.
            items << item->objectName() + '|' + item->text() + '|'
                         + item->shortcut().toString(QKeySequence::PortableText);
        }
        QCOMPARE(items, expected[m]);
    }
}

void TestEditor::clickTogglesExactlyOneCell()
{
    clickCell(10);
    QCOMPARE(editor->cells(), cellsFrom({10}));
    clickCell(64);
    QCOMPARE(editor->cells(), cellsFrom({10, 64}));
    // The second click lands on the black image now showing, and clears it.
    clickCell(10);
    QCOMPARE(editor->cells(), cellsFrom({64}));
    // A press on one cell and a release on another is no click.
    QTest::mousePress(editor->grid(), Qt::LeftButton, {}, SpriteGrid::cellRect(1).center());
    QTest::mouseRelease(editor->grid(), Qt::LeftButton, {}, SpriteGrid::cellRect(2).center());
    QCOMPARE(editor->cells(), cellsFrom({64}));
    // Clicks that hit cells make no sound, and the Box keeps its caption because update has not
    // run.
    QCOMPARE(platform.beeps, 0);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

void TestEditor::pressAndReleaseGestures_data()
{
    // Points in the grid's own coordinates; what happens between the press and
    // the release, as a user does it.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QString>("between");
    QTest::addColumn<CellList>("expected");
    const QPoint cell10 = SpriteGrid::cellRect(10).center();
    const QPoint cell11 = SpriteGrid::cellRect(11).center();
    // topRight is the last pixel column of cell 10, so adding 2 gives the second gap pixel, one
    // before cell 11 begins. Going 10 down keeps the point level with the cells.
    const QPoint gapBeside10 = SpriteGrid::cellRect(10).topRight() + QPoint(2, 10);
    QTest::newRow("press and release on cell 10") << cell10 << cell10 << QString() << CellList{10};
    QTest::newRow("press on cell 10, release on cell 11") << cell10 << cell11 << QString()
                                                          << CellList{};
    QTest::newRow("press in the gap, release on cell 10") << gapBeside10 << cell10 << QString()
                                                          << CellList{};
    QTest::newRow("press on cell 10, release in the gap") << cell10 << gapBeside10 << QString()
                                                          << CellList{};
    // The first press on cell 10 is released over another window. If the grid still remembered it,
    // the last release on cell 10 would count as a click although the latest press was in the gap.
    QTest::newRow("press on cell 10, Ctrl+O, release, Cancel, press in the gap, release on 10")
            << cell10 << cell10 << QStringLiteral("load, release, cancel, press in the gap")
            << CellList{};
    QTest::newRow("press on cell 10, editor disabled and enabled again")
            << cell10 << cell10 << QStringLiteral("disable, enable") << CellList{};
    QTest::newRow("press on cell 10, editor hidden and shown again")
            << cell10 << cell10 << QStringLiteral("hide, show") << CellList{};
    // Both buttons act on the same cell here, yet pressing the right one while the left is held
    // has to cancel the left click too.
    QTest::newRow("press on cell 10, right press and release on it")
            << cell10 << cell10 << QStringLiteral("right click") << CellList{};
}

// Plays one row: press, the steps named by between, release, then the comparison. The names are
// matched as exact strings, so a new row needs a matching branch here.
void TestEditor::pressAndReleaseGestures()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QString, between);
    QFETCH(CellList, expected);
    SpriteGrid *grid = editor->grid();
    QTest::mousePress(grid, Qt::LeftButton, {}, press);
    if (between == QLatin1String("load, release, cancel, press in the gap")) {
        QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
        QWidget *load = windows->loaded(WindowId::Load);
        // The null check stands first so that the wait is only reached with a window to wait for.
        QVERIFY(load && QTest::qWaitForWindowActive(load));
        QVERIFY(!editor->isVisible());
        // The release lands on whatever is under the pointer now: Load.
        QTest::mouseRelease(load, Qt::LeftButton, {}, QPoint(5, 5));
        FIND_CONTROL(QWidget, cancel, load, "Command2");
        click(cancel);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        QTest::mousePress(grid, Qt::LeftButton, {}, SpriteGrid::cellRect(10).topRight()
                                                            + QPoint(2, 10));
    } else if (between == QLatin1String("disable, enable")) {
        // The switch goes through the registry with the button still held, so the grid has to
        // forget the press without seeing a release.
        windows->disable(WindowId::Sprite);
        windows->enable(WindowId::Sprite);
    } else if (between == QLatin1String("hide, show")) {
        windows->hide(WindowId::Sprite);
        windows->show(WindowId::Sprite);
        QVERIFY(QTest::qWaitForWindowActive(editor));
    } else if (between == QLatin1String("right click")) {
        QTest::mouseClick(grid, Qt::RightButton, {}, press);
    } else {
        // A name without a branch fails and prints itself. Otherwise a misspelled row would run as
        // a plain press and release.
        QVERIFY2(between.isEmpty(), qPrintable(between));
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, release);
    QCOMPARE(editor->cells(), cellsFrom(expected));
}

void TestEditor::updateRendersTheGrid()
{
    // Steps of 9 go one row down and one column right, which draws the diagonal. Each line then
    // has its one in a different place, so swapped rows or mirrored columns would show. Column 1
    // is the leftmost digit.
    for (int k : {1, 10, 19, 28, 37, 46, 55, 64})
        clickCell(k);
    FIND_CONTROL(QWidget, update, editor, "update");
    click(update);
    // The line breaks stand between the lines and none follows the last, so eight lines carry
    // seven breaks.
    QCOMPARE(editor->boxText(), QStringLiteral(".db %10000000\r\n.db %01000000\r\n.db %00100000\r\n"
                                               ".db %00010000\r\n.db %00001000\r\n.db %00000100\r\n"
                                               ".db %00000010\r\n.db %00000001"));
    FIND_CONTROL(TextField, box, editor, "Box");
    QCOMPARE(box->text(), editor->boxText());

    // All eight lines show whole inside the field, each on a line of its own.
    const QFontMetrics metrics(box->shownFont());
    const QRect inside = box->contentsRect();
    QVERIFY(metrics.horizontalAdvance(QStringLiteral(".db %00000000")) < inside.width());
    QVERIFY(8 * metrics.lineSpacing() <= inside.height());
}

// Calls the command slots directly, without the menu. The wiring of New and Fill to their
// shortcuts is covered by shortcutsRunMenuItems.
void TestEditor::newAndFillLeaveBoxSeparate()
{
    editor->fillmen_Click();
    QCOMPARE(editor->cells(), fullGrid());
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));

    editor->update_Click();
    QCOMPARE(editor->boxText(), QStringLiteral(".db %11111111\r\n").repeated(7)
                                    + QStringLiteral(".db %11111111"));
    // Filling a full grid must leave it full. A fill that toggled cells as clicks do would empty
    // it.
    editor->fillmen_Click();
    QCOMPARE(editor->cells(), fullGrid());

    editor->Newmen_Click();
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box"));
    // Update puts rendered lines into the Box first, so the second New has something to replace
    // with the caption.
    editor->update_Click();
    editor->Newmen_Click();
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box"));
}

void TestEditor::copyCommandsTakeBoxNotGrid()
{
    FIND_CONTROL(QWidget, copy, editor, "copy");
    FIND_CONTROL(QWidget, update, editor, "update");
    click(copy);
    QCOMPARE(platform.clipboardText, QStringLiteral("    Binary Box\r\n"));

    clickCell(1);
    click(update);
    // Taken before cell 2 is clicked. Both copy commands must deliver this older text, which shows
    // that they read the Box and not the cells.
    const QString rendered = editor->boxText();
    clickCell(2);  // not rendered
    // The two commands copy the same text but treat other clipboard data differently: the copy
    // button leaves the flag set, the menu command clears it.
    platform.clipboardHasOtherData = true;
    click(copy);
    QCOMPARE(platform.clipboardText, rendered);
    QVERIFY(platform.clipboardHasOtherData);
    editor->copymen_Click();
    QCOMPARE(platform.clipboardText, rendered);
    QVERIFY(!platform.clipboardHasOtherData);

    editor->Newmen_Click();
    editor->copymen_Click();
    QCOMPARE(platform.clipboardText, QStringLiteral("    Binary Box"));

    // A clipboard that refuses the text (a browser may) is reported, never
    // passed over in silence.
    platform.clipboardRefusal = QStringLiteral("Write permission denied.");
    // Each command must report its own refusal, hence exactly two errors below.
    click(copy);
    editor->copymen_Click();
    QCOMPARE(platform.errors.size(), 2);
    for (const FakePlatform::Box &error : platform.errors) {
        QCOMPARE(error.title, QStringLiteral("Error"));
        QVERIFY2(error.text.contains(platform.clipboardRefusal), qPrintable(error.text));
    }
}

void TestEditor::backgroundClicksBeep_data()
{
    // Points of the client area.
    QTest::addColumn<QPoint>("at");
    // Cell 1 covers x 48 to 69 and y 64 to 85. Here x is 70, the first gap pixel. In the next row
    // y is 87, the last pixel before cell 9 starts at 88.
    QTest::newRow("gap between cells 1 and 2") << QPoint(48 + 22, 64 + 10);
    QTest::newRow("gap between rows 1 and 2") << QPoint(48 + 10, 64 + 23);
    QTest::newRow("corner where four cells meet") << QPoint(48 + 23, 64 + 23);
    // The frame lines run at x 32 and y 48, and the grid starts at (48, 64), so (40, 56) lies in
    // the strip between them.
    QTest::newRow("margin inside the grid frame") << QPoint(40, 56);
    QTest::newRow("outside every frame") << QPoint(10, 380);
    QTest::newRow("grid frame line") << QPoint(132, 48);
    QTest::newRow("divider line") << QPoint(272, 200);
    QTest::newRow("the disabled Box") << QPoint(144, 332);
}

void TestEditor::backgroundClicksBeep()
{
    QFETCH(QPoint, at);
    clickWindowAt(at);
    // Exactly one beep, so a click that was handled by a child and again by its parent would fail
    // here.
    QCOMPARE(platform.beeps, 1);
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

void TestEditor::disabledEditorIgnoresInput_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("shown and disabled") << false;
    QTest::newRow("hidden and disabled") << true;
}

void TestEditor::disabledEditorIgnoresInput()
{
    QFETCH(bool, hidden);
    FIND_CONTROL(QWidget, update, editor, "update");
    FIND_CONTROL(QWidget, form, editor, "form");
    // With cell 5 set beforehand, a click that gets through shows either way: on cell 1 it would
    // set a cell, on cell 5 it would clear one.
    clickCell(5);
    if (hidden)
        windows->hide(WindowId::Sprite);
    windows->disable(WindowId::Sprite);

    const Cells before = editor->cells();
    // Input that got through would leave traces: Save and Export load a window, New and Fill
    // change cells, Quit asks a question, and Copy writes to the clipboard.
    for (int key : {Qt::Key_S, Qt::Key_N, Qt::Key_F, Qt::Key_O, Qt::Key_E, Qt::Key_Q, Qt::Key_C})
        QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
    clickCell(1);
    clickCell(5);
    click(update);
    click(form, QPoint(10, 380));

    QCOMPARE(editor->cells(), before);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
    QCOMPARE(platform.beeps, 0);
    QCOMPARE(platform.clipboardWrites, 0);
    QVERIFY(platform.questions.isEmpty());
    QVERIFY(!windows->loaded(WindowId::Save) && !windows->loaded(WindowId::Export));

    windows->show(WindowId::Sprite);
    windows->enable(WindowId::Sprite);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The same kind of key event works once the editor is enabled again, so the silence above came
    // from disabling and not from keys that never arrived.
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(editor->cells(), fullGrid());
}

void TestEditor::shortcutsRunMenuItems()
{
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    // Fill does not render, so the text copied is still the starting caption. Filling first also
    // gives Ctrl+N something to clear.
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(platform.clipboardText, QStringLiteral("    Binary Box\r\n"));
    QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box"));
}

void TestEditor::quitAnsweredNoChangesNothing()
{
    clickCell(3);
    // The answer has to be set before the key is sent, since the question is asked and answered
    // while keyClick runs.
    platform.answerYes = false;
    QTest::keyClick(editor, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(platform.questions.size(), 1);
    QCOMPARE(platform.questions[0].text, QStringLiteral("Are you sure you want to quit?"));
    QCOMPARE(platform.ends, 0);
    VERIFY_SHOWN_AND_ENABLED(editor);
    QCOMPARE(editor->cells(), cellsFrom({3}));
}

void TestEditor::quitAnsweredYesEnds()
{
    platform.answerYes = true;
    editor->Quitmen_Click();
    // The fake platform counts the request to end instead of ending the process, so the test can
    // go on and check it.
    QCOMPARE(platform.ends, 1);
}

void TestEditor::frameClose_data()
{
    QTest::addColumn<bool>("saveUp");
    QTest::newRow("enabled editor: the program ends") << false;
    QTest::newRow("editor disabled behind Save: nothing happens") << true;
}

void TestEditor::frameClose()
{
    QFETCH(bool, saveUp);
    clickCell(3);
    FIND_CONTROL(QWidget, update, editor, "update");
    click(update);
    // Kept so that a refused close can be shown to leave the rendered text alone.
    const QString rendered = editor->boxText();
    if (saveUp) {
        FIND_CONTROL(QWidget, save, editor, "Command1");
        click(save);
        QVERIFY(windows->loaded(WindowId::Save));
        QVERIFY(QTest::qWaitForWindowActive(windows->loaded(WindowId::Save)));
        QVERIFY(!editor->isEnabled());
    }

    // The close a window manager asks for, through the editor's native window.
    const bool closed = editor->windowHandle()->close();

    QCOMPARE(closed, !saveUp);
    QCOMPARE(platform.ends, saveUp ? 0 : 1);
    // Unlike the Quit command, closing through the frame asks nothing in either row: it ends the
    // program at once or does nothing.
    QVERIFY(platform.questions.isEmpty());
    if (saveUp) {
        QVERIFY(editor->isVisible() && !editor->isEnabled());
        VERIFY_SHOWN_AND_ENABLED(windows->loaded(WindowId::Save));
        QCOMPARE(editor->cells(), cellsFrom({3}));
        QCOMPARE(editor->boxText(), rendered);
    }
}

// Supplies main with a QApplication and runs the tests. The class is declared in a .cpp file, so
// the moc output has to be included below it.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
