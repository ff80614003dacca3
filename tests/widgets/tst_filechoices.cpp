// What runs the load dialog's list and combo box handlers, and which paths
// the three file dialogs refuse without waiting: named pipes, devices,
// sockets and folders.
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "files/loaddialog.h"
#include "support/controls.h"
#include "support/testfiles.h"
#include "support/windowsfixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

namespace {

// Eight rows of eight bits, the left half set. Every file in the list gets these same bytes, so
// the list tests tell files apart by name alone, and the Tab test has to write different bytes of
// its own.
const QByteArray spriteBytes = QByteArray(".db %11110000\r\n").repeated(8);

// Uses lstat, which does not follow links: a link to a pipe gives false, and so does a missing
// path. Callers therefore pass the pipe's own path, not the path of a link to it.
bool isFifo(const QString &path)
{
    struct stat seen{};
    return ::lstat(QFile::encodeName(path).constData(), &seen) == 0 && S_ISFIFO(seen.st_mode);
}

// What a row does to the load dialog's file list, or to its file types.
using ListStep = std::function<void(FileList *files)>;
using ComboStep = std::function<void(QComboBox *combo)>;

// Makes a special file at path; false when it could not, with errno set.
using MakeSpecial = std::function<bool(const QString &path)>;

bool makeNamedPipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool makeDevice(const QString &path)
{
    // A node like /dev/null, in the test's own folder: should the refusal
    // ever fail, a save replaces this node and not the system's.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// Binding a Unix socket is what creates its file, so the descriptor is needed only for a moment.
// Returns false when the socket cannot be made, the path does not fit, or bind fails.
bool makeSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool bound = false;
    // The strict comparison leaves room for the terminating null that qstrcpy writes. With the 108
    // bytes Linux gives sun_path, a path of 107 bytes still fits and one of 108 does not.
    if (size_t(native.size()) < sizeof address.sun_path) {
        qstrcpy(address.sun_path, native.constData());
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    // close may overwrite errno, and the tests print errno when they skip a row, so bind's value
    // is kept across the call.
    const int error = errno;
    ::close(fd);  // the socket file stays
    errno = error;
    return bound;
}

// Makes two entries: the pipe at path.fifo and a link to it at path. If the pipe fails, no link is
// tried. The link holds the path as given, so path should be absolute, as it is in the tests.
bool makeLinkToNamedPipe(const QString &path)
{
    return makeNamedPipe(path + ".fifo") && QFile::link(path + ".fifo", path);
}

bool makeFolder(const QString &path)
{
    return QDir().mkdir(path);
}

// The special files that no dialog may write over: how to make each, the
// reason its refusal names, and whether a named pipe stays behind it, at the
// path with pipeSuffix added.
struct SpecialKind
{
    const char *name;
    MakeSpecial make;
    const char *reason;
    bool leavesPipe;
    const char *pipeSuffix;
};

// The link row expects the same reason as the plain pipe, so a refusal has to judge what the link
// points to and not the link. Folders are absent because only the load test covers them.
QList<SpecialKind> specialKinds()
{
    return {
        {"named pipe", makeNamedPipe, "named pipe", true, ""},
        {"link to a named pipe", makeLinkToNamedPipe, "named pipe", true, ".fifo"},
        {"device", makeDevice, "device", false, ""},
        {"socket", makeSocket, "socket", false, ""},
    };
}

}

// Qt Test runs init and cleanup around each row of a test, so every row starts with fresh windows
// and files. The _data slots hand over steps as stored functions, and the test of the same name
// opens the dialog, runs the step and compares the path field, list or errors. openLoadIn must
// succeed before files, combo or pathField is used; the save test works on its dialogs' controls
// directly instead.
class TestFileChoices : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fileListRunsOnlyWhenAnEntryIsSelected_data();
    void fileListRunsOnlyWhenAnEntryIsSelected();
    void tabbingIntoTheFileListKeepsTheTypedPath();
    void comboRunsOnlyWhenAnItemIsChosen_data();
    void comboRunsOnlyWhenAnItemIsChosen();
    void loadRefusesWhatIsNotARegularFile_data();
    void loadRefusesWhatIsNotARegularFile();
    void saveRefusesWhatIsNotARegularFile_data();
    void saveRefusesWhatIsNotARegularFile();

private:
    LoadDialog *openLoadIn(const QString &folder);
    bool control(QWidget *dialog, const char *name, QWidget **found, QString *why);
    FileList *files = nullptr;
    QComboBox *combo = nullptr;
    QLineEdit *pathField = nullptr;
};

