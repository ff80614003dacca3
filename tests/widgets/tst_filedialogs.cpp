/*
 * Drives the Save and Load dialogs from the editor and checks the files written, the editor's grid
 * and box, its focus and the errors reported. Around each row, init opens the windows and lays out
 * sample files under home(), and cleanup closes them. A test opens a dialog with openSave or
 * openLoad and collects its widgets with controlsOf before it browses, types and leaves. A
 * successful Ok or a Cancel hides the dialog but keeps the object, so a later opening finds its
 * fields as they were left. Closing the frame destroys it, and pointers to its widgets end there.
 */
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "files/loaddialog.h"
#include "files/savedialog.h"
#include "support/cells.h"
#include "support/controls.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"
#include "support/windowsfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// One line is 13 characters plus "\r\n", 15 bytes, so two lines repeated four times make 8 lines
// and 120 bytes, the size loadRoundTrip expects of a saved grid. The last line end belongs to the
// file and not to the box, hence the chopped(2) in that test.
const QByteArray checkerFile = QByteArray(".db %10101010\r\n.db %01010101\r\n").repeated(4);

// Builds the grid that checkerFile describes without going through the loader, so a load can be
// compared with it. Cells are numbered from 1 while the array counts from 0. Cell 1, at row 1 and
// column 1, has the even sum 2 and is set; cell 9, at row 2 and column 1, has the sum 3 and stays
// clear, like the 0 that begins the second line of the file.
Cells checkerCells()
{
    Cells cells{};
    for (int k = 1; k <= 64; ++k)
        cells[k - 1] = (cellRow(k) + cellColumn(k)) % 2 == 0;
    return cells;
}

// The controls of a Save or Load dialog that the tests work (the file list and
// the file types are Load's alone); failure says which one is missing.
struct Controls {
    QLineEdit *path = nullptr;
    FolderList *folders = nullptr;
    QComboBox *drives = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    // Null for a Save dialog, and also when one of the controls above was not found, so failure
    // has to be checked before this pointer is used.
    FileList *files = nullptr;
    QComboBox *types = nullptr;
    QString failure;
};

// Looks the controls up by object name and stops at the first one missing, since && skips the
// rest. File1 and Combo1 are sought only once the five shared controls are there and the dialog is
// a LoadDialog. The pointers are borrowed from the dialog and must not be used after it is
// destroyed.
Controls controlsOf(QWidget *dialog)
{
    Controls found;
    // Refers into found, so a message written by findControl is already in the struct that is
    // returned.
    QString &failure = found.failure;
    const bool all = findControl(dialog, "Path", found.path, failure)
                     && findControl(dialog, "Dir1", found.folders, failure)
                     && findControl(dialog, "Drive1", found.drives, failure)
                     && findControl(dialog, "Command1", found.ok, failure)
                     && findControl(dialog, "Command2", found.cancel, failure);
    if (all && qobject_cast<LoadDialog *>(dialog)) {
        findControl(dialog, "File1", found.files, failure)
            && findControl(dialog, "Combo1", found.types, failure);
    }
    return found;
}

// How a row leaves a dialog whose controls are given.
using DialogExit = std::function<void(QWidget *dialog, const Controls &controls)>;

}

// Qt Test runs the private slots by name: init before and cleanup after each row of a test, and
// the slot with the _data ending first, to fill the table. A test and its _data slot must
// therefore be renamed together, or QFETCH finds no data. WindowsFixture lends the tests editor,
// windows, platform and home().
class TestFileDialogs : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstOpeningFillsDefaultPath_data();
    void firstOpeningFillsDefaultPath();
    void savePathFollowsBrowsing_data();
    void savePathFollowsBrowsing();
    void loadPathFollowsFileSelection();
    void loadFileListFollowsFolderAndPattern();
    void handOffRestoresEditor_data();
    void handOffRestoresEditor();
    void dialogKeepsItsFieldsBetweenOpenings();
    void frameCloseUnloadsAndReloads();
    void reopenedLoadListsWhatTheFolderHoldsNow();
    void saveWritesBoxTextAndLineEnd_data();
    void saveWritesBoxTextAndLineEnd();
    void saveReplacesLongerFile();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void saveThatRunsOutOfRoomKeepsOldFile();
    void loadRoundTrip();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void unreadablePathShowsError_data();
    void unreadablePathShowsError();
    void unreadableFolderIsReported();
    void fileThatVanishesAfterChoosingIsReported();

