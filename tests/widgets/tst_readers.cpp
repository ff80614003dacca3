#include "windowregistry.h"
#include "app/qtplatform.h"
#include "app/textfield.h"
#include "editor/editorwindow.h"
#include "editor/linecontrol.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "support/controls.h"
#include "support/windowsfixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>


// What a screen reader reads of the Binary Box fields, the windows and the
// combo boxes and lists, through Qt's accessibility interfaces as the
// desktop's accessibility bridge reads them. The events a reader hears need
// that bridge, which the offscreen platform lacks: tests/atspi hears them.
class TestReaders : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fieldsReadAsText_data();
    void fieldsReadAsText();
    void fieldReadsLineByLine_data();
    void fieldReadsLineByLine();
    void charactersHaveTheirPlaces_data();
    void charactersHaveTheirPlaces();
    void windowsAreNamedDialogs_data();
    void windowsAreNamedDialogs();
    void messageBoxStaysAnAlert();
    void boxesShowTextAsWritten_data();
    void boxesShowTextAsWritten();
    void listsAreNamedForWhatTheyHold_data();
    void listsAreNamedForWhatTheyHold();
    void editableComboTextIsNamed();
    void textIsOneRunOfAttributes_data();
    void textIsOneRunOfAttributes();
    void folderEntriesOpenWhenPressed_data();
    void folderEntriesOpenWhenPressed();
    void fileEntriesAreChosenWhenPressed_data();
    void fileEntriesAreChosenWhenPressed();
    void comboEntriesAreChosenWhenPressed();
    void decorationsStayOutOfTheWay();
    void pressedMenuItemClosesItsMenu();

private:
    QWidget *field(const QString &name) const;
};

namespace {

// The eight .db lines of a grid whose set cells are given, as the field shows
// them: one "\n" between lines.
QString shownLines(const QList<int> &set)
{
    QStringList lines;
    for (int row = 1; row <= 8; ++row) {
        QString digits;
        for (int column = 1; column <= 8; ++column)
            digits += set.contains(8 * (row - 1) + column) ? u'1' : u'0';
        lines << QStringLiteral(".db %") + digits;
    }
    return lines.join(u'\n');
}

void setCells(EditorWindow *editor, const QList<int> &set)
{
    for (int k : set)
        editor->setCell(k);
}

const QList<int> sprite{1, 10, 19, 28, 37, 46, 55, 64, 8, 57, 22};

}

Q_DECLARE_METATYPE(Step)

void TestReaders::init()
{
    QVERIFY(openWindows());
}

void TestReaders::cleanup()
{
    closeWindows();
}

QWidget *TestReaders::field(const QString &name) const
{
    if (name == QLatin1String("Box"))
        return editor->findChild<TextField *>(name);
    QWidget *exportDialog = windows->loaded(WindowId::Export);
    return exportDialog ? exportDialog->findChild<TextField *>(name) : nullptr;
}

void TestReaders::fieldsReadAsText_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Box at start") << Step() << "Box" << "    Binary Box\n";
    QTest::newRow("Box after New")
            << Step([](EditorWindow *e, WindowRegistry *) { e->Newmen_Click(); }) << "Box"
            << "    Binary Box";
    QTest::newRow("Box rendered") << Step([](EditorWindow *e, WindowRegistry *) {
        setCells(e, sprite);
        e->update_Click();
    }) << "Box" << shownLines(sprite);
    QTest::newRow("BoxCopy of a rendering") << Step([](EditorWindow *e, WindowRegistry *) {
        setCells(e, sprite);
        e->update_Click();
        e->exportmen_Click();
    }) << "BoxCopy" << shownLines(sprite);
}

void TestReaders::fieldsReadAsText()
{
    QFETCH(Step, step);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    if (step)
        step(editor, windows.get());
    QWidget *widget = this->field(field);
    QVERIFY2(widget, qPrintable(field + " not found"));
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(object);

    QCOMPARE(object->role(), QAccessible::EditableText);
    const QAccessible::State state = object->state();
    QVERIFY(state.readOnly);
    QVERIFY(state.multiLine);
    QVERIFY(!state.editable);
    QVERIFY(state.disabled);
    QVERIFY(!state.focusable);
    // Read, never written: a reader finds no way to type into it.
    QVERIFY(!object->editableTextInterface());
    QAccessibleTextInterface *text = object->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(shown.size()));
    QCOMPARE(text->text(0, text->characterCount()), shown);
    QCOMPARE(text->selectionCount(), 0);
    // The value stays the field's exact text, line ends as stored.
    QCOMPARE(object->text(QAccessible::Value), static_cast<TextField *>(widget)->text());
}

