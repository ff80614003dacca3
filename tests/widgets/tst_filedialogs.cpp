#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "files/loaddialog.h"
#include "files/savedialog.h"
#include "support/windowsfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

const QByteArray checkerFile = QByteArray(".db %10101010\r\n.db %01010101\r\n").repeated(4);

Cells checkerCells()
{
    Cells cells{};
    for (int k = 1; k <= 64; ++k)
        cells[k - 1] = (cellRow(k) + cellColumn(k)) % 2 == 0;
    return cells;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}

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
    template <typename T> T *control(QWidget *dialog, const char *name);
    QString path(WindowId id);
    void setPath(WindowId id, const QString &text);
    void press(WindowId id, const char *button);
};

void TestFileDialogs::init()
{
    QVERIFY(openWindows());
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites/Old")));
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Empty")));
    QVERIFY(writeFile(home() + "/Sprites/ship.83B", checkerFile));
    QVERIFY(writeFile(home() + "/Sprites/alien.83b", checkerFile));
    QVERIFY(writeFile(home() + "/Sprites/notes.txt", "notes"));
    QVERIFY(writeFile(home() + "/Sprites/README", "readme"));
}

void TestFileDialogs::cleanup()
{
    closeWindows();
}

SaveDialog *TestFileDialogs::openSave(bool fromMenu)
{
    fromMenu ? editor->Savemen_Click() : editor->Command1_Click();
    return qobject_cast<SaveDialog *>(windows->loaded(WindowId::Save));
}

LoadDialog *TestFileDialogs::openLoad(bool fromMenu)
{
    fromMenu ? editor->Openmen_Click() : editor->Command2_Click();
    return qobject_cast<LoadDialog *>(windows->loaded(WindowId::Load));
}