// Three names match *.83B and notes.txt does not, so the file list shows whether the pattern is
// the narrow one or *.*.
void TestFileChoices::init()
{
    QVERIFY(openWindows());
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites")));
    for (const char *name : {"alien.83B", "bat.83B", "cat.83B", "notes.txt"})
        QVERIFY(writeFile(home() + "/Sprites/" + name, spriteBytes));
}

// The three pointers refer to controls inside the Load dialog, so they are cleared before the
// windows close and cannot outlast it into the next row.
void TestFileChoices::cleanup()
{
    files = nullptr;
    combo = nullptr;
    pathField = nullptr;
    closeWindows();
}

// Searches the dialog's descendants by object name. A null dialog counts as a missing control. why
// is written only on failure, so one string can serve several calls joined by ||.
bool TestFileChoices::control(QWidget *dialog, const char *name, QWidget **found, QString *why)
{
    *found = dialog ? dialog->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    if (!*found)
        *why = QStringLiteral("the dialog has no control %1").arg(QLatin1String(name));
    return *found;
}

// Opens Load by its button, in folder, and waits until it takes the keyboard.
LoadDialog *TestFileChoices::openLoadIn(const QString &folder)
{
    editor->Command2_Click();
    auto *dialog = qobject_cast<LoadDialog *>(windows->loaded(WindowId::Load));
    // The tests check keyboard focus, which a widget gets only in an active window, so a dialog
    // that does not become active in time counts as not opened.
    if (!dialog || !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    QWidget *found[3] = {};
    QString why;
    if (!control(dialog, "File1", &found[0], &why) || !control(dialog, "Combo1", &found[1], &why)
        || !control(dialog, "Path", &found[2], &why)) {
        qWarning("%s", qPrintable(why));
        return nullptr;
    }
    // A control with the right name but another type becomes null here, and the last line then
    // reports failure by returning null.
    files = qobject_cast<FileList *>(found[0]);
    combo = qobject_cast<QComboBox *>(found[1]);
    pathField = qobject_cast<QLineEdit *>(found[2]);
    // The folder is set through the folder list, not on the file list itself, so the callers'
    // checks of files->names() also show that the file list follows it.
    dialog->findChild<FolderList *>(QStringLiteral("Dir1"))->setFolder(folder);
    return files && combo && pathField ? dialog : nullptr;
}

// Rows 0, 1 and 2 of the list are alien, bat and cat. An empty ListStep means no action, and an
// empty chosen means that nothing may be selected and the typed path must survive.
void TestFileChoices::fileListRunsOnlyWhenAnEntryIsSelected_data()
{
    QTest::addColumn<ListStep>("before");  // before the path is typed
    QTest::addColumn<ListStep>("act");      // with the list holding the focus
    QTest::addColumn<QString>("chosen");   // empty: the typed path stays
    auto clickRow = [](int row) {
        // row is captured by value because the step runs after this _data function has returned.
        // visualRect is in viewport coordinates, so the click goes to the viewport.
        return [row](FileList *files) {
            const QRect place = files->visualRect(files->model()->index(row, 0));
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, place.center());
        };
    };
    auto key = [](Qt::Key key) { return [key](FileList *files) { QTest::keyClick(files, key); }; };

    QTest::newRow("focus enters the list") << ListStep() << ListStep() << "";
    // Widens the pattern, narrows it again and sets the same folder, so the entries are listed
    // anew while the list has the focus. None of this is a choice by the user, so the path must
    // stay.
    QTest::newRow("the list re-lists its files") << ListStep() << ListStep([](FileList *files) {
        files->setPattern(QStringLiteral("*.*"));
        files->setPattern(QStringLiteral("*.83B"));
        files->setFolder(files->folder());
    }) << "";
    QTest::newRow("a click") << ListStep() << ListStep(clickRow(1)) << "bat.83B";
    // The second click leaves the selection as it was, so a handler driven by selection changes
    // alone would miss it. The test types another path between the clicks, and the second click
    // must replace it.
    QTest::newRow("a click on the entry already selected")
            << ListStep(clickRow(1)) << ListStep(clickRow(1)) << "bat.83B";
    // Focus made the first entry current, unselected; Down selects the next.
    QTest::newRow("Down moves the selection") << ListStep() << ListStep(key(Qt::Key_Down))
                                              << "bat.83B";
    QTest::newRow("Space selects the current entry")
            << ListStep() << ListStep(key(Qt::Key_Space)) << "alien.83B";
    QTest::newRow("End selects the last entry") << ListStep() << ListStep(key(Qt::Key_End))
                                                << "cat.83B";
    QTest::newRow("a screen reader's toggle action") << ListStep() << ListStep([](FileList *files) {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(files);
        QAccessibleInterface *cell = list && list->tableInterface()
                ? list->tableInterface()->cellAt(2, 0) : nullptr;
        // A failing QVERIFY returns only from this lambda. The test body checks currentTestFailed
        // after the step for that reason.
        QVERIFY(cell && cell->actionInterface());
        QVERIFY(cell->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::toggleAction()));
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }) << "cat.83B";
    // Selects through the accessibility table, with no mouse or key event, so the path must follow
    // the selection itself and not just input events.
    QTest::newRow("a screen reader's row selection") << ListStep() << ListStep([](FileList *files) {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(files);
        QVERIFY(list && list->tableInterface());
        QVERIFY(list->tableInterface()->selectRow(1));
    }) << "bat.83B";
}