private:
    SaveDialog *openSave(bool fromMenu = true);
    LoadDialog *openLoad(bool fromMenu = true);
};

// Gives Sprites exactly four files. The expected lists and the counts of 4 and 5 in the failed
// save tests rest on that, so a file added here changes them. mkpath also makes missing parents,
// which is why Sprites exists before files are written into it. When a check fails here, Qt Test
// does not run the test itself.
void TestFileDialogs::init()
{
    QVERIFY(openWindows());
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites/Old")));
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Empty")));
    // The two extensions differ in case, and the tests expect both files under the pattern
    // "*.83B", so matching has to ignore case. README has no dot at all, yet it is expected under
    // "*.*".
    QVERIFY(writeFile(home() + "/Sprites/ship.83B", checkerFile));
    QVERIFY(writeFile(home() + "/Sprites/alien.83b", checkerFile));
    QVERIFY(writeFile(home() + "/Sprites/notes.txt", "notes"));
    QVERIFY(writeFile(home() + "/Sprites/README", "readme"));
}

void TestFileDialogs::cleanup()
{
    closeWindows();
}

// Goes through the editor's own handler, by menu or by button, so the hand-off from the editor
// runs too. The dialog is then taken from the registry; the cast gives null when nothing is loaded
// there or when it is not a SaveDialog.
SaveDialog *TestFileDialogs::openSave(bool fromMenu)
{
    fromMenu ? editor->Savemen_Click() : editor->Command1_Click();
    return qobject_cast<SaveDialog *>(windows->loaded(WindowId::Save));
}

// Works as openSave does, with the Load handlers. After an Ok or Cancel has hidden the dialog, the
// next call gives the same object back; after a frame close it gives a fresh one with default
// fields.
LoadDialog *TestFileDialogs::openLoad(bool fromMenu)
{
    fromMenu ? editor->Openmen_Click() : editor->Command2_Click();
    return qobject_cast<LoadDialog *>(windows->loaded(WindowId::Load));
}

void TestFileDialogs::firstOpeningFillsDefaultPath_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("save from the menu") << false << true;
    QTest::newRow("save by the button") << false << false;
    QTest::newRow("load from the menu") << true << true;
    QTest::newRow("load by the button") << true << false;
}

// Both dialogs must start alike by either route, with home() as the folder and filename.83B as the
// suggested name. The Load part also fixes the order of the file types, on which
// loadFileListFollowsFolderAndPattern relies when it picks index 0 or 1.
void TestFileDialogs::firstOpeningFillsDefaultPath()
{
    QFETCH(bool, load);
    QFETCH(bool, fromMenu);
    // The branches have different pointer types, so one is cast to QWidget to give the conditional
    // a common type.
    QWidget *dialog = load ? static_cast<QWidget *>(openLoad(fromMenu)) : openSave(fromMenu);
    VERIFY_SHOWN_AND_ENABLED(dialog);
    const Controls controls = controlsOf(dialog);
    QVERIFY2(controls.failure.isEmpty(), qPrintable(controls.failure));
    QCOMPARE(controls.path->text(), home() + "/filename.83B");
    QCOMPARE(controls.folders->folderPath(), home());
    QCOMPARE(dialog->windowTitle(), load ? QStringLiteral("Load") : QStringLiteral("Save"));
    if (load) {
        QCOMPARE(controls.types->count(), 2);
        QCOMPARE(controls.types->itemText(0), QStringLiteral("*.83B Files"));
        QCOMPARE(controls.types->itemText(1), QStringLiteral("All Files"));
        QCOMPARE(controls.types->currentText(), QStringLiteral("*.83B Files"));
        QCOMPARE(controls.files->folder(), home());
        QCOMPARE(controls.files->pattern(), QStringLiteral("*.83B"));
    }
}