template <typename T> T *TestFileDialogs::control(QWidget *dialog, const char *name)
{
    T *found = dialog ? dialog->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QString TestFileDialogs::path(WindowId id)
{
    return control<QLineEdit>(windows->loaded(id), "Path")->text();
}

void TestFileDialogs::setPath(WindowId id, const QString &text)
{
    control<QLineEdit>(windows->loaded(id), "Path")->setText(text);
}

void TestFileDialogs::press(WindowId id, const char *button)
{
    QTest::mouseClick(control<QPushButton>(windows->loaded(id), button), Qt::LeftButton);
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

void TestFileDialogs::firstOpeningFillsDefaultPath()
{
    QFETCH(bool, load);
    QFETCH(bool, fromMenu);
    QWidget *dialog = load ? static_cast<QWidget *>(openLoad(fromMenu)) : openSave(fromMenu);
    QVERIFY(dialog && dialog->isVisible() && dialog->isEnabled());
    const WindowId id = load ? WindowId::Load : WindowId::Save;
    QCOMPARE(path(id), home() + "/filename.83B");
    QCOMPARE(control<FolderList>(dialog, "Dir1")->folderPath(), home());
    QCOMPARE(dialog->windowTitle(), load ? QStringLiteral("Load") : QStringLiteral("Save"));
    if (load) {
        auto *combo = control<QComboBox>(dialog, "Combo1");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("*.83B Files"));
        QCOMPARE(combo->itemText(1), QStringLiteral("All Files"));
        QCOMPARE(combo->currentText(), QStringLiteral("*.83B Files"));
        QCOMPARE(control<FileList>(dialog, "File1")->folder(), home());
        QCOMPARE(control<FileList>(dialog, "File1")->pattern(), QStringLiteral("*.83B"));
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

void TestFileDialogs::savePathFollowsBrowsing()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    SaveDialog *dialog = openSave();
    auto *dir = control<FolderList>(dialog, "Dir1");
    dir->setFolder(folder.startsWith('/') ? folder : home() + '/' + folder);
    QCOMPARE(path(WindowId::Save), expected.startsWith('/') ? expected : home() + '/' + expected);

    // A drive change opens that drive's root, and the path follows.
    dialog->Drive1_Change();
    QCOMPARE(dir->folderPath(), control<QComboBox>(dialog, "Drive1")->currentText());
    QVERIFY(path(WindowId::Save).endsWith(QLatin1String("filename.83B")));
    QVERIFY(!path(WindowId::Save).contains(QLatin1String("//")));
}

void TestFileDialogs::loadPathFollowsFileSelection()
{
    LoadDialog *dialog = openLoad();
    auto *dir = control<FolderList>(dialog, "Dir1");
    auto *files = control<FileList>(dialog, "File1");
    dir->setFolder(home() + "/Sprites");
    QCOMPARE(path(WindowId::Load), home() + "/filename.83B");  // a folder change leaves it
    QCOMPARE(files->folder(), home() + "/Sprites");

    const int row = int(files->names().indexOf(QStringLiteral("ship.83B")));
    QVERIFY(row >= 0);
    files->setFocus();
    const QRect item = files->visualRect(files->model()->index(row, 0));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(path(WindowId::Load), home() + "/Sprites/ship.83B");

    // Keyboard selection counts as a click too.
    QTest::keyClick(files, row == 0 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(path(WindowId::Load), home() + "/Sprites/alien.83b");

    // Changing folder afterwards keeps the chosen file in the path field.
    dir->setFolder(home() + "/Empty");
    QCOMPARE(path(WindowId::Load), home() + "/Sprites/alien.83b");
    QCOMPARE(files->folder(), home() + "/Empty");
    QVERIFY(files->names().isEmpty());
}

void TestFileDialogs::loadFileListFollowsFolderAndPattern()
{
    LoadDialog *dialog = openLoad();
    auto *files = control<FileList>(dialog, "File1");
    auto *combo = control<QComboBox>(dialog, "Combo1");
    control<FolderList>(dialog, "Dir1")->setFolder(home() + "/Sprites");
    QCOMPARE(files->names(), (QStringList{"alien.83b", "ship.83B"}));
    QCOMPARE(control<FolderList>(dialog, "Dir1")->subfolders(), QStringList{"Old"});

    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(files->names(), (QStringList{"alien.83b", "notes.txt", "README", "ship.83B"}));

    // Typed text that names no item changes nothing.
    combo->setEditText(QStringLiteral("*.txt"));
    dialog->Combo1_Click();
    QCOMPARE(files->pattern(), QStringLiteral("*.*"));

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QCOMPARE(files->names(), (QStringList{"alien.83b", "ship.83B"}));
    QCOMPARE(path(WindowId::Load), home() + "/filename.83B");
}

void TestFileDialogs::handOffRestoresEditor_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("exit");
    for (bool load : {false, true}) {
        for (bool fromMenu : {true, false}) {
            for (const char *exit : {"Ok", "Cancel", "frame close"}) {
                const QString name = QStringLiteral("%1 %2, %3")
                                         .arg(load ? "load" : "save",
                                              fromMenu ? "from the menu" : "by the button", exit);
                QTest::newRow(qPrintable(name)) << load << fromMenu << QString(exit);
            }
        }
    }
}

void TestFileDialogs::handOffRestoresEditor()
{
    QFETCH(bool, load);
    QFETCH(bool, fromMenu);
    QFETCH(QString, exit);
    const WindowId id = load ? WindowId::Load : WindowId::Save;
    QVERIFY(writeFile(home() + "/filename.83B", checkerFile));
    // The user was on the copy button; the editor hands it the focus back.
    QWidget *copy = control<QWidget>(editor, "copy");
    copy->setFocus();

    QWidget *dialog = load ? static_cast<QWidget *>(openLoad(fromMenu)) : openSave(fromMenu);
    QCOMPARE(editor->isVisible(), !fromMenu);
    QVERIFY(!editor->isEnabled());
    QVERIFY(dialog->isVisible() && dialog->isEnabled());

    QPointer<QWidget> guard(dialog);
    if (exit == "Ok")
        press(id, "Command1");
    else if (exit == "Cancel")
        press(id, "Command2");
    else
        dialog->close();

    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEnabled());
    QCOMPARE(editor->focusWidget(), copy);
    QVERIFY(platform.errors.isEmpty());
    if (exit == "frame close") {
        QTRY_VERIFY(!guard);  // unloaded
    } else {
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->isEnabled());
        QCOMPARE(path(id), exit == "Ok" ? home() + "/filename.83B" : QStringLiteral(" "));
    }
}

void TestFileDialogs::dialogKeepsItsFieldsBetweenOpenings()
{
    SaveDialog *first = openSave(true);
    control<FolderList>(first, "Dir1")->setFolder(home() + "/Sprites");
    press(WindowId::Save, "Command1");
    QVERIFY(QFile::exists(home() + "/Sprites/filename.83B"));

    // The other route reopens the same dialog as it was left; no second load.
    SaveDialog *again = openSave(false);
    QCOMPARE(again, first);
    QCOMPARE(path(WindowId::Save), home() + "/Sprites/filename.83B");
    QCOMPARE(control<FolderList>(again, "Dir1")->folderPath(), home() + "/Sprites");
    press(WindowId::Save, "Command2");

    openSave(true);
    QCOMPARE(path(WindowId::Save), QStringLiteral(" "));
    // " " names no file: the save is refused with an error, nothing written.
    press(WindowId::Save, "Command1");
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(first->isVisible());
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral(" "))));
}