void TestReaders::fieldReadsLineByLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("line 1, at its start") << 1 << 0;
    QTest::newRow("line 3, in its digits") << 3 << 7;
    QTest::newRow("line 8, its last digit") << 8 << 12;
}

void TestReaders::fieldReadsLineByLine()
{
    QFETCH(int, line);
    QFETCH(int, column);
    setCells(editor, sprite);
    editor->update_Click();
    QAccessibleTextInterface *text =
            QAccessible::queryAccessibleInterface(field(QStringLiteral("Box")))->textInterface();
    QVERIFY(text);
    const QStringList lines = shownLines(sprite).split(u'\n');
    const int offset = (line - 1) * 14 + column;
    int start = -1;
    int end = -1;
    QString read = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    if (read.endsWith(u'\n'))
        read.chop(1);
    QCOMPARE(read, lines.at(line - 1));
    QCOMPARE(start, (line - 1) * 14);
}

void TestReaders::charactersHaveTheirPlaces_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("first character") << 0;
    QTest::newRow("a digit of line 2") << 14 + 6;
    QTest::newRow("last character") << 8 * 14 - 2;
}

void TestReaders::charactersHaveTheirPlaces()
{
    QFETCH(int, offset);
    setCells(editor, sprite);
    editor->update_Click();
    QWidget *box = field(QStringLiteral("Box"));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box)->textInterface();
    QVERIFY(text);

    const QRect place = text->characterRect(offset);
    QVERIFY2(!place.isEmpty(), "no place for the character");
    const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
    QVERIFY2(field.contains(place),
             qPrintable(QStringLiteral("character at (%1, %2) %3x%4 lies outside the field")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())));
    QCOMPARE(text->offsetAtPoint(place.center()), offset);
    QVERIFY(text->characterRect(text->characterCount()).isEmpty());
}

void TestReaders::windowsAreNamedDialogs_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("editor") << WindowId::Sprite << QAccessible::Window << "Vandrel";
    QTest::newRow("Save") << WindowId::Save << QAccessible::Dialog << "Save";
    QTest::newRow("Load") << WindowId::Load << QAccessible::Dialog << "Load";
    QTest::newRow("export") << WindowId::Export << QAccessible::Dialog
                            << "Export A Working ION Demo";
    QTest::newRow("Author") << WindowId::Author << QAccessible::Dialog << "About the Author";
    QTest::newRow("prog") << WindowId::Prog << QAccessible::Dialog << "About the Program";
}

void TestReaders::windowsAreNamedDialogs()
{
    QFETCH(WindowId, id);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    windows->show(id);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(windows->window(id));
    QVERIFY(window);
    QCOMPARE(window->role(), role);
    QCOMPARE(window->text(QAccessible::Name), name);
    QVERIFY(!window->state().invisible);
}

void TestReaders::messageBoxStaysAnAlert()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vandrel"),
                    QStringLiteral("Are you sure you want to quit?"),
                    QMessageBox::Yes | QMessageBox::No, editor);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(object);
    QCOMPARE(object->role(), QAccessible::AlertMessage);
}

// The real boxes name paths the user typed, which may look like markup: the
// box shows and reads each text exactly as written.
void TestReaders::boxesShowTextAsWritten_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("text");
    const QString texts[] = {
        QStringLiteral("/home/u/<b>bold</b>.83B: No such file or directory"),
        QStringLiteral("<img src=x onerror=\"alert(1)\">.83B"),
        QStringLiteral("a &amp; b <i>"),
    };
    for (const QString &text : texts) {
        QTest::addRow("error %s", qPrintable(text)) << false << text;
        QTest::addRow("question %s", qPrintable(text)) << true << text;
    }
}