void TestFileDialogs::savePathFollowsBrowsing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a sub-folder") << "Sprites" << "Sprites/filename.83B";
    QTest::newRow("two levels down") << "Sprites/Old" << "Sprites/Old/filename.83B";
    QTest::newRow("trailing separator given") << "Empty/" << "Empty/filename.83B";
    QTest::newRow("the root, one separator") << "/" << "/filename.83B";
}

// In Save the path follows the folder: the file name stays and the part before it is replaced.
// Load behaves differently, as loadPathFollowsFileSelection shows.
void TestFileDialogs::savePathFollowsBrowsing()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    SaveDialog *dialog = openSave();
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    // A leading slash marks an absolute path, used as it stands; other values go below home(). So
    // "Sprites" becomes home() + "/Sprites" while "/" stays the root.
    save.folders->setFolder(folder.startsWith('/') ? folder : home() + '/' + folder);
    QCOMPARE(save.path->text(), expected.startsWith('/') ? expected : home() + '/' + expected);

    // A drive change opens that drive's root, and the path follows.
    dialog->Drive1_Change();
    QCOMPARE(save.folders->folderPath(), save.drives->currentText());
    QVERIFY(save.path->text().endsWith(QLatin1String("filename.83B")));
    // A root already ends in a separator, so one more before the file name would give
    // "//filename.83B".
    QVERIFY(!save.path->text().contains(QLatin1String("//")));
}

