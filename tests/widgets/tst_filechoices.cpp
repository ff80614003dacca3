// What runs the load dialog's list and combo box handlers, and which paths
// the three file dialogs refuse without waiting: named pipes, devices,
// sockets and folders.
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "files/loaddialog.h"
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

namespace {

const QByteArray spriteBytes = QByteArray(".db %11110000\r\n").repeated(8);

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isFifo(const QString &path)
{
    struct stat seen{};
    return ::lstat(QFile::encodeName(path).constData(), &seen) == 0 && S_ISFIFO(seen.st_mode);
}

// Makes a special file of the kind named at path; false with the reason.
bool makeSpecial(const QString &kind, const QString &path, QString *why)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == "named pipe") {
        if (::mkfifo(native.constData(), 0600) == 0)
            return true;
    } else if (kind == "device") {
        // A node like /dev/null, in the test's own folder: should the refusal
        // ever fail, a save replaces this node and not the system's.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
            return true;
    } else if (kind == "socket") {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd >= 0 && size_t(native.size()) < sizeof address.sun_path) {
            qstrcpy(address.sun_path, native.constData());
            const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
            ::close(fd);  // the socket file stays
            if (bound)
                return true;
        }
    } else if (kind == "link to a named pipe") {
        const QString target = path + ".fifo";
        if (::mkfifo(QFile::encodeName(target).constData(), 0600) == 0
            && QFile::link(target, path))
            return true;
    } else if (kind == "folder") {
        if (QDir().mkdir(path))
            return true;
    }
    *why = QStringLiteral("cannot make a %1 at %2: %3").arg(kind, path, qt_error_string(errno));
    return false;
}

}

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

void TestFileChoices::init()
{
    QVERIFY(openWindows());
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sprites")));
    for (const char *name : {"alien.83B", "bat.83B", "cat.83B", "notes.txt"})
        QVERIFY(writeFile(home() + "/Sprites/" + name, spriteBytes));
}

void TestFileChoices::cleanup()
{
    files = nullptr;
    combo = nullptr;
    pathField = nullptr;
    closeWindows();
}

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
    if (!dialog || !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    QWidget *found[3] = {};
    QString why;
    if (!control(dialog, "File1", &found[0], &why) || !control(dialog, "Combo1", &found[1], &why)
        || !control(dialog, "Path", &found[2], &why)) {
        qWarning("%s", qPrintable(why));
        return nullptr;
    }
    files = qobject_cast<FileList *>(found[0]);
    combo = qobject_cast<QComboBox *>(found[1]);
    pathField = qobject_cast<QLineEdit *>(found[2]);
    dialog->findChild<FolderList *>(QStringLiteral("Dir1"))->setFolder(folder);
    return files && combo && pathField ? dialog : nullptr;
}

void TestFileChoices::fileListRunsOnlyWhenAnEntryIsSelected_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("chosen");  // empty: the typed path stays
    QTest::newRow("focus enters the list") << "focus" << "";
    QTest::newRow("the list re-lists its files") << "relist" << "";
    QTest::newRow("a click") << "click" << "bat.83B";
    QTest::newRow("a click on the entry already selected") << "click again" << "bat.83B";
    QTest::newRow("Down moves the selection") << "down" << "bat.83B";
    QTest::newRow("Space selects the current entry") << "space" << "alien.83B";
    QTest::newRow("End selects the last entry") << "end" << "cat.83B";
    QTest::newRow("a screen reader's toggle action") << "accessible action" << "cat.83B";
    QTest::newRow("a screen reader's row selection") << "accessible row" << "bat.83B";
}

