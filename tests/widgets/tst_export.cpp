/*
 * Exercises the dialog that writes the sprite out as an ION demo source, from its layout to the
 * bytes on disk and its behaviour when writing fails. Tests open it through the editor's export
 * command, set a path or folder, press OK and read the file back. The expected bytes come from
 * ionDemoSource, given a Box text and two captions. The dialog copies the editor's Box when it
 * opens, so a test that wants new cells in the file must click, update and only then open. Errors
 * collect in the fake platform, where tests count them.
 */
#include "about/programicon.h"
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "app/textfield.h"
#include "export/exportdialog.h"
#include "files/drivelist.h"
#include "files/folderlist.h"
#include "model/iondemo.h"
#include "support/controls.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"
#include "support/windowsfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// These two captions serve twice: as the expected text of the hidden labels Label3 and Label4, and
// as arguments for the expected source. A changed caption therefore affects both the label and the
// file checks.
const QString includeCaption = QStringLiteral("#include \"ion.inc\"");
const QString descriptionCaption = QStringLiteral(".db \"Sprite Display\", 0");

// What the editor shows, to tell that an export left it alone.
struct EditorState {
    // editorState fills the members by position, so their order must match its list. Swapping the
    // two bools would still compile.
    Cells cells{};
    QString box;
    bool visible = false;
    bool enabled = false;

    bool operator==(const EditorState &other) const
    {
        return cells == other.cells && box == other.box && visible == other.visible
               && enabled == other.enabled;
    }
};

}

// Qt Test runs the private slots, with init and cleanup around each test and data row. The helpers
// below are ordinary private methods, so they are not taken for tests.
class TestExport : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstOpeningAsDesigned();
    void controlsAtDesignPlaces_data();
    void controlsAtDesignPlaces();
    void focusOrder();
    void openingAgainRefreshesBoxCopyOnly();
    void updateAloneLeavesBoxCopy();
    void okWritesSourceAndPutsAway_data();
    void okWritesSourceAndPutsAway();
    void okWritesThePathAsTyped_data();
    void okWritesThePathAsTyped();
    void unwritablePathShowsError_data();
    void unwritablePathShowsError();
    void exportThatRunsOutOfRoomKeepsOldFile();
    void pathFollowsFolder();
    void pathFollowsDrive();
    void unreadableFolderIsReported();
    void reopeningKeepsPathFrameCloseRestoresDefault();

private:
    ExportDialog *open();
    ExportDialog *dialog() const;
    EditorState editorState() const;
    // Converted to native separators because that is the form the path field shows by default,
    // with backslashes on Windows. Paths that tests type themselves are compared as typed.
    QString defaultPath() const { return QDir::toNativeSeparators(home() + "/filename.asm"); }
};

void TestExport::init()
{
    QVERIFY(openWindows());
    // mkpath also succeeds when the folder already exists. Many tests write into Sources, so a
    // failure here stops them early.
    QVERIFY(QDir(home()).mkpath(QStringLiteral("Sources")));
}

void TestExport::cleanup()
{
    closeWindows();
}

// Serves both the first opening and later ones. While the dialog stays loaded the same object
// comes back. After a close through the frame the old pointer must not be used, and the result of
// a new call takes its place.
ExportDialog *TestExport::open()
{
    editor->exportmen_Click();
    return dialog();
}

// Gives null when the dialog is not loaded, since qobject_cast passes null through, and also when
// the window is of another class.
ExportDialog *TestExport::dialog() const
{
    return qobject_cast<ExportDialog *>(windows->loaded(WindowId::Export));
}

// Copies the values, so a state kept before an action can be compared with a fresh one afterwards.
EditorState TestExport::editorState() const
{
    return {editor->cells(), editor->boxText(), editor->isVisible(), editor->isEnabled()};
}