// In Load, opening a folder relists the files but leaves the path alone; choosing a file is what
// sets it. At the end the list shows Empty while the path still names a file in Sprites, so
// neither may be derived from the other.
void TestFileDialogs::loadPathFollowsFileSelection()
{
    LoadDialog *dialog = openLoad();
    const Controls load = controlsOf(dialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.folders->setFolder(home() + "/Sprites");
    QCOMPARE(load.path->text(), home() + "/filename.83B");  // a folder change leaves it
    QCOMPARE(load.files->folder(), home() + "/Sprites");

    // The position in names() is used as a model row below, so the two must run in the same order.
    const int row = int(load.files->names().indexOf(QStringLiteral("ship.83B")));
    QVERIFY(row >= 0);
    load.files->setFocus();
    const QRect item = load.files->visualRect(load.files->model()->index(row, 0));
    // An item view receives its mouse events on the viewport, and visualRect answers in viewport
    // coordinates, so the click is sent there and not to the list itself.
    QTest::mouseClick(load.files->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(load.path->text(), home() + "/Sprites/ship.83B");

    // Keyboard selection counts as a click too.
    QTest::keyClick(load.files, row == 0 ? Qt::Key_Down : Qt::Key_Up);
    // With two entries, Down from row 0 or Up from row 1 lands on the other file. In the sorted
    // list ship.83B is row 1, so the key sent is Up.
    QCOMPARE(load.path->text(), home() + "/Sprites/alien.83b");

    // Changing folder afterwards keeps the chosen file in the path field.
    load.folders->setFolder(home() + "/Empty");
    QCOMPARE(load.path->text(), home() + "/Sprites/alien.83b");
    QCOMPARE(load.files->folder(), home() + "/Empty");
    QVERIFY(load.files->names().isEmpty());
}

void TestFileDialogs::loadFileListFollowsFolderAndPattern()
{
    LoadDialog *dialog = openLoad();
    const Controls load = controlsOf(dialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.folders->setFolder(home() + "/Sprites");
    QCOMPARE(load.files->names(), (QStringList{"alien.83b", "ship.83B"}));
    QCOMPARE(load.folders->subfolders(), QStringList{"Old"});

    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user. The test emits it by hand so that the dialog's handler runs.
    load.types->setCurrentIndex(1);
    emit load.types->activated(1);
    // The order ignores case: README stands between notes.txt and ship.83B, where a comparison by
    // character code would put it first.
    QCOMPARE(load.files->names(), (QStringList{"alien.83b", "notes.txt", "README", "ship.83B"}));

    // Typed text that names no item changes nothing.
    load.types->setEditText(QStringLiteral("*.txt"));
    dialog->Combo1_Click();
    QCOMPARE(load.files->pattern(), QStringLiteral("*.*"));

    load.types->setCurrentIndex(0);
    emit load.types->activated(0);
    QCOMPARE(load.files->names(), (QStringList{"alien.83b", "ship.83B"}));
    QCOMPARE(load.path->text(), home() + "/filename.83B");
}

// Crosses two dialogs, two routes and three exits into 12 rows. Where unloads is true the dialog
// is gone afterwards and pathLeft is not compared, so the empty string in the frame close entry is
// a mere filler.
void TestFileDialogs::handOffRestoresEditor_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<DialogExit>("exit");
    QTest::addColumn<bool>("unloads");
    QTest::addColumn<QString>("pathLeft");  // "~" stands for the home folder
    const struct {
        const char *name;
        DialogExit exit;
        bool unloads;
        const char *pathLeft;
    } exits[] = {
        {"Ok", [](QWidget *, const Controls &c) { click(c.ok); }, false, "~/filename.83B"},
        {"Cancel", [](QWidget *, const Controls &c) { click(c.cancel); }, false, " "},
        {"frame close", [](QWidget *dialog, const Controls &) { dialog->close(); }, true, ""},
    };
    for (bool load : {false, true}) {
        for (bool fromMenu : {true, false}) {
            for (const auto &exit : exits) {
                QTest::addRow("%s %s, %s", load ? "load" : "save",
                              fromMenu ? "from the menu" : "by the button", exit.name)
                    << load << fromMenu << exit.exit << exit.unloads << QString(exit.pathLeft);
            }
        }
    }
}

// Opening disables the editor, and hides it as well when the menu was used. Whichever exit is
// taken, the editor must come back visible, enabled and with the focus on the widget that had it
// before.
void TestFileDialogs::handOffRestoresEditor()
{
    QFETCH(bool, load);
    QFETCH(bool, fromMenu);
    QFETCH(DialogExit, exit);
    QFETCH(bool, unloads);
    QFETCH(QString, pathLeft);
    // Load's Ok needs a file at the suggested path; without one it would report an error and stay
    // open. In the Save rows the Ok writes over it.
    QVERIFY(writeFile(home() + "/filename.83B", checkerFile));
    // The user was on the copy button; the editor hands it the focus back.
    FIND_CONTROL(QWidget, copy, editor, "copy");
    copy->setFocus();

    QWidget *dialog = load ? static_cast<QWidget *>(openLoad(fromMenu)) : openSave(fromMenu);
    QCOMPARE(editor->isVisible(), !fromMenu);
    QVERIFY(!editor->isEnabled());
    VERIFY_SHOWN_AND_ENABLED(dialog);
    const Controls controls = controlsOf(dialog);
    QVERIFY2(controls.failure.isEmpty(), qPrintable(controls.failure));

    // QPointer turns null when the widget is destroyed, so a frame close can be noticed without
    // touching dialog, which dangles by then.
    QPointer<QWidget> guard(dialog);
    // Calls the function fetched from the row; the local name hides the C library's exit.
    exit(dialog, controls);

    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEnabled());
    QCOMPARE(editor->focusWidget(), copy);
    QVERIFY(platform.errors.isEmpty());
    if (unloads) {
        // Keeps processing events while it retries, so the dialog may be deleted some time after
        // close() has returned.
        QTRY_VERIFY(!guard);
    } else {
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->isEnabled());
        // replace changes pathLeft in place: "~/filename.83B" gets the home folder in front, while
        // the single space that Cancel leaves has no "~" and stays as it is.
        QCOMPARE(controls.path->text(), pathLeft.replace(QLatin1Char('~'), home()));
    }
}