void TestReaders::boxesShowTextAsWritten()
{
    QFETCH(bool, question);
    QFETCH(QString, text);
    QString failure = QStringLiteral("no box came");
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        failure.clear();
        QAccessibleInterface *label = nullptr;
        QAccessibleInterface *object = QAccessible::queryAccessibleInterface(box);
        for (int i = 0; object && i < object->childCount(); ++i) {
            if (object->child(i)->role() == QAccessible::StaticText
                && !object->child(i)->text(QAccessible::Name).isEmpty())
                label = object->child(i);
        }
        if (box->textFormat() != Qt::PlainText)
            failure = QStringLiteral("the box would take its text as markup");
        else if (!label || label->text(QAccessible::Name) != text)
            failure = QStringLiteral("a reader hears \"%1\"")
                              .arg(label ? label->text(QAccessible::Name) : QString());
        box->done(QMessageBox::No);
    });
    QtPlatform platform;
    if (question)
        platform.askYesNo(editor, text);
    else
        platform.showError(editor, QStringLiteral("Error"), text);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestReaders::listsAreNamedForWhatTheyHold_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    const struct
    {
        WindowId id;
        const char *label;
    } dialogs[] = {{WindowId::Save, "Save"}, {WindowId::Load, "Load"},
                   {WindowId::Export, "export"}};
    for (const auto &dialog : dialogs) {
        QTest::addRow("%s drive list", dialog.label)
                << dialog.id << "Drive1" << QAccessible::ComboBox << "Drive";
        QTest::addRow("%s folder list", dialog.label)
                << dialog.id << "Dir1" << QAccessible::List << "Folder";
    }
    QTest::newRow("Load file list") << WindowId::Load << "File1" << QAccessible::List << "Files";
    QTest::newRow("Load file type")
            << WindowId::Load << "Combo1" << QAccessible::ComboBox << "File type";
}

void TestReaders::listsAreNamedForWhatTheyHold()
{
    QFETCH(WindowId, id);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QWidget *widget = windows->window(id)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(object);
    QCOMPARE(object->role(), role);
    QCOMPARE(object->text(QAccessible::Name), name);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Its choice is its value, never its name.
        QVERIFY(!combo->currentText().isEmpty());
        QCOMPARE(object->text(QAccessible::Value), combo->currentText());
        QCOMPARE(object->childCount(), combo->isEditable() ? 2 : 1);
        QAccessibleInterface *list = object->child(0);
        QVERIFY(list);
        QCOMPARE(list->object(), combo->view());
        QCOMPARE(object->indexOfChild(list), 0);
        QVERIFY(object->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::showMenuAction()));
    }
}

void TestReaders::editableComboTextIsNamed()
{
    auto *combo = windows->window(WindowId::Load)->findChild<QComboBox *>(QStringLiteral("Combo1"));
    QVERIFY(combo);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(combo);
    QAccessibleInterface *textPart = object->child(1);
    QVERIFY(textPart);
    QCOMPARE(textPart->object(), combo->lineEdit());
    QCOMPARE(textPart->role(), QAccessible::EditableText);
    QCOMPARE(textPart->text(QAccessible::Name), QStringLiteral("File type"));
    QCOMPARE(object->indexOfChild(textPart), 1);
    QCOMPARE(textPart->text(QAccessible::Value), QStringLiteral("*.83B Files"));
}

// A reader on Linux cuts what it speaks along the runs of text attributes:
// each text of the dialogs, a path field's or the drive box's, is one run
// from its start to its end, and reads whole.
void TestReaders::textIsOneRunOfAttributes_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("control");
    QTest::newRow("Save's path field") << WindowId::Save << "Path";
    QTest::newRow("Load's path field") << WindowId::Load << "Path";
    QTest::newRow("Load's file type, its text part") << WindowId::Load << "Combo1";
#ifdef Q_OS_LINUX
    QTest::newRow("Save's drive box") << WindowId::Save << "Drive1";
#endif
}

void TestReaders::textIsOneRunOfAttributes()
{
    QFETCH(WindowId, id);
    QFETCH(QString, control);
    auto *widget = windows->window(id)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
        object = QAccessible::queryAccessibleInterface(combo->lineEdit());
    QVERIFY(object);
    QAccessibleTextInterface *text = object->textInterface();
    QVERIFY2(text, "no text to read");
    const int count = text->characterCount();
    QVERIFY(count > 0);
    const QString shown = qobject_cast<QComboBox *>(widget) && !qobject_cast<QComboBox *>(widget)->lineEdit()
            ? qobject_cast<QComboBox *>(widget)->currentText()
            : object->text(QAccessible::Value);
    QCOMPARE(text->text(0, count), shown);
#ifdef Q_OS_LINUX
    for (int offset : {0, count / 2, count - 1}) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, count);
    }