// For the Down row, the path reads typed.83B, focus makes alien current without selecting it, and
// Down selects bat, so the path must end as Sprites/bat.83B. Rows with nothing chosen must still
// show typed.83B and report an empty selected name.
void TestFileChoices::fileListRunsOnlyWhenAnEntryIsSelected()
{
    QFETCH(ListStep, before);
    QFETCH(ListStep, act);
    QFETCH(QString, chosen);
    QVERIFY(openLoadIn(home() + "/Sprites"));
    QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B"}));
    const QString typed = home() + "/typed.83B";

    if (before) {
        before(files);
        QCOMPARE(pathField->text(), home() + "/Sprites/" + chosen);
    }
    // Set after the before step, since that step writes its own choice to the path field. The file
    // need not exist, because nothing is loaded here.
    pathField->setText(typed);
    files->setFocus();
    QTRY_VERIFY(files->hasFocus());
    if (act)
        act(files);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(pathField->text(), chosen.isEmpty() ? typed : home() + "/Sprites/" + chosen);
    QCOMPARE(files->selectedName(), chosen);
}

void TestFileChoices::tabbingIntoTheFileListKeepsTheTypedPath()
{
    // Type a path, Tab past Ok and Cancel into the file list, press Ok: the
    // typed file loads, not the list's first entry.
    const QString typed = home() + "/typed.83B";
    // Only the last bit of each row is set, unlike the listed files with their left half set, so
    // the cells at the end show which file was loaded.
    QVERIFY(writeFile(typed, QByteArray(".db %00000001\r\n").repeated(8)));
    LoadDialog *dialog = openLoadIn(home() + "/Sprites");
    QVERIFY(dialog);
    pathField->setFocus();
    QTRY_VERIFY(pathField->hasFocus());
    pathField->selectAll();
    QTest::keyClicks(pathField, typed);
    // Each Tab goes to whichever widget has the focus by then: Path to Ok, Ok to Cancel, Cancel to
    // the file list.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), files);
    // Entering the list makes its first entry current, yet the path must not change: being current
    // is not the same as being selected.
    QCOMPARE(files->currentIndex().row(), 0);
    QCOMPARE(pathField->text(), typed);

    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(platform.errors.isEmpty());
    Cells expected{};
    // Cell numbers start at 1 and the array at 0, hence the subtraction. Column 8 of every row
    // matches the single set bit in each line of the file.
    for (int row = 1; row <= 8; ++row)
        expected[cellNumber(row, 8) - 1] = true;
    QCOMPARE(editor->cells(), expected);
}