void TestFileChoices::fileListRunsOnlyWhenAnEntryIsSelected()
{
    QFETCH(QString, route);
    QFETCH(QString, chosen);
    QVERIFY(openLoadIn(home() + "/Sprites"));
    QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B"}));
    const QString typed = home() + "/typed.83B";
    auto rowCentre = [this](int row) {
        return files->visualRect(files->model()->index(row, 0)).center();
    };

    if (route == "click again") {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QCOMPARE(pathField->text(), home() + "/Sprites/bat.83B");
    }
    pathField->setText(typed);
    files->setFocus();
    QTRY_VERIFY(files->hasFocus());

    if (route == "relist") {
        files->setPattern(QStringLiteral("*.*"));
        files->setPattern(QStringLiteral("*.83B"));
        files->setFolder(home() + "/Sprites");
    } else if (route.startsWith("click")) {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rowCentre(1));
    } else if (route == "down") {
        // Focus made the first entry current, unselected; Down selects the next.
        QTest::keyClick(files, Qt::Key_Down);
    } else if (route == "space") {
        QTest::keyClick(files, Qt::Key_Space);
    } else if (route == "end") {
        QTest::keyClick(files, Qt::Key_End);
    } else if (route.startsWith("accessible")) {
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(files);
        QVERIFY(list && list->tableInterface());
        if (route == "accessible row") {
            QVERIFY(list->tableInterface()->selectRow(1));
        } else {
            QAccessibleInterface *cell = list->tableInterface()->cellAt(2, 0);
            QVERIFY(cell && cell->actionInterface());
            QVERIFY(cell->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::toggleAction()));
            cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    }

    QCOMPARE(pathField->text(), chosen.isEmpty() ? typed : home() + "/Sprites/" + chosen);
    QCOMPARE(files->selectedName(), route == "relist" || route == "focus" ? QString()
                                            : chosen);
}

void TestFileChoices::tabbingIntoTheFileListKeepsTheTypedPath()
{
    // Type a path, Tab past Ok and Cancel into the file list, press Ok: the
    // typed file loads, not the list's first entry.
    const QString typed = home() + "/typed.83B";
    QVERIFY(writeFile(typed, QByteArray(".db %00000001\r\n").repeated(8)));
    LoadDialog *dialog = openLoadIn(home() + "/Sprites");
    QVERIFY(dialog);
    pathField->setFocus();
    QTRY_VERIFY(pathField->hasFocus());
    pathField->selectAll();
    QTest::keyClicks(pathField, typed);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), files);
    QCOMPARE(files->currentIndex().row(), 0);
    QCOMPARE(pathField->text(), typed);

    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(platform.errors.isEmpty());
    Cells expected{};
    for (int row = 1; row <= 8; ++row)
        expected[cellNumber(row, 8) - 1] = true;
    QCOMPARE(editor->cells(), expected);
}

void TestFileChoices::comboRunsOnlyWhenAnItemIsChosen_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("typing an item's text") << "type" << "*.83B";
    QTest::newRow("typing an item's text, then Return") << "type, Return" << "*.83B";
    QTest::newRow("typing an item's text, then leaving") << "type, Tab" << "*.83B";
    QTest::newRow("typing the start of an item, then Return") << "prefix, Return" << "*.83B";
    QTest::newRow("choosing from the open list by a click") << "popup click" << "*.*";
    QTest::newRow("choosing from the open list by keys") << "popup keys" << "*.*";
    QTest::newRow("stepping to the next item with Down") << "down" << "*.*";
}