// Takes one dialog through three openings. Ok keeps the path and the folder; Cancel puts a single
// space in the path field, and the third opening must show that space instead of going back to the
// default path.
void TestFileDialogs::dialogKeepsItsFieldsBetweenOpenings()
{
    SaveDialog *first = openSave(true);
    const Controls save = controlsOf(first);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.folders->setFolder(home() + "/Sprites");
    click(save.ok);
    QVERIFY(QFile::exists(home() + "/Sprites/filename.83B"));

    // The other route reopens the same dialog as it was left; no second load.
    SaveDialog *again = openSave(false);
    QCOMPARE(again, first);
    QCOMPARE(save.path->text(), home() + "/Sprites/filename.83B");
    QCOMPARE(save.folders->folderPath(), home() + "/Sprites");
    click(save.cancel);

    QCOMPARE(openSave(true), first);
    QCOMPARE(save.path->text(), QStringLiteral(" "));
    // " " names no file: the save is refused with an error, nothing written.
    click(save.ok);
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(first->isVisible());
    // A name without a folder is resolved against the current directory, so that is where a file
    // named " " would have appeared.
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral(" "))));
}

// A dialog kept between openings still lists what its folder holds when it
// comes back: the sprite saved meanwhile, a folder made, a file gone.
void TestFileDialogs::reopenedLoadListsWhatTheFolderHoldsNow()
{
    LoadDialog *load = openLoad();
    const Controls controls = controlsOf(load);
    QVERIFY2(controls.failure.isEmpty(), qPrintable(controls.failure));
    controls.folders->setFolder(home() + "/Sprites");
    QCOMPARE(controls.files->names(), (QStringList{"alien.83b", "ship.83B"}));
    click(controls.cancel);

    SaveDialog *save = openSave();
    const Controls saving = controlsOf(save);
    saving.folders->setFolder(home() + "/Sprites");
    click(saving.ok);
    QVERIFY(QFile::exists(home() + "/Sprites/filename.83B"));
    QVERIFY(QFile::remove(home() + "/Sprites/ship.83B"));
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites/New")));

    // The same pointer matters: a newly built dialog would read the folder afresh and prove
    // nothing about a kept one.
    QCOMPARE(openLoad(false), load);
    // Reads the rows that the view displays instead of calling names(), so a display left out of
    // date would be noticed.
    const QAbstractItemModel *files = controls.files->model();
    QStringList listed;
    for (int row = 0; row < files->rowCount(); ++row)
        listed << files->index(row, 0).data().toString();
    QCOMPARE(listed, (QStringList{"alien.83b", "filename.83B"}));
    QCOMPARE(controls.folders->subfolders(), (QStringList{"New", "Old"}));
}

// Changes the folder and the path before closing, so defaults in the second dialog show that
// nothing was carried over. Once guard is null, first and the pointers in firstLoad must not be
// used.
void TestFileDialogs::frameCloseUnloadsAndReloads()
{
    LoadDialog *first = openLoad();
    const Controls firstLoad = controlsOf(first);
    QVERIFY2(firstLoad.failure.isEmpty(), qPrintable(firstLoad.failure));
    firstLoad.folders->setFolder(home() + "/Sprites");
    firstLoad.path->setText(home() + "/typed.83B");
    QPointer<QWidget> guard(first);
    first->close();
    QTRY_VERIFY(!guard);
    VERIFY_SHOWN_AND_ENABLED(editor);

    LoadDialog *second = openLoad();
    const Controls secondLoad = controlsOf(second);
    QVERIFY2(secondLoad.failure.isEmpty(), qPrintable(secondLoad.failure));
    QCOMPARE(secondLoad.path->text(), home() + "/filename.83B");
    QCOMPARE(secondLoad.folders->folderPath(), home());
    QCOMPARE(secondLoad.types->count(), 2);
}

