#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "support/windowsfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <memory>

using CellList = QList<int>;

// What a screen reader is told about the editor, read through Qt's
// accessibility interface as an assistive tool reads it.
class TestAccessibility : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eachCellReadsItsState_data();
    void eachCellReadsItsState();
    void pressingTheShowingImageTogglesTheCell_data();
    void pressingTheShowingImageTogglesTheCell();
    void disabledEditorOffersNoPress();
    void buttonsAreNamed_data();
    void buttonsAreNamed();
    void boxIsNamed();
    void fileDialogControlsAreNamed_data();
    void fileDialogControlsAreNamed();
    void menusAndItemsAreNamed();

private:
    QAccessibleInterface *showingCell(int row, int column, QString *failure) const;
};

namespace {

const QRegularExpression cellName(QStringLiteral("^Row (\\d), column (\\d), (set|clear)$"));

// Calls visit for every object of the tree under root that a reader is shown.
void walkShowing(QAccessibleInterface *root,
                 const std::function<void(QAccessibleInterface *)> &visit)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child || child->state().invisible)
            continue;
        visit(child);
        walkShowing(child, visit);
    }
}

QString expectedName(int k, bool set)
{
    return QStringLiteral("Row %1, column %2, %3")
            .arg(cellRow(k))
            .arg(cellColumn(k))
            .arg(set ? QStringLiteral("set") : QStringLiteral("clear"));
}

}

void TestAccessibility::init()
{
    QVERIFY(openWindows());
}

void TestAccessibility::cleanup()
{
    closeWindows();
}

// The one object a reader is shown for cell (row, column), or null with the
// reason in failure.
QAccessibleInterface *TestAccessibility::showingCell(int row, int column, QString *failure) const
{
    QList<QAccessibleInterface *> found;
    walkShowing(QAccessible::queryAccessibleInterface(editor), [&](QAccessibleInterface *object) {
        const auto match = cellName.match(object->text(QAccessible::Name));
        if (match.hasMatch() && match.captured(1).toInt() == row
            && match.captured(2).toInt() == column)
            found << object;
    });
    if (found.size() != 1) {
        *failure = QStringLiteral("row %1, column %2: %3 objects shown, not one")
                           .arg(row)
                           .arg(column)
                           .arg(found.size());
        return nullptr;
    }
    return found.first();
}

void TestAccessibility::eachCellReadsItsState_data()
{
    QTest::addColumn<CellList>("set");
    QTest::newRow("empty grid") << CellList{};
    QTest::newRow("row 3, column 5") << CellList{21};
    QTest::newRow("corners") << CellList{1, 8, 57, 64};
    QTest::newRow("diagonal") << CellList{1, 10, 19, 28, 37, 46, 55, 64};
    CellList all;
    for (int k = 1; k <= cellCount; ++k)
        all << k;
    QTest::newRow("full grid") << all;
}

void TestAccessibility::eachCellReadsItsState()
{
    QFETCH(CellList, set);
    for (int k : set)
        editor->setCell(k);

    // A reader is shown 64 cell objects, one per cell, each naming its state.
    QStringList shown;
    walkShowing(QAccessible::queryAccessibleInterface(editor), [&](QAccessibleInterface *object) {
        if (cellName.match(object->text(QAccessible::Name)).hasMatch())
            shown << object->text(QAccessible::Name);
    });
    QStringList expected;
    for (int k = 1; k <= cellCount; ++k)
        expected << expectedName(k, set.contains(k));
    shown.sort();
    expected.sort();
    QCOMPARE(shown, expected);

    for (int k = 1; k <= cellCount; ++k) {
        QString failure;
        QAccessibleInterface *cell = showingCell(cellRow(k), cellColumn(k), &failure);
        QVERIFY2(cell, qPrintable(failure));
        QCOMPARE(cell->role(), QAccessible::Button);
        QCOMPARE(cell->text(QAccessible::Description),
                 set.contains(k) ? QStringLiteral("Click to clear this cell")
                                 : QStringLiteral("Click to set this cell"));
        const QRect place(editor->centralWidget()->mapToGlobal(
                                  QPoint(48 + 24 * (cellColumn(k) - 1), 64 + 24 * (cellRow(k) - 1))),
                          QSize(22, 22));
        QCOMPARE(cell->rect(), place);
    }
}

void TestAccessibility::pressingTheShowingImageTogglesTheCell_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<bool>("setBefore");
    QTest::newRow("clear cell is set") << 21 << false;
    QTest::newRow("set cell is cleared") << 21 << true;
    QTest::newRow("last cell is set") << 64 << false;
}

void TestAccessibility::pressingTheShowingImageTogglesTheCell()
{
    QFETCH(int, cell);
    QFETCH(bool, setBefore);
    if (setBefore)
        editor->setCell(cell);

    QString failure;
    QAccessibleInterface *shown = showingCell(cellRow(cell), cellColumn(cell), &failure);
    QVERIFY2(shown, qPrintable(failure));
    QAccessibleActionInterface *actions = shown->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());

    Cells expected{};
    expected[cell - 1] = !setBefore;
    QCOMPARE(editor->cells(), expected);
    shown = showingCell(cellRow(cell), cellColumn(cell), &failure);
    QVERIFY2(shown, qPrintable(failure));
    QCOMPARE(shown->text(QAccessible::Name), expectedName(cell, !setBefore));
    QCOMPARE(platform.beeps, 0);
}

void TestAccessibility::disabledEditorOffersNoPress()
{
    windows->disable(WindowId::Sprite);
    QString failure;
    QAccessibleInterface *shown = showingCell(3, 5, &failure);
    QVERIFY2(shown, qPrintable(failure));
    QVERIFY(shown->state().disabled);
    QVERIFY(!shown->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    shown->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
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
    auto *widget = editor->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(object);
    QVERIFY(!object->state().invisible);
    QCOMPARE(object->role(), QAccessible::Button);
    QCOMPARE(object->text(QAccessible::Name), name);
    QCOMPARE(object->text(QAccessible::Description), description);
}

void TestAccessibility::boxIsNamed()
{
    auto *box = editor->findChild<QWidget *>(QStringLiteral("Box"));
    QVERIFY(box);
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
    auto *widget = dialog->findChild<QWidget *>(control);
    QVERIFY(widget);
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

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
