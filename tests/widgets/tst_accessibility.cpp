#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "editor/spritegrid.h"
#include "support/cells.h"
#include "support/controls.h"
#include "support/windowsfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// What a screen reader is told about the editor, read through Qt's
// accessibility interface as an assistive tool reads it.
class TestAccessibility : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gridIsATableOfCheckBoxes_data();
    void gridIsATableOfCheckBoxes();
    void togglingACellClicksIt_data();
    void togglingACellClicksIt();
    void disabledEditorOffersNoToggle();
    void buttonsAreNamed_data();
    void buttonsAreNamed();
    void boxIsNamed();
    void fileDialogControlsAreNamed_data();
    void fileDialogControlsAreNamed();
    void menusAndItemsAreNamed();
    void disabledEditorsMenuItemsDoNothing();

private:
    QAccessibleInterface *cellObject(int k, QString *failure) const;
};

void TestAccessibility::init()
{
    QVERIFY(openWindows());
}

void TestAccessibility::cleanup()
{
    closeWindows();
}

// The object a reader is shown for cell k, found as a reader finds it: the
// grid's table, at the cell's row and column; null with the reason in failure.
QAccessibleInterface *TestAccessibility::cellObject(int k, QString *failure) const
{
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(editor->grid());
    QAccessibleTableInterface *table = grid ? grid->tableInterface() : nullptr;
    if (!table) {
        *failure = QStringLiteral("the grid is not shown as a table");
        return nullptr;
    }
    QAccessibleInterface *cell = table->cellAt(cellRow(k) - 1, cellColumn(k) - 1);
    if (!cell)
        *failure = QStringLiteral("the table has no cell for cell %1").arg(k);
    return cell;
}

void TestAccessibility::gridIsATableOfCheckBoxes_data()
{
    QTest::addColumn<CellList>("set");
    QTest::newRow("empty grid") << CellList{};
    QTest::newRow("row 3, column 5") << CellList{21};
    QTest::newRow("corners") << CellList{1, 8, 57, 64};
    QTest::newRow("full grid") << allCells();
}

void TestAccessibility::gridIsATableOfCheckBoxes()
{
    QFETCH(CellList, set);
    for (int k : set)
        editor->setCell(k);

    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(editor->grid());
    QVERIFY(grid);
    QCOMPARE(grid->role(), QAccessible::Table);
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Sprite grid"));
    QVERIFY(grid->tableInterface());
    QCOMPARE(grid->tableInterface()->rowCount(), 8);
    QCOMPARE(grid->tableInterface()->columnCount(), 8);
    QCOMPARE(grid->childCount(), 64);

    for (int k = 1; k <= cellCount; ++k) {
        QString failure;
        QAccessibleInterface *cell = cellObject(k, &failure);
        QVERIFY2(cell, qPrintable(failure));
        QCOMPARE(cell->role(), QAccessible::CheckBox);
        QCOMPARE(cell->text(QAccessible::Name),
                 QStringLiteral("Row %1, column %2").arg(cellRow(k)).arg(cellColumn(k)));
        QCOMPARE(cell->state().checked, bool(set.contains(k)));
        QVERIFY(cell->state().checkable);
        // Out of the Tab order: a reader reaches the cells by its own review.
        QVERIFY(!cell->state().focusable);
        QCOMPARE(cell->parent(), grid);
        QCOMPARE(grid->indexOfChild(cell), k - 1);
        QCOMPARE(grid->child(k - 1), cell);
        QCOMPARE(cell->tableCellInterface()->rowIndex(), cellRow(k) - 1);
        QCOMPARE(cell->tableCellInterface()->columnIndex(), cellColumn(k) - 1);
        const QRect place(editor->centralWidget()->mapToGlobal(
                                  QPoint(48 + 24 * (cellColumn(k) - 1), 64 + 24 * (cellRow(k) - 1))),
                          QSize(22, 22));
        QCOMPARE(cell->rect(), place);
        QCOMPARE(grid->childAt(place.center().x(), place.center().y()), cell);
    }
    // A gap between cells is no cell.
    const QPoint gap = editor->grid()->mapToGlobal(QPoint(22, 5));
    QCOMPARE(grid->childAt(gap.x(), gap.y()), nullptr);
}

void TestAccessibility::togglingACellClicksIt_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("setBefore");
    QTest::addColumn<QString>("action");
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();
    QTest::newRow("clear cell is set") << 21 << false << toggle;
    QTest::newRow("set cell is cleared") << 21 << true << toggle;
    QTest::newRow("last cell is set") << 64 << false << toggle;
    QTest::newRow("press acts as a click too") << 1 << false << press;
}

void TestAccessibility::togglingACellClicksIt()
{
    QFETCH(int, cell);
    QFETCH(bool, setBefore);
    QFETCH(QString, action);
    if (setBefore)
        editor->setCell(cell);

    QString failure;
    QAccessibleInterface *object = cellObject(cell, &failure);
    QVERIFY2(object, qPrintable(failure));
    QAccessibleActionInterface *actions = object->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(action));
    actions->doAction(action);

    QCOMPARE(editor->cells(), setBefore ? Cells{} : cellsFrom({cell}));
    QCOMPARE(object->state().checked, !setBefore);
    QCOMPARE(platform.beeps, 0);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

void TestAccessibility::disabledEditorOffersNoToggle()
{
    windows->disable(WindowId::Sprite);
    QString failure;
    QAccessibleInterface *cell = cellObject(21, &failure);
    QVERIFY2(cell, qPrintable(failure));
    QVERIFY(cell->state().disabled);
    QVERIFY(cell->actionInterface()->actionNames().isEmpty());
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(editor->cells(), Cells{});
}