// The pattern tells the outcome: *.83B means no item was chosen and the filter stays, *.* means
// the second item was chosen.
void TestFileChoices::comboRunsOnlyWhenAnItemIsChosen_data()
{
    QTest::addColumn<ComboStep>("act");
    QTest::addColumn<QString>("pattern");
    // Types text, then presses last; Key_unknown stands for no final key, and an empty text types
    // nothing. Keeping only the pointer to text is fine because the callers pass string literals,
    // which live as long as the program.
    auto keys = [](const char *text, Qt::Key last) {
        return [text, last](QComboBox *combo) {
            QTest::keyClicks(combo, QString::fromLatin1(text));
            if (last != Qt::Key_unknown)
                QTest::keyClick(combo, last);
        };
    };
    // Opens the list, chooses its second item by pick, and waits until it closes.
    auto fromPopup = [](const std::function<void(QAbstractItemView *)> &pick) {
        return [pick](QComboBox *combo) {
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            QTRY_VERIFY(list->isVisible());
            pick(list);
            QTRY_VERIFY(!list->isVisible());
        };
    };
    QTest::newRow("typing an item's text") << ComboStep(keys("All Files", Qt::Key_unknown))
                                           << "*.83B";
    QTest::newRow("typing an item's text, then Return")
            << ComboStep(keys("All Files", Qt::Key_Return)) << "*.83B";
    QTest::newRow("typing an item's text, then leaving")
            << ComboStep(keys("All Files", Qt::Key_Tab)) << "*.83B";
    QTest::newRow("typing the start of an item, then Return")
            << ComboStep(keys("All", Qt::Key_Return)) << "*.83B";
    QTest::newRow("choosing from the open list by a click")
            << ComboStep(fromPopup([](QAbstractItemView *list) {
                   const QRect item = list->visualRect(list->model()->index(1, 0));
                   QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
               }))
            << "*.*";
    QTest::newRow("choosing from the open list by keys")
            << ComboStep(fromPopup([](QAbstractItemView *list) {
                   // The first item is current when the list opens, so one Down reaches the
                   // second, and Return chooses it and closes the list.
                   QTest::keyClick(list, Qt::Key_Down);
                   QTest::keyClick(list, Qt::Key_Return);
               }))
            << "*.*";
    QTest::newRow("stepping to the next item with Down")
            << ComboStep(keys("", Qt::Key_Down)) << "*.*";
}

void TestFileChoices::comboRunsOnlyWhenAnItemIsChosen()
{
    QFETCH(ComboStep, act);
    QFETCH(QString, pattern);
    QVERIFY(openLoadIn(home() + "/Sprites"));
    // Created after the dialog is open, so it counts only what the step causes.
    QSignalSpy activated(combo, &QComboBox::activated);
    // Nothing could complete typed text into an item.
    QVERIFY(!combo->completer());
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    // With the old text selected, the typed keys replace it instead of being added to it.
    combo->lineEdit()->selectAll();
    act(combo);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(files->pattern(), pattern);
    if (pattern == "*.83B") {
        QCOMPARE(activated.size(), 0);
        QCOMPARE(combo->currentIndex(), 0);
        // An editable combo box by default adds unknown text as a new item on Return. For the row
        // that types just "All", that would make a third item.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B"}));
    } else {
        QCOMPARE(combo->currentText(), QStringLiteral("All Files"));
        QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B", "notes.txt"}));
    }
    // The path still names the file in home, although the list shows Sprites: neither the folder
    // change nor a new pattern may write to the path field.
    QCOMPARE(pathField->text(), home() + "/filename.83B");
}

void TestFileChoices::loadRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<MakeSpecial>("make");
    QTest::addColumn<QString>("reason");
    for (const SpecialKind &kind : specialKinds())
        QTest::newRow(kind.name) << kind.make << QString::fromLatin1(kind.reason);
    // Qt Test checks that each value has its column's exact type, so the plain function is wrapped
    // in MakeSpecial first.
    QTest::newRow("folder") << MakeSpecial(makeFolder) << QStringLiteral("folder");
}