void TestFileChoices::comboRunsOnlyWhenAnItemIsChosen()
{
    QFETCH(QString, route);
    QFETCH(QString, pattern);
    QVERIFY(openLoadIn(home() + "/Sprites"));
    QSignalSpy activated(combo, &QComboBox::activated);
    // Nothing could complete typed text into an item.
    QVERIFY(!combo->completer());
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    combo->lineEdit()->selectAll();

    if (route.startsWith("type"))
        QTest::keyClicks(combo, QStringLiteral("All Files"));
    if (route.startsWith("prefix"))
        QTest::keyClicks(combo, QStringLiteral("All"));
    if (route.endsWith("Return"))
        QTest::keyClick(combo, Qt::Key_Return);
    if (route.endsWith("Tab"))
        QTest::keyClick(combo, Qt::Key_Tab);
    if (route == "down")
        QTest::keyClick(combo, Qt::Key_Down);
    if (route.startsWith("popup")) {
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        if (route == "popup click") {
            const QRect item = list->visualRect(list->model()->index(1, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
        QTRY_VERIFY(!list->isVisible());
    }

    QCOMPARE(files->pattern(), pattern);
    if (pattern == "*.83B") {
        QCOMPARE(activated.size(), 0);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B"}));
    } else {
        QCOMPARE(combo->currentText(), QStringLiteral("All Files"));
        QCOMPARE(files->names(), (QStringList{"alien.83B", "bat.83B", "cat.83B", "notes.txt"}));
    }
    QCOMPARE(pathField->text(), home() + "/filename.83B");
}

void TestFileChoices::loadRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "named pipe" << "named pipe";
    QTest::newRow("link to a named pipe") << "link to a named pipe" << "named pipe";
    QTest::newRow("device") << "device" << "device";
    QTest::newRow("socket") << "socket" << "socket";
    QTest::newRow("folder") << "folder" << "folder";
}

void TestFileChoices::loadRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString target = home() + "/special.83B";
    QString why;
    if (!makeSpecial(kind, target, &why))
        QSKIP(qPrintable(why));  // mknod needs root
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
    QVERIFY(dialog->isVisible() && dialog->isEnabled());
    QVERIFY(!editor->isEnabled());
    Cells expected{};
    expected[8] = true;
    QCOMPARE(editor->cells(), expected);
    QCOMPARE(editor->boxText(), QStringLiteral("    Binary Box\r\n"));
    QCOMPARE(pathField->text(), target);
}

void TestFileChoices::saveRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    for (const char *dialog : {"Save", "export"}) {
        QTest::addRow("%s, named pipe", dialog) << dialog << "named pipe" << "named pipe";
        QTest::addRow("%s, link to a named pipe", dialog)
                << dialog << "link to a named pipe" << "named pipe";
        QTest::addRow("%s, device", dialog) << dialog << "device" << "device";
        QTest::addRow("%s, socket", dialog) << dialog << "socket" << "socket";
    }
}

void TestFileChoices::saveRefusesWhatIsNotARegularFile()
{
    QFETCH(QString, dialog);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(QDir(home()).mkdir(QStringLiteral("Out")));
    const QString target = home() + "/Out/special";
    QString why;
    if (!makeSpecial(kind, target, &why))
        QSKIP(qPrintable(why));
    const QStringList before = QDir(home() + "/Out").entryList(QDir::AllEntries | QDir::System
                                                                | QDir::Hidden | QDir::NoDotAndDotDot);
    editor->update_Click();
    const bool save = dialog == "Save";
    save ? editor->Command1_Click() : editor->exportmen_Click();
    QWidget *shown = windows->loaded(save ? WindowId::Save : WindowId::Export);
    QVERIFY(shown && shown->isVisible());
    QWidget *field = nullptr;
    QWidget *ok = nullptr;
    QVERIFY2(control(shown, save ? "Path" : "Text1", &field, &why), qPrintable(why));
    QVERIFY2(control(shown, save ? "Command1" : "ButtonOk", &ok, &why), qPrintable(why));
    qobject_cast<QLineEdit *>(field)->setText(target);
    QTest::mouseClick(ok, Qt::LeftButton);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY2(platform.errors[0].text.contains(target) && platform.errors[0].text.contains(reason),
             qPrintable(platform.errors[0].text));
    QVERIFY(shown->isVisible());
    // The special file is still there, and no file took its place or joined it.
    QCOMPARE(QDir(home() + "/Out").entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                             | QDir::NoDotAndDotDot),
             before);
    QVERIFY(!QFileInfo(target).isFile());
    if (kind.contains("pipe"))
        QVERIFY(isFifo(kind == "named pipe" ? target : target + ".fifo"));
}

QTEST_MAIN(TestFileChoices)
#include "tst_filechoices.moc"