void TestExport::firstOpeningAsDesigned()
{
    // The dialog does not exist until the command asks for it, so the checks below see a newly
    // loaded one.
    QVERIFY(!windows->loaded(WindowId::Export));
    ExportDialog *shown = open();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->objectName(), QStringLiteral("export"));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Export A Working ION Demo"));
    QCOMPARE(shown->size(), QSize(387, 204));
    VERIFY_SHOWN_AND_ENABLED(shown);
    // The editor stays enabled beside this dialog. Tests rely on that when they change cells while
    // the dialog is up.
    VERIFY_SHOWN_AND_ENABLED(editor);

    FIND_CONTROL(FolderList, folders, shown, "Dir1");
    FIND_CONTROL(TextField, boxCopy, shown, "BoxCopy");
    FIND_CONTROL(QLabel, note, shown, "Label1");
    FIND_CONTROL(QLabel, pathLabel, shown, "Label2");
    FIND_CONTROL(QLabel, includeLabel, shown, "Label3");
    FIND_CONTROL(QLabel, descriptionLabel, shown, "Label4");
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    QCOMPARE(shown->pathText(), defaultPath());
    QCOMPARE(folders->folderPath(), QDir::toNativeSeparators(home()));
    QCOMPARE(shown->boxCopy(), QStringLiteral("    Binary Box\r\n"));
    QCOMPARE(boxCopy->text(), shown->boxCopy());
    // The copy is for show: being disabled, the field takes no typing and no focus.
    QVERIFY(!boxCopy->isEnabled());

    QCOMPARE(note->text(),
             QStringLiteral("This will Export an assembler source code for use with ION ONLY!! "
                            "It can be assembled with the files that come with the ION "
                            "development kit."));
    QCOMPARE(pathLabel->text(), QStringLiteral("Path:"));
    QCOMPARE(includeLabel->text(), includeCaption);
    QCOMPARE(descriptionLabel->text(), descriptionCaption);
    QVERIFY(note->isVisible());
    QVERIFY(pathLabel->isVisible());
    // heightForWidth gives the height the wrapped text needs at the label's present width. At 241
    // pixels wide it has to fit into 41.
    QVERIFY2(note->heightForWidth(note->width()) <= note->height(), "Label1 cuts its text");
    // isHidden asks whether the label itself was hidden, whatever the state of its parent. The two
    // labels hold text for the source but are not meant to be seen.
    QVERIFY(includeLabel->isHidden());
    QVERIFY(descriptionLabel->isHidden());
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // The window icon is the program's.
    QCOMPARE(shown->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32),
             programIconImage());
    QVERIFY(platform.errors.isEmpty());
}

void TestExport::controlsAtDesignPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // An empty name means the row does not check it, which is the case for the labels.
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("Label1") << "Label1" << QRect(40, 8, 241, 41) << "";
    QTest::newRow("BoxCopy") << "BoxCopy" << QRect(16, 56, 81, 121) << "Sprite to export";
    QTest::newRow("ButtonOk") << "ButtonOk" << QRect(296, 128, 81, 33) << "OK";
    QTest::newRow("Drive1") << "Drive1" << QRect(136, 56, 81, 21) << "Drive";
    QTest::newRow("Dir1") << "Dir1" << QRect(120, 88, 137, 81) << "Folder";
    QTest::newRow("Text1") << "Text1" << QRect(160, 176, 209, 19) << "Path";
    QTest::newRow("Label2") << "Label2" << QRect(128, 176, 41, 17) << "";
    QTest::newRow("Label3") << "Label3" << QRect(272, 72, 89, 17) << "";
    QTest::newRow("Label4") << "Label4" << QRect(280, 24, 89, 41) << "";
}

void TestExport::controlsAtDesignPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, accessibleName);
    QVERIFY(open());
    FIND_CONTROL(QWidget, widget, dialog(), name);
    // geometry() is relative to the parent, so the expected places only hold for direct children
    // of the dialog.
    QCOMPARE(widget->parentWidget(), dialog());
    QCOMPARE(widget->geometry(), place);
    if (!accessibleName.isEmpty())
        QCOMPARE(widget->accessibleName(), accessibleName);
}