#endif
}

void TestReaders::folderEntriesOpenWhenPressed_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("pathField");
    // The path field once Sprites is opened, below the home folder; empty
    // where opening a folder leaves it as it was.
    QTest::addColumn<QString>("pathInSprites");
    QTest::newRow("Save") << WindowId::Save << "Path" << "/Sprites/filename.83B";
    QTest::newRow("Load") << WindowId::Load << "Path" << "";
    QTest::newRow("export") << WindowId::Export << "Text1" << "/Sprites/filename.asm";
}

// A reader's user opens folders as a mouse user does with a double-click:
// by pressing the entry. Only the press opens; a selection does not.
void TestReaders::folderEntriesOpenWhenPressed()
{
    QFETCH(WindowId, id);
    QFETCH(QString, pathField);
    QFETCH(QString, pathInSprites);
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites/Old")));
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Empty")));
    const auto native = [](const QString &path) { return QDir::toNativeSeparators(path); };
    windows->show(id);
    QWidget *dialog = windows->window(id);
    VERIFY_SHOWN_AND_ENABLED(dialog);
    FIND_CONTROL(FolderList, folders, dialog, "Dir1");
    FIND_CONTROL(QLineEdit, path, dialog, pathField);
    folders->setFolder(home());
    const QString pathAtHome = path->text();

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(folders);
    QVERIFY(list);
    const auto entryNames = [list] {
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names << list->child(i)->text(QAccessible::Name);
        return names;
    };
    const auto rowNames = [folders] {
        QStringList names;
        for (int row = 0; row < folders->model()->rowCount(); ++row)
            names << folders->model()->index(row, 0).data().toString();
        return names;
    };
    QCOMPARE(entryNames(), rowNames());
    QVERIFY2(entryNames().contains(QStringLiteral("Empty")),
             qPrintable(entryNames().join(", ") + " in " + folders->folderPath()));

    const int row = int(entryNames().indexOf(QStringLiteral("Sprites")));
    QVERIFY(row >= 0);
    QAccessibleInterface *entry = list->child(row);
    QCOMPARE(entry->role(), QAccessible::ListItem);
    QCOMPARE(entry->parent(), list);
    QCOMPARE(list->indexOfChild(entry), row);
    QCOMPARE(list->childAt(entry->rect().center().x(), entry->rect().center().y()), entry);
    QVERIFY(entry->state().selectable);
    QVERIFY(!entry->state().selected);

    QAccessibleActionInterface *action = entry->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                 QAccessibleActionInterface::toggleAction()}));
    action->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(entry->state().selected);
    QCOMPARE(folders->folderPath(), native(home()));

    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(folders->folderPath(), native(home() + "/Sprites"));
    QCOMPARE(path->text(), pathInSprites.isEmpty() ? pathAtHome : native(home() + pathInSprites));
    // The entries are what the list holds now.
    QCOMPARE(entryNames(), rowNames());
    QVERIFY(entryNames().contains(QStringLiteral("Old")));

    // An open folder above, pressed, is opened again.
    const int up = int(entryNames().indexOf(QFileInfo(home()).fileName()));
    QVERIFY(up >= 0);
    list->child(up)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(folders->folderPath(), native(home()));

    // A hidden list opens nothing.
    dialog->hide();
    const int again = int(entryNames().indexOf(QStringLiteral("Sprites")));
    QVERIFY(list->child(again)->actionInterface()->actionNames().isEmpty());
    list->child(again)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(folders->folderPath(), native(home()));
}

void TestReaders::fileEntriesAreChosenWhenPressed_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
}