void TestFileDialogs::frameCloseUnloadsAndReloads()
{
    LoadDialog *first = openLoad();
    control<FolderList>(first, "Dir1")->setFolder(home() + "/Sprites");
    setPath(WindowId::Load, home() + "/typed.83B");
    QPointer<QWidget> guard(first);
    first->close();
    QTRY_VERIFY(!guard);
    QVERIFY(editor->isVisible() && editor->isEnabled());

    LoadDialog *second = openLoad();
    QCOMPARE(path(WindowId::Load), home() + "/filename.83B");
    QCOMPARE(control<FolderList>(second, "Dir1")->folderPath(), home());
    QCOMPARE(control<QComboBox>(second, "Combo1")->count(), 2);
}

void TestFileDialogs::saveWritesBoxTextAndLineEnd_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("after update") << "update"
                                  << QByteArray(".db %10000001\r\n").repeated(8);
    QTest::newRow("right after start") << "start" << QByteArray("    Binary Box\r\n\r\n");
    QTest::newRow("after New") << "new" << QByteArray("    Binary Box\r\n");
    QTest::newRow("cells clicked after update are not saved")
        << "update, then click" << QByteArray(".db %10000001\r\n").repeated(8);
}

void TestFileDialogs::saveWritesBoxTextAndLineEnd()
{
    QFETCH(QString, step);
    QFETCH(QByteArray, bytes);
    for (int row = 1; row <= 8; ++row) {
        editor->white_click(cellNumber(row, 1));
        editor->white_click(cellNumber(row, 8));
    }
    if (step.startsWith("update"))
        editor->update_Click();
    if (step == "new")
        editor->Newmen_Click();
    if (step.endsWith("click"))
        editor->white_click(20);

    openSave();
    setPath(WindowId::Save, home() + "/typed by hand");
    press(WindowId::Save, "Command1");
    QCOMPARE(readFile(home() + "/typed by hand"), bytes);
    QVERIFY(!QFile::exists(home() + "/typed by hand.83B"));
    QVERIFY(platform.errors.isEmpty());
}

void TestFileDialogs::saveReplacesLongerFile()
{
    const QString target = home() + "/Sprites/ship.83B";
    QVERIFY(writeFile(target, QByteArray(5000, 'x')));
    editor->fillmen_Click();
    editor->update_Click();
    openSave();
    setPath(WindowId::Save, target);
    press(WindowId::Save, "Command1");
    QCOMPARE(readFile(target), QByteArray(".db %11111111\r\n").repeated(8));
}

void TestFileDialogs::failedSaveKeepsEverything_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("under a regular file") << "Sprites/ship.83B/inner.83B";
    QTest::newRow("missing folder") << "No Such Folder/filename.83B";
    QTest::newRow("a folder") << "Sprites";
    QTest::newRow("blank") << " ";
    QTest::newRow("empty") << "";
    QTest::newRow("read-only file") << "Sprites/locked.83B";
}

void TestFileDialogs::failedSaveKeepsEverything()
{
    QFETCH(QString, target);
    const QString locked = home() + "/Sprites/locked.83B";
    QVERIFY(writeFile(locked, checkerFile));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner));
    const bool asRoot = geteuid() == 0;
    if (target.contains("locked") && asRoot)
        QSKIP("root may write any file");

    const QString full = target.trimmed().isEmpty() ? target : home() + '/' + target;
    editor->update_Click();
    openSave(false);
    setPath(WindowId::Save, full);
    press(WindowId::Save, "Command1");

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    if (!full.trimmed().isEmpty())
        QVERIFY2(platform.errors[0].text.contains(full), qPrintable(platform.errors[0].text));
    QWidget *dialog = windows->loaded(WindowId::Save);
    QVERIFY(dialog->isVisible() && dialog->isEnabled());
    QVERIFY(!editor->isEnabled());
    QCOMPARE(path(WindowId::Save), full);
    QCOMPARE(readFile(home() + "/Sprites/ship.83B"), checkerFile);
    QCOMPARE(readFile(locked), checkerFile);
    QCOMPARE(QDir(home() + "/Sprites").entryList(QDir::Files | QDir::Hidden).size(), 5);
}

void TestFileDialogs::saveThatRunsOutOfRoomKeepsOldFile()
{
    const QString target = home() + "/Sprites/ship.83B";
    editor->fillmen_Click();
    editor->update_Click();
    openSave();
    setPath(WindowId::Save, target);

    // Files may grow to 50 bytes only, so the 120-byte write fails part-way.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 50;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    press(WindowId::Save, "Command1");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(target));
    QCOMPARE(readFile(target), checkerFile);
    QCOMPARE(QDir(home() + "/Sprites").entryList(QDir::Files | QDir::Hidden).size(), 4);
    QVERIFY(windows->loaded(WindowId::Save)->isVisible());
}