void TestExport::focusOrder()
{
    ExportDialog *shown = open();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    FIND_CONTROL(QWidget, ok, shown, "ButtonOk");
    // The labels and the disabled BoxCopy take no focus.
    QCOMPARE(QApplication::focusWidget(), ok);
    // Focus starts on ButtonOk, and four Tabs lead through the other three controls and back to
    // it, which closes the circle. The key goes to whichever widget has focus at that moment.
    for (const char *name : {"Drive1", "Dir1", "Text1", "ButtonOk"}) {
        FIND_CONTROL(QWidget, next, shown, name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestExport::openingAgainRefreshesBoxCopyOnly()
{
    ExportDialog *first = open();
    FIND_CONTROL(QLineEdit, path, first, "Text1");
    // A path other than the default, so that a reopening that reset the field would be noticed.
    path->setText(home() + "/Sources/mine.asm");

    editor->white_click(1);
    editor->white_click(64);
    editor->update_Click();
    ExportDialog *second = open();
    QCOMPARE(second, first);
    // Each comparison adds 0 or 1, so the sum counts top-level windows with this name. A second
    // dialog created by the second opening would make it 2.
    int named = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        named += window->objectName() == QStringLiteral("export");
    QCOMPARE(named, 1);
    QCOMPARE(second->boxCopy(), editor->boxText());
    QCOMPARE(second->pathText(), home() + "/Sources/mine.asm");
    VERIFY_SHOWN_AND_ENABLED(second);
    VERIFY_SHOWN_AND_ENABLED(editor);
}

void TestExport::updateAloneLeavesBoxCopy()
{
    ExportDialog *shown = open();
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    // Kept from the opening. After the click and the update the editor's Box differs from it,
    // which the next check makes sure of before the copy is compared.
    const QString taken = shown->boxCopy();
    editor->white_click(10);
    editor->update_Click();
    QVERIFY(editor->boxText() != taken);
    QCOMPARE(shown->boxCopy(), taken);

    // OK writes the copy taken at the opening, not the editor's Box now.
    click(ok);
    QCOMPARE(readFile(home() + "/filename.asm"),
             ionDemoSource(taken, includeCaption, descriptionCaption));
}

void TestExport::okWritesSourceAndPutsAway_data()
{
    QTest::addColumn<Step>("editorStep");
    // The source has 26 line breaks apart from those in the Box text. Eight rendered lines add 7
    // and give 33, the caption after New adds none, and the starting caption ends in one and gives
    // 27.
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QByteArray>("spriteLines");  // empty: not rendered from the grid
    QTest::newRow("after Update Binary Box: 33 lines")
            << Step([](EditorWindow *e, WindowRegistry *) { e->update_Click(); }) << 33
            << QByteArray("sprite:\r\n.db %10000001\r\n.db %01000000\r\n");
    QTest::newRow("after New: 26 lines")
            << Step([](EditorWindow *e, WindowRegistry *) { e->Newmen_Click(); }) << 26
            << QByteArray();
    QTest::newRow("right after start: 27 lines") << Step() << 27 << QByteArray();
}

void TestExport::okWritesSourceAndPutsAway()
{
    QFETCH(Step, editorStep);
    QFETCH(int, lineCount);
    QFETCH(QByteArray, spriteLines);
    // The diagonal plus cell 8. Row 1 then holds cells 1 and 8 and reads 10000001, while row 2
    // holds cell 10 and reads 01000000.
    for (int k : {1, 10, 19, 28, 37, 46, 55, 64, 8})
        editor->white_click(k);
    // The row that tests the state right after start passes an empty Step, which must not be
    // called.
    if (editorStep)
        editorStep(editor, windows.get());

    // Opened after the step, because the dialog takes its copy of the Box at this moment.
    ExportDialog *shown = open();
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    // Taken after the opening, so a difference found later can only come from pressing OK.
    const EditorState before = editorState();
    click(ok);

    QVERIFY(platform.errors.isEmpty());
    const QByteArray written = readFile(home() + "/filename.asm");
    QCOMPARE(written, ionDemoSource(before.box, includeCaption, descriptionCaption));
    QCOMPARE(written.count("\r\n"), lineCount);
    if (!spriteLines.isEmpty())
        QVERIFY(written.contains(spriteLines));

    QVERIFY(!shown->isVisible());
    // Putting away means hidden and disabled but still loaded. Keeping the object is what lets a
    // later opening show the path again.
    QVERIFY(!shown->isEnabled());
    QCOMPARE(windows->loaded(WindowId::Export), shown);
    QVERIFY(editorState() == before);
    QVERIFY(before.visible && before.enabled);
}

void TestExport::okWritesThePathAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("existing");
    QTest::newRow("no .asm: no extension added") << "demo" << QByteArray();
    // An old file of 4000 bytes would leave a tail of x behind the source if it were overwritten
    // without being cut. The shorter file in the next row covers growing.
    QTest::newRow("existing file replaced, longer than the source")
        << "old.asm" << QByteArray(4000, 'x');
    QTest::newRow("existing file replaced, shorter than the source")
        << "short.asm" << QByteArray("short");
    QTest::newRow("other extension kept") << "demo.z80" << QByteArray();
}

void TestExport::okWritesThePathAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, existing);
    const QString target = home() + "/Sources/" + name;
    // An empty array means that no file exists beforehand, so the row tests creating one.
    if (!existing.isEmpty())
        QVERIFY(writeFile(target, existing));

    ExportDialog *shown = open();
    FIND_CONTROL(QLineEdit, path, shown, "Text1");
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    path->setText(target);
    click(ok);

    QVERIFY(platform.errors.isEmpty());
    QCOMPARE(readFile(target), ionDemoSource(shown->boxCopy(), includeCaption, descriptionCaption));
    // Listing hidden files as well shows both an extension added to the name and a temporary file
    // left next to the target.
    QCOMPARE(QDir(home() + "/Sources").entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QVERIFY(!shown->isVisible());
    QCOMPARE(shown->pathText(), target);
}

void TestExport::unwritablePathShowsError_data()
{
    QTest::addColumn<QString>("path");  // "~" stands for the home folder
    QTest::newRow("missing folder") << "~/Missing/demo.asm";
    // kept.asm is a regular file that the test writes first, so it cannot serve as a folder.
    QTest::newRow("under a regular file") << "~/Sources/kept.asm/demo.asm";
    QTest::newRow("a folder") << "~/Sources";
    QTest::newRow("empty") << "";
    QTest::newRow("one blank") << " ";
    QTest::newRow("blanks and a tab") << "  \t ";
}

void TestExport::unwritablePathShowsError()
{
    QFETCH(QString, path);
    // Rows without the sign pass through unchanged, so the empty and blank paths are typed exactly
    // as given.
    path.replace(QLatin1Char('~'), home());
    const QByteArray kept("kept, not replaced");
    QVERIFY(writeFile(home() + "/Sources/kept.asm", kept));

    ExportDialog *shown = open();
    FIND_CONTROL(QLineEdit, pathField, shown, "Text1");
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    // Changed after the opening on purpose: the editor's Box now differs from the dialog's copy,
    // so the later checks can tell which one a failed export kept and the next try wrote.
    editor->white_click(5);
    editor->update_Click();
    const EditorState before = editorState();
    const QString boxCopy = shown->boxCopy();
    pathField->setText(path);
    click(ok);

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    const QStringList lines = platform.errors[0].text.split(QLatin1Char('\n'));
    // The message needs two lines: the path in quotes, then a reason that is not blank. With
    // quotes even an empty path can be seen, as "".
    QVERIFY2(lines.size() == 2 && lines[0].contains("\"" + QDir::toNativeSeparators(path) + "\"")
                 && !lines[1].trimmed().isEmpty(),
             qPrintable(platform.errors[0].text));

    // The dialog stays up for another try, and nothing else changed.
    VERIFY_SHOWN_AND_ENABLED(shown);
    QCOMPARE(shown->pathText(), path);
    QCOMPARE(shown->boxCopy(), boxCopy);
    QVERIFY(editorState() == before);
    QCOMPARE(readFile(home() + "/Sources/kept.asm"), kept);
    QCOMPARE(QDir(home() + "/Sources").entryList(QDir::Files | QDir::Hidden),
             QStringList{"kept.asm"});
    // The home folder must hold no files at all, so a failed export neither fell back to the
    // default path nor created a file with a blank name.
    QCOMPARE(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A good path then writes as usual.
    pathField->setText(home() + "/Sources/next.asm");
    click(ok);
    // Still the one error from the first try, so the second added none.
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(readFile(home() + "/Sources/next.asm"),
             ionDemoSource(boxCopy, includeCaption, descriptionCaption));
    QVERIFY(!shown->isVisible());
}

void TestExport::exportThatRunsOutOfRoomKeepsOldFile()
{
    const QString target = home() + "/Sources/old.asm";
    const QByteArray old("an older source");
    QVERIFY(writeFile(target, old));
    ExportDialog *shown = open();
    FIND_CONTROL(QLineEdit, path, shown, "Text1");
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    path->setText(target);

    // Not each platform can limit file sizes. Without a limit the write would succeed and there
    // would be no failure to test, so the test is skipped.
    if (!FileSizeLimit::supported())
        QSKIP("no file size limit here to make a write fail part-way");
    {
        // Files may grow to 100 bytes only, so the write of the source fails
        // part-way.
        const FileSizeLimit limit(100);
        QVERIFY2(limit.isSet(), qPrintable(limit.failure()));
        click(ok);
    }

    QCOMPARE(platform.errors.size(), 1);
    QVERIFY(platform.errors[0].text.contains(target));
    // The old bytes must survive whole, although the write had already begun when it failed. The
    // listing that follows shows that no partial file stayed behind.
    QCOMPARE(readFile(target), old);
    QCOMPARE(QDir(home() + "/Sources").entryList(QDir::Files | QDir::Hidden),
             QStringList{"old.asm"});
    VERIFY_SHOWN_AND_ENABLED(shown);
}

void TestExport::pathFollowsFolder()
{
    ExportDialog *shown = open();
    FIND_CONTROL(FolderList, folders, shown, "Dir1");

    folders->setFolder(home() + "/Sources");
    QCOMPARE(shown->pathText(), QDir::toNativeSeparators(home() + "/Sources/filename.asm"));
    // The root path already ends in a separator, so the file name follows directly: "/" gives
    // "/filename.asm" and not "//filename.asm".
    folders->setFolder(QDir::rootPath());
    QCOMPARE(shown->pathText(), QDir::toNativeSeparators(QDir::rootPath() + "filename.asm"));
    folders->setFolder(home());
    QCOMPARE(shown->pathText(), defaultPath());
    QVERIFY(platform.errors.isEmpty());
}

void TestExport::pathFollowsDrive()
{
    ExportDialog *shown = open();
    FIND_CONTROL(DriveList, drives, shown, "Drive1");

    // Picking a drive opens its root; a root gets no second separator.
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    // Stays at -1 until a volume fits, and the loop condition stops at the first that does.
    int other = -1;
    for (int i = 0; i < drives->count() && other < 0; ++i) {
        const QFileInfo volume(drives->itemText(i));
        // Listing a folder takes read permission and entering it takes execute permission, so a
        // volume lacking either would raise an error instead of moving the path.
        if (drives->itemText(i) != root && volume.isReadable() && volume.isExecutable())
            other = i;
    }
    if (other < 0)
        QSKIP("this machine has no volume besides the root that the user may open");
    drives->setCurrentIndex(other);
    // The name of this volume has no separator at its end, so one is expected before the file
    // name, unlike for the root below.
    QCOMPARE(shown->pathText(), drives->itemText(other) + QDir::separator() + "filename.asm");
    drives->setCurrentIndex(drives->findText(root));
    QCOMPARE(shown->pathText(), root + "filename.asm");
    QVERIFY(platform.errors.isEmpty());
}

void TestExport::unreadableFolderIsReported()
{
    ExportDialog *shown = open();
    FIND_CONTROL(QLineEdit, path, shown, "Text1");
    FIND_CONTROL(FolderList, folders, shown, "Dir1");
    // Typed by hand and unlike the default, so any rewrite of the field by the failed folder
    // change would show.
    path->setText(home() + "/Sources/typed.asm");
    folders->setFolder(home() + "/Missing");

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].title, QStringLiteral("Error"));
    QVERIFY(platform.errors[0].text.contains(QDir::toNativeSeparators(home() + "/Missing")));
    // A folder that cannot be opened leaves the list where it was, and the path stays as typed
    // because it only follows a change that succeeded.
    QCOMPARE(folders->folderPath(), QDir::toNativeSeparators(home()));
    QCOMPARE(shown->pathText(), home() + "/Sources/typed.asm");
    VERIFY_SHOWN_AND_ENABLED(shown);
}