// A saved file is the text of the box plus one "\r\n". After an update the box has eight lines
// with seven line ends between them, so the file gets eight equal lines. At the start the box
// already ends in a line end and the file gets a second; after New it has none and the file gets
// one.
void TestFileDialogs::saveWritesBoxTextAndLineEnd_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("after update")
        << Step([](EditorWindow *e, WindowRegistry *) { e->update_Click(); })
        << QByteArray(".db %10000001\r\n").repeated(8);
    QTest::newRow("right after start") << Step() << QByteArray("    Binary Box\r\n\r\n");
    QTest::newRow("after New")
        << Step([](EditorWindow *e, WindowRegistry *) { e->Newmen_Click(); })
        << QByteArray("    Binary Box\r\n");
    QTest::newRow("cells clicked after update are not saved")
        << Step([](EditorWindow *e, WindowRegistry *) {
               e->update_Click();
               // Cell 20 is row 3, column 4. A file made from the grid instead of the box would
               // have %10010001 as its third line.
               e->white_click(20);
           })
        << QByteArray(".db %10000001\r\n").repeated(8);
}

void TestFileDialogs::saveWritesBoxTextAndLineEnd()
{
    QFETCH(Step, step);
    QFETCH(QByteArray, bytes);
    // Sets the first and last column of each row, which renders as 10000001. The clicks alone do
    // not reach the box, so the rows without an update still save the heading.
    for (int row = 1; row <= 8; ++row) {
        editor->white_click(cellNumber(row, 1));
        editor->white_click(cellNumber(row, 8));
    }
    if (step)
        step(editor, windows.get());

    SaveDialog *dialog = openSave();
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.path->setText(home() + "/typed by hand");
    click(save.ok);
    QCOMPARE(readFile(home() + "/typed by hand"), bytes);
    QVERIFY(!QFile::exists(home() + "/typed by hand.83B"));
    QVERIFY(platform.errors.isEmpty());
}

// The old file has 5000 bytes and the new text 120. Writing over the start without cutting the
// rest would leave 4880 old bytes at the end.
void TestFileDialogs::saveReplacesLongerFile()
{
    const QString target = home() + "/Sprites/ship.83B";
    QVERIFY(writeFile(target, QByteArray(5000, 'x')));
    editor->fillmen_Click();
    editor->update_Click();
    SaveDialog *dialog = openSave();
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.path->setText(target);
    click(save.ok);
    QCOMPARE(readFile(target), QByteArray(".db %11111111\r\n").repeated(8));
}

void TestFileDialogs::failedSaveKeepsEverything_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byPermissions");  // refused only for want of permission
    QTest::newRow("under a regular file") << "Sprites/ship.83B/inner.83B" << false;
    QTest::newRow("missing folder") << "No Such Folder/filename.83B" << false;
    QTest::newRow("a folder") << "Sprites" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("read-only file") << "Sprites/locked.83B" << true;
}

// A refused save must cost nothing: there is one error, the dialog stays up with its text, the
// editor goes on waiting, and the files in Sprites keep their bytes.
void TestFileDialogs::failedSaveKeepsEverything()
{
    QFETCH(QString, target);
    QFETCH(bool, byPermissions);
    const QString locked = home() + "/Sprites/locked.83B";
    QVERIFY(writeFile(locked, checkerFile));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
    // Permission bits do not stop root, so the save to the read-only file would succeed and this
    // row could not show a refusal.
    if (byPermissions && runningAsRoot())
        QSKIP("root may write any file");

    // Blank targets go in as given. With home() in front, "" would become the path of the home
    // folder and " " that of a file inside it, which are other cases.
    const QString full = target.trimmed().isEmpty() ? target : home() + '/' + target;
    editor->update_Click();
    SaveDialog *dialog = openSave(false);
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.path->setText(full);
    click(save.ok);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    if (!full.trimmed().isEmpty())
        QVERIFY2(platform.errors[0].text.contains(full), qPrintable(platform.errors[0].text));
    VERIFY_SHOWN_AND_ENABLED(dialog);
    QVERIFY(!editor->isEnabled());
    QCOMPARE(save.path->text(), full);
    QCOMPARE(readFile(home() + "/Sprites/ship.83B"), checkerFile);
    QCOMPARE(readFile(locked), checkerFile);
    // Four files from init and locked.83B. Hidden entries count too, so a temporary file left
    // beside the target would show.
    QCOMPARE(QDir(home() + "/Sprites").entryList(QDir::Files | QDir::Hidden).size(), 5);
}