// Either action chooses the file as a click does, the entry selected already
// too: after Cancel has left " " in the path field, choosing the same file
// again must put its path back.
void TestReaders::fileEntriesAreChosenWhenPressed()
{
    QFETCH(QString, action);
    for (const char *name : {"a.83B", "b.83B"}) {
        QFile file(home() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    windows->show(WindowId::Load);
    QWidget *dialog = windows->window(WindowId::Load);
    VERIFY_SHOWN_AND_ENABLED(dialog);
    FIND_CONTROL(QAbstractItemView, files, dialog, "File1");
    FIND_CONTROL(QLineEdit, path, dialog, "Path");
    FIND_CONTROL(FolderList, folders, dialog, "Dir1");
    folders->setFolder(home());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(files);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface *entry = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        QCOMPARE(list->child(i)->text(QAccessible::Name),
                 files->model()->index(i, 0).data().toString());
        if (list->child(i)->text(QAccessible::Name) == QLatin1String("b.83B"))
            entry = list->child(i);
    }
    QVERIFY(entry);
    QVERIFY(!entry->state().selected);

    entry->actionInterface()->doAction(action);
    QVERIFY(entry->state().selected);
    QCOMPARE(path->text(), QDir::toNativeSeparators(home() + "/b.83B"));
    path->setText(QStringLiteral(" "));
    entry->actionInterface()->doAction(action);
    QCOMPARE(path->text(), QDir::toNativeSeparators(home() + "/b.83B"));
}

// A combo box's entries, in its popup list, are chosen by a reader's press as
// by its keys: the combo box takes the choice and its handler runs.
void TestReaders::comboEntriesAreChosenWhenPressed()
{
    windows->show(WindowId::Load);
    QWidget *dialog = windows->window(WindowId::Load);
    VERIFY_SHOWN_AND_ENABLED(dialog);
    FIND_CONTROL(QComboBox, combo, dialog, "Combo1");
    FIND_CONTROL(FileList, files, dialog, "File1");
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(combo)->child(0);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("File type"));
    const auto entry = [list](const QString &name) -> QAccessibleInterface * {
        for (int i = 0; i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == name)
                return list->child(i);
        }
        return nullptr;
    };
    QVERIFY(entry(QStringLiteral("*.83B Files")));
    QAccessibleInterface *all = entry(QStringLiteral("All Files"));
    QVERIFY(all);

    combo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    all->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(combo->currentText(), QStringLiteral("All Files"));
    QCOMPARE(files->pattern(), QStringLiteral("*.*"));
    QTRY_VERIFY(!combo->view()->isVisible());

    combo->showPopup();
    entry(QStringLiteral("*.83B Files"))->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    QCOMPARE(combo->currentText(), QStringLiteral("*.83B Files"));
    QCOMPARE(files->pattern(), QStringLiteral("*.83B"));
}

// The design's lines say they are invisible, so a reader stepping through the
// editor meets no nameless shapes; a message box's icon is passed over too.
void TestReaders::decorationsStayOutOfTheWay()
{
    // LineControl has no meta-object of its own, so findChildren would match
    // every widget.
    QList<QWidget *> lines;
    for (QWidget *widget : editor->findChildren<QWidget *>()) {
        if (dynamic_cast<LineControl *>(widget))
            lines << widget;
    }
    QCOMPARE(lines.size(), 9);
    for (QWidget *line : lines) {
        QAccessibleInterface *object = QAccessible::queryAccessibleInterface(line);
        QVERIFY(object);
        QVERIFY2(object->state().invisible, qPrintable(line->objectName()));
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("text"));
    auto *icon = box.findChild<QWidget *>(QStringLiteral("qt_msgboxex_icon_label"));
    QVERIFY(icon);
    QVERIFY(QAccessible::queryAccessibleInterface(icon)->state().invisible);
}

// A reader presses a menu item through its action, not by a click: the menu
// closes as it does for a click.
void TestReaders::pressedMenuItemClosesItsMenu()
{
    // New opens no window, which would close the menu by itself.
    auto *menu = editor->findChild<QMenu *>(QStringLiteral("File"));
    QVERIFY(menu);
    menu->popup(editor->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(menu);
    QAccessibleInterface *item = nullptr;
    for (int i = 0; i < object->childCount(); ++i) {
        if (object->child(i)->text(QAccessible::Name) == QLatin1String("New"))
            item = object->child(i);
    }
    QVERIFY(item);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!menu->isVisible());
}

QTEST_MAIN(TestReaders)
#include "tst_readers.moc"