void TestExport::reopeningKeepsPathFrameCloseRestoresDefault()
{
    ExportDialog *shown = open();
    FIND_CONTROL(QLineEdit, path, shown, "Text1");
    FIND_CONTROL(QPushButton, ok, shown, "ButtonOk");
    const QString mine = home() + "/Sources/mine.asm";
    path->setText(mine);
    click(ok);
    QVERIFY(QFile::exists(mine));

    // A plain reopening shows the dialog as it was left.
    editor->white_click(3);
    // Update has to run before the reopening, since the new copy comes from the Box. The path
    // stays while the copy is refreshed.
    editor->update_Click();
    QCOMPARE(open(), shown);
    QCOMPARE(shown->pathText(), mine);
    QCOMPARE(shown->boxCopy(), editor->boxText());
    VERIFY_SHOWN_AND_ENABLED(shown);

    // A close through the frame unloads it; the next opening loads it again.
    QPointer<ExportDialog> closed(shown);
    QVERIFY(shown->close());
    // The object may be destroyed only when control returns to the event loop, so this keeps
    // processing events until the pointer is null or the time runs out.
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!windows->loaded(WindowId::Export));
    VERIFY_SHOWN_AND_ENABLED(editor);

    // New leaves a caption without a line break. Finding that form in the reloaded dialog shows
    // that its copy came from the editor at this opening.
    editor->Newmen_Click();
    ExportDialog *reloaded = open();
    QVERIFY(reloaded);
    QCOMPARE(reloaded->pathText(), defaultPath());
    QCOMPARE(reloaded->boxCopy(), QStringLiteral("    Binary Box"));
    VERIFY_SHOWN_AND_ENABLED(reloaded);
    QVERIFY(platform.errors.isEmpty());
}

// Supplies main and the QApplication that the widgets need. The moc output follows because the
// class is declared in this .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