void TestAccessibility::buttonsAreNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("update") << "update" << "Update Binary Box"
                            << "Writes the grid into the Binary Box as eight .db lines";
    QTest::newRow("copy") << "copy" << "Copy Binary Box to Clipboard"
                          << "Puts the text of the Binary Box on the clipboard";
    QTest::newRow("Command1") << "Command1" << "Save Binary Box as..."
                              << "Opens the Save window to write the Binary Box to a sprite file";
    QTest::newRow("Command2")
            << "Command2" << "Load 83B File"
            << "Opens the Load window to read a sprite file into the grid and the Binary Box";
}

void TestAccessibility::buttonsAreNamed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    FIND_CONTROL(QWidget, widget, editor, control);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(object);
    QVERIFY(!object->state().invisible);
    QCOMPARE(object->role(), QAccessible::Button);
    QCOMPARE(object->text(QAccessible::Name), name);
    QCOMPARE(object->text(QAccessible::Description), description);
}

void TestAccessibility::boxIsNamed()
{
    FIND_CONTROL(QWidget, box, editor, "Box");
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(box);
    QVERIFY(object);
    QVERIFY(!object->state().invisible);
    QCOMPARE(object->text(QAccessible::Name), QStringLiteral("Binary Box"));
    QCOMPARE(object->text(QAccessible::Description),
             QStringLiteral("The sprite as eight .db lines, written by Update Binary Box"));
    // A reader reads the text itself, and follows it when it changes.
    QCOMPARE(object->role(), QAccessible::EditableText);
    QCOMPARE(object->text(QAccessible::Value), QStringLiteral("    Binary Box\r\n"));
    editor->Newmen_Click();
    QCOMPARE(object->text(QAccessible::Value), QStringLiteral("    Binary Box"));
}

void TestAccessibility::fileDialogControlsAreNamed_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    for (bool load : {false, true}) {
        const char *dialog = load ? "Load " : "Save ";
        QTest::newRow(qPrintable(dialog + QStringLiteral("drive list")))
                << load << "Drive1" << "Drive";
        QTest::newRow(qPrintable(dialog + QStringLiteral("folder list")))
                << load << "Dir1" << "Folder";
        QTest::newRow(qPrintable(dialog + QStringLiteral("path field")))
                << load << "Path" << "Path";
        QTest::newRow(qPrintable(dialog + QStringLiteral("Ok"))) << load << "Command1" << "Ok";
        QTest::newRow(qPrintable(dialog + QStringLiteral("Cancel")))
                << load << "Command2" << "Cancel";
    }
    QTest::newRow("Load file list") << true << "File1" << "Files";
    QTest::newRow("Load file type") << true << "Combo1" << "File type";
}

void TestAccessibility::fileDialogControlsAreNamed()
{
    QFETCH(bool, load);
    QFETCH(QString, control);
    QFETCH(QString, name);
    load ? editor->Openmen_Click() : editor->Savemen_Click();
    QWidget *dialog = windows->loaded(load ? WindowId::Load : WindowId::Save);
    QVERIFY(dialog);
    FIND_CONTROL(QWidget, widget, dialog, control);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(object);
    // On Linux, Qt reads a combo box's current text as its name and leaves
    // the widget's own name to other platforms.
    if (qobject_cast<QComboBox *>(widget))
        QCOMPARE(widget->accessibleName(), name);
    else
        QCOMPARE(object->text(QAccessible::Name), name);
}

void TestAccessibility::menusAndItemsAreNamed()
{
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(editor->menuBar());
    QVERIFY(bar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Menu bar"));

    // Each menu title, then its items with their shortcuts, as a reader reads them.
    QStringList read;
    for (int m = 0; m < bar->childCount(); ++m) {
        QAccessibleInterface *title = bar->child(m);
        QCOMPARE(title->role(), QAccessible::MenuItem);
        QCOMPARE(title->childCount(), 1);
        QAccessibleInterface *menu = title->child(0);
        QCOMPARE(menu->role(), QAccessible::PopupMenu);
        QCOMPARE(menu->text(QAccessible::Name), title->text(QAccessible::Name));
        read << title->text(QAccessible::Name) + ':';
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface *item = menu->child(i);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            read << item->text(QAccessible::Name) + " (" + item->text(QAccessible::Accelerator)
                            + ')';
        }
    }
    QCOMPARE(read, (QStringList{"File:", "New (Ctrl+N)", "Save (Ctrl+S)", "Open (Ctrl+O)",
                                "Export Ion demo (*.asm) (Ctrl+E)", "Quit (Ctrl+Q)", "Edit:",
                                "Copy To Clipboard (Ctrl+C)", "Fill Draw Box (Ctrl+F)", "About:",
                                "The Author (Ctrl+A)", "The Program (Ctrl+P)"}));
}

// While a file dialog is up, a reader's press on an editor menu item runs
// nothing, as a click or a shortcut would not; afterwards it runs again.
void TestAccessibility::disabledEditorsMenuItemsDoNothing()
{
    editor->fillmen_Click();
    editor->Savemen_Click();
    QVERIFY(!editor->isEnabled());

    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(editor->menuBar());
    QVERIFY(bar);
    QAccessibleInterface *fileMenu = bar->child(0)->child(0);
    QAccessibleInterface *newItem = fileMenu->child(0);
    QCOMPARE(newItem->text(QAccessible::Name), QStringLiteral("New"));
    QVERIFY(newItem->state().disabled);
    newItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(editor->cells(), fullGrid());
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));

    windows->loaded(WindowId::Save)->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QVERIFY(editor->isEnabled());
    QVERIFY(!newItem->state().disabled);
    newItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    QCOMPARE(editor->cells(), Cells{});
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