void TestFileDialogs::saveThatRunsOutOfRoomKeepsOldFile()
{
    const QString target = home() + "/Sprites/ship.83B";
    editor->fillmen_Click();
    editor->update_Click();
    SaveDialog *dialog = openSave();
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.path->setText(target);

    if (!FileSizeLimit::supported())
        QSKIP("no file size limit here to make a write fail part-way");
    {
        // Files may grow to 50 bytes only, so the 120-byte write fails part-way.
        const FileSizeLimit limit(50);
        // Without the limit the save would succeed, so the test stops here if it could not be set.
        // Three lines take 45 bytes, so a limit of 50 falls inside the fourth.
        QVERIFY2(limit.isSet(), qPrintable(limit.failure()));
        click(save.ok);
    }

    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(target));
    QCOMPARE(readFile(target), checkerFile);
    // Still the four files of init: no partly written file, hidden or not, may remain beside the
    // target.
    QCOMPARE(QDir(home() + "/Sprites").entryList(QDir::Files | QDir::Hidden).size(), 4);
    QVERIFY(dialog->isVisible());
}

void TestFileDialogs::loadRoundTrip()
{
    // A mistake in direction would show in this pattern. Swapping rows and columns moves cell 27,
    // at row 4 and column 3, to cell 20, and mirroring left to right moves cell 1 to cell 8;
    // neither is in the list.
    for (int k : {1, 2, 9, 27, 36, 45, 63, 64})
        editor->white_click(k);
    editor->update_Click();
    const Cells drawn = editor->cells();
    const QString rendered = editor->boxText();

    SaveDialog *saveDialog = openSave();
    const Controls save = controlsOf(saveDialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.path->setText(home() + "/round.83B");
    click(save.ok);
    const QByteArray saved = readFile(home() + "/round.83B");
    QCOMPARE(saved.size(), 120);

    // Puts the heading back in the box, so the comparison with rendered below cannot pass unless
    // the load took place.
    editor->Newmen_Click();
    LoadDialog *loadDialog = openLoad(false);
    const Controls load = controlsOf(loadDialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.path->setText(home() + "/round.83B");
    click(load.ok);
    QVERIFY(platform.errors.isEmpty());
    QCOMPARE(editor->cells(), drawn);
    QCOMPARE(editor->boxText(), rendered);
    VERIFY_SHOWN_AND_ENABLED(editor);
    QCOMPARE(load.path->text(), home() + "/round.83B");

    // The kept Save dialog still names round.83B, so this Ok writes the loaded sprite over the
    // file it came from, and the bytes must not change.
    QCOMPARE(openSave(), saveDialog);
    click(save.ok);
    QCOMPARE(readFile(home() + "/round.83B"), saved);

    // A file the user picks loads over whatever the grid held.
    editor->fillmen_Click();
    QCOMPARE(openLoad(), loadDialog);
    load.path->setText(home() + "/Sprites/ship.83B");
    click(load.ok);
    // The grid was filled before this load, so the zeros in the file must clear cells as well as
    // the ones set them.
    QCOMPARE(editor->cells(), checkerCells());
    QCOMPARE(editor->boxText(), QString::fromLatin1(checkerFile.chopped(2)));
}

// Size and form both count. The 119 bytes lack the final "\n", the 122 have one line end too many,
// and the 120 equal digits have the right size but no .db lines. The heading row is what a save
// writes before anything is rendered.
void TestFileDialogs::refusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("119 bytes") << checkerFile.left(119);
    QTest::newRow("122 bytes") << checkerFile + "\r\n";
    QTest::newRow("saved right after start") << QByteArray("    Binary Box\r\n\r\n");
    QTest::newRow("120 bytes, one line") << QByteArray(120, '1');
    QTest::newRow("a megabyte") << QByteArray(1 << 20, '1');
}

void TestFileDialogs::refusedFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    const QString target = home() + "/bad.83B";
    QVERIFY(writeFile(target, bytes));
    // Cell 5 is rendered and cell 6 is clicked afterwards, so the grid and the box differ. A
    // refused load that redrew the box from the grid would be noticed.
    editor->white_click(5);
    editor->update_Click();
    editor->white_click(6);
    const Cells cells = editor->cells();
    const QString box = editor->boxText();

    LoadDialog *dialog = openLoad();
    const Controls load = controlsOf(dialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.path->setText(target);
    click(load.ok);

    QCOMPARE(platform.beeps, 1);
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QCOMPARE(platform.errors[0].text, QStringLiteral("That is an invalid 83b file"));
    QCOMPARE(editor->cells(), cells);
    QCOMPARE(editor->boxText(), box);
    QCOMPARE(load.path->text(), target);
    VERIFY_SHOWN_AND_ENABLED(editor);
    // A file that opens but has the wrong content closes the dialog and brings the editor back. A
    // path that cannot be read leaves the dialog open instead, as unreadablePathShowsError checks.
    QVERIFY(!dialog->isVisible());
    QVERIFY(!dialog->isEnabled());
}

void TestFileDialogs::unreadablePathShowsError_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("no such file") << "Sprites/gone.83B";
    QTest::newRow("a folder") << "Sprites";
    QTest::newRow("blank, as Cancel leaves it") << " ";
}