void TestFileChoices::loadRefusesWhatIsNotARegularFile()
{
    QFETCH(MakeSpecial, make);
    QFETCH(QString, reason);
    const QString target = home() + "/special.83B";
    if (!make(target))  // mknod needs root
        QSKIP(qPrintable(QStringLiteral("cannot make %1: %2").arg(target, qt_error_string(errno))));
    // Marks one cell before the load, so that a refused load which cleared or changed the cells
    // would show. Cell 9 is index 8 in the comparison below.
    editor->white_click(9);
    LoadDialog *dialog = openLoadIn(home());
    QVERIFY(dialog);
    pathField->setText(target);
    // A blocking open would hang here until CTest's timeout ends the test.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY2(platform.errors[0].text.contains(target) && platform.errors[0].text.contains(reason),
             qPrintable(platform.errors[0].text));
    QCOMPARE(platform.beeps, 0);
    // The refusal leaves Load open and usable, with the editor still disabled behind it, so the
    // user can correct the path.
    QVERIFY(dialog->isVisible() && dialog->isEnabled());
    QVERIFY(!editor->isEnabled());
    Cells expected{};
    expected[8] = true;
    QCOMPARE(editor->cells(), expected);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
    QCOMPARE(pathField->text(), target);
}

// Crosses two dialogs with four kinds into eight rows, named like "Save, named pipe". The dialogs
// differ in how they are opened and in the object names of their path field and Ok button, so
// those travel as columns.
void TestFileChoices::saveRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<Step>("open");
    QTest::addColumn<WindowId>("dialog");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<MakeSpecial>("make");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("leavesPipe");
    QTest::addColumn<QString>("pipeSuffix");
    const struct {
        const char *name;
        Step open;
        WindowId id;
        const char *field;
        const char *ok;
    } dialogs[] = {
        {"Save", [](EditorWindow *e, WindowRegistry *) { e->Command1_Click(); }, WindowId::Save,
         "Path", "Command1"},
        {"export", [](EditorWindow *e, WindowRegistry *) { e->exportmen_Click(); },
         WindowId::Export, "Text1", "ButtonOk"},
    };
    for (const auto &dialog : dialogs) {
        for (const SpecialKind &kind : specialKinds()) {
            QTest::addRow("%s, %s", dialog.name, kind.name)
                << dialog.open << dialog.id << QString::fromLatin1(dialog.field)
                << QString::fromLatin1(dialog.ok) << kind.make << QString::fromLatin1(kind.reason)
                << kind.leavesPipe << QString::fromLatin1(kind.pipeSuffix);
        }
    }
}

void TestFileChoices::saveRefusesWhatIsNotARegularFile()
{
    QFETCH(Step, open);
    QFETCH(WindowId, dialog);
    QFETCH(QString, field);
    QFETCH(QString, ok);
    QFETCH(MakeSpecial, make);
    QFETCH(QString, reason);
    QFETCH(bool, leavesPipe);
    QFETCH(QString, pipeSuffix);
    // A folder of its own keeps the listing down to what make creates: one entry, or for the link
    // row both special and special.fifo.
    QVERIFY(QDir(home()).mkdir(QStringLiteral("Out")));
    const QString target = home() + "/Out/special";
    if (!make(target))
        QSKIP(qPrintable(QStringLiteral("cannot make %1: %2").arg(target, qt_error_string(errno))));
    // QDir::System is needed for pipes, sockets and devices to be listed at all. Taken before the
    // save, so a leftover temporary or replacement file would show as a difference.
    const QStringList before = QDir(home() + "/Out").entryList(QDir::AllEntries | QDir::System
                                                                | QDir::Hidden | QDir::NoDotAndDotDot);
    editor->update_Click();
    open(editor, windows.get());
    QWidget *shown = windows->loaded(dialog);
    QVERIFY(shown && shown->isVisible());
    FIND_CONTROL(QLineEdit, path, shown, field);
    FIND_CONTROL(QPushButton, okButton, shown, ok);
    path->setText(target);
    click(okButton);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY2(platform.errors[0].text.contains(target) && platform.errors[0].text.contains(reason),
             qPrintable(platform.errors[0].text));
    QVERIFY(shown->isVisible());
    // The special file is still there, and no file took its place or joined it.
    QCOMPARE(QDir(home() + "/Out").entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                             | QDir::NoDotAndDotDot),
             before);
    // The listing compares names only, so a regular file put in place under the same name would
    // pass it. These checks look at the type as well; isFile follows links, and for the link row
    // the pipe is looked up at special.fifo.
    QVERIFY(!QFileInfo(target).isFile());
    if (leavesPipe)
        QVERIFY(isFifo(target + pipeSuffix));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFileChoices)
#include "tst_filechoices.moc"