void TestFileDialogs::loadRoundTrip()
{
    for (int k : {1, 2, 9, 27, 36, 45, 63, 64})
        editor->white_click(k);
    editor->update_Click();
    const Cells drawn = editor->cells();
    const QString rendered = editor->boxText();

    openSave();
    setPath(WindowId::Save, home() + "/round.83B");
    press(WindowId::Save, "Command1");
    const QByteArray saved = readFile(home() + "/round.83B");
    QCOMPARE(saved.size(), 120);

    editor->Newmen_Click();
    openLoad(false);
    setPath(WindowId::Load, home() + "/round.83B");
    press(WindowId::Load, "Command1");
    QVERIFY(platform.errors.isEmpty());
    QCOMPARE(editor->cells(), drawn);
    QCOMPARE(editor->boxText(), rendered);
    QVERIFY(editor->isVisible() && editor->isEnabled());
    QCOMPARE(path(WindowId::Load), home() + "/round.83B");

    openSave();
    press(WindowId::Save, "Command1");
    QCOMPARE(readFile(home() + "/round.83B"), saved);

    // A file the user picks loads over whatever the grid held.
    editor->fillmen_Click();
    openLoad();
    setPath(WindowId::Load, home() + "/Sprites/ship.83B");
    press(WindowId::Load, "Command1");
    QCOMPARE(editor->cells(), checkerCells());
    QCOMPARE(editor->boxText(), QString::fromLatin1(checkerFile.chopped(2)));
}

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
    editor->white_click(5);
    editor->update_Click();
    editor->white_click(6);
    const Cells cells = editor->cells();
    const QString box = editor->boxText();

    openLoad();
    setPath(WindowId::Load, target);
    press(WindowId::Load, "Command1");

    QCOMPARE(platform.beeps, 1);
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QCOMPARE(platform.errors[0].text, QStringLiteral("That is an invalid 83b file"));
    QCOMPARE(editor->cells(), cells);
    QCOMPARE(editor->boxText(), box);
    QCOMPARE(path(WindowId::Load), target);
    QVERIFY(editor->isVisible() && editor->isEnabled());
    QWidget *dialog = windows->loaded(WindowId::Load);
    QVERIFY(!dialog->isVisible() && !dialog->isEnabled());
}

void TestFileDialogs::unreadablePathShowsError_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("no such file") << "Sprites/gone.83B";
    QTest::newRow("a folder") << "Sprites";
    QTest::newRow("blank, as Cancel leaves it") << " ";
}

void TestFileDialogs::unreadablePathShowsError()
{
    QFETCH(QString, target);
    const QString full = target.trimmed().isEmpty() ? target : home() + '/' + target;
    editor->white_click(7);
    openLoad(false);
    setPath(WindowId::Load, full);
    press(WindowId::Load, "Command1");

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY(platform.errors[0].text != QLatin1String("That is an invalid 83b file"));
    if (!full.trimmed().isEmpty())
        QVERIFY(platform.errors[0].text.contains(full));
    QCOMPARE(platform.beeps, 0);
    QVERIFY(windows->loaded(WindowId::Load)->isVisible());
    QVERIFY(!editor->isEnabled());
    QCOMPARE(editor->cells()[6], true);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

void TestFileDialogs::unreadableFolderIsReported()
{
    SaveDialog *dialog = openSave();
    auto *dir = control<FolderList>(dialog, "Dir1");
    dir->setFolder(home() + "/Sprites");
    QVERIFY(QDir(home() + "/Sprites/Old").removeRecursively());
    dir->setFolder(home() + "/Sprites/Old");  // removed while the dialog showed it
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(home() + "/Sprites/Old"));
    QCOMPARE(dir->folderPath(), home() + "/Sprites");
    QCOMPARE(path(WindowId::Save), home() + "/Sprites/filename.83B");
}

void TestFileDialogs::fileThatVanishesAfterChoosingIsReported()
{
    LoadDialog *dialog = openLoad();
    control<FolderList>(dialog, "Dir1")->setFolder(home() + "/Sprites");
    auto *files = control<FileList>(dialog, "File1");
    const int row = int(files->names().indexOf(QStringLiteral("ship.83B")));
    QVERIFY(row >= 0);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualRect(files->model()->index(row, 0)).center());
    QCOMPARE(path(WindowId::Load), home() + "/Sprites/ship.83B");

    QVERIFY(QFile::remove(home() + "/Sprites/ship.83B"));
    press(WindowId::Load, "Command1");
    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(home() + "/Sprites/ship.83B"));
    QVERIFY(dialog->isVisible() && dialog->isEnabled());
    QCOMPARE(editor->cells(), Cells{});
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