// Nothing can be read here, so the error is not the one for invalid content, there is no beep, and
// the dialog stays open with the editor still disabled.
void TestFileDialogs::unreadablePathShowsError()
{
    QFETCH(QString, target);
    const QString full = target.trimmed().isEmpty() ? target : home() + '/' + target;
    editor->white_click(7);
    LoadDialog *dialog = openLoad(false);
    const Controls load = controlsOf(dialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.path->setText(full);
    click(load.ok);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY(platform.errors[0].text != QLatin1String("That is an invalid 83b file"));
    if (!full.trimmed().isEmpty())
        QVERIFY(platform.errors[0].text.contains(full));
    QCOMPARE(platform.beeps, 0);
    QVERIFY(dialog->isVisible());
    QVERIFY(!editor->isEnabled());
    // cells() counts from 0, so cell 7 is at index 6.
    QCOMPARE(editor->cells()[6], true);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

void TestFileDialogs::unreadableFolderIsReported()
{
    SaveDialog *dialog = openSave();
    const Controls save = controlsOf(dialog);
    QVERIFY2(save.failure.isEmpty(), qPrintable(save.failure));
    save.folders->setFolder(home() + "/Sprites");
    QVERIFY(QDir(home() + "/Sprites/Old").removeRecursively());
    save.folders->setFolder(home() + "/Sprites/Old");  // removed while the dialog showed it
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(home() + "/Sprites/Old"));
    // A folder that cannot be opened leaves both the list and the path at the last good one,
    // Sprites.
    QCOMPARE(save.folders->folderPath(), home() + "/Sprites");
    QCOMPARE(save.path->text(), home() + "/Sprites/filename.83B");
}

// The file exists when it is chosen and is gone when Ok is clicked, so it is the load that has to
// notice. The dialog stays open for another choice, and the grid and box remain as they were at
// the start.
void TestFileDialogs::fileThatVanishesAfterChoosingIsReported()
{
    LoadDialog *dialog = openLoad();
    const Controls load = controlsOf(dialog);
    QVERIFY2(load.failure.isEmpty(), qPrintable(load.failure));
    load.folders->setFolder(home() + "/Sprites");
    const int row = int(load.files->names().indexOf(QStringLiteral("ship.83B")));
    QVERIFY(row >= 0);
    QTest::mouseClick(load.files->viewport(), Qt::LeftButton, {},
                      load.files->visualRect(load.files->model()->index(row, 0)).center());
    QCOMPARE(load.path->text(), home() + "/Sprites/ship.83B");

    QVERIFY(QFile::remove(home() + "/Sprites/ship.83B"));
    click(load.ok);
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(home() + "/Sprites/ship.83B"));
    VERIFY_SHOWN_AND_ENABLED(dialog);
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
