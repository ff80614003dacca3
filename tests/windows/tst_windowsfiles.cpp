// The file rules of Windows, through the three file dialogs as a user works
// them: the drive letters, where each dialog starts, the paths that name a
// device or a folder, a drive that is not there, names outside the ANSI code
// page (among them names in scripts that join their letters, which the file
// list must show shaped), and files on C: and on Wine's Z:.
#include "windowregistry.h"
#include "app/textfield.h"
#include "editor/editorwindow.h"
#include "files/filelist.h"
#include "files/folderlist.h"
#include "support/controls.h"
#include "support/testfiles.h"
#include "support/windowsfixture.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QtTest>

#include <functional>

namespace {

// What Save writes once Fill and Update have run: every cell set.
const QByteArray spriteBytes = QByteArray(".db %11111111\r\n").repeated(8);
const QString spriteText = QString::fromLatin1(spriteBytes.chopped(2));
const QString clearedText = QString::fromLatin1(QByteArray(".db %00000000\r\n").repeated(8).chopped(2));

// File names in scripts whose letters take other forms beside each other:
// "shape" in Arabic, whose letters join, and "picture" in Devanagari, whose
// vowel sign stands before the consonant it follows and whose consonants
// form a conjunct.
const QString arabicName = QStringLiteral("\u0634\u0643\u0644.83B");
const QString devanagariName = QStringLiteral("\u091a\u093f\u0924\u094d\u0930.83B");

// The glyphs that text is set in, laid out as one line in font.
QList<quint32> glyphsOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs)
        glyphs += run.glyphIndexes();
    return glyphs;
}

// Text drawn in font at its natural place, black on white, and the same text
// drawn letter by letter, each letter set on its own after the one before.
QImage drawn(const QString &text, const QFont &font, bool letterByLetter)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) * 2 + 20, metrics.height() + 10,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (!letterByLetter) {
        painter.drawText(QPoint(5, 5 + metrics.ascent()), text);
        return image;
    }
    int x = 5;
    for (const QChar letter : text) {
        painter.drawText(QPoint(x, 5 + metrics.ascent()), QString(letter));
        x += metrics.horizontalAdvance(letter);
    }
    return image;
}

// Which dialog a row goes through.
enum class Through { Save, Load, Export };

// A drive letter that names no drive here, as "Q:".
QString missingDrive()
{
    QStringList letters;
    for (const QFileInfo &drive : QDir::drives())
        letters << drive.absoluteFilePath().left(1).toUpper();
    for (char letter = 'Q'; letter <= 'Y'; ++letter) {
        if (!letters.contains(QString(QLatin1Char(letter))))
            return QString(QLatin1Char(letter)) + QLatin1Char(':');
    }
    return QString();
}

// Makes the path a row works on, given the test's own folder (native form);
// an empty result skips the row, with the reason in skip.
using MakePath = std::function<QString(const QString &folder, QString *skip)>;

}

class TestWindowsFiles : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void driveListAndStartFolders();
    void pathRules_data();
    void pathRules();
    void joiningScriptsShaped_data();
    void joiningScriptsShaped();

private:
    QWidget *open(Through through);
    bool refusedWith(const QWidget *dialog, const QString &path, const QString &refusal,
                     QString *why);
    QString folder() const { return QDir::toNativeSeparators(home()); }
};

void TestWindowsFiles::init()
{
    QVERIFY(openWindows());
}

void TestWindowsFiles::cleanup()
{
    closeWindows();
}

QWidget *TestWindowsFiles::open(Through through)
{
    switch (through) {
    case Through::Save:
        editor->Command1_Click();
        return windows->loaded(WindowId::Save);
    case Through::Load:
        editor->Command2_Click();
        return windows->loaded(WindowId::Load);
    case Through::Export:
        editor->exportmen_Click();
        return windows->loaded(WindowId::Export);
    }
    return nullptr;
}

// One "Error" box that names path and (unless refusal is "*", any reason of
// the system's) the refusal; the dialog stays up, and nothing was written,
// under any name, into the test's own folder. The box is then forgotten.
bool TestWindowsFiles::refusedWith(const QWidget *dialog, const QString &path,
                                   const QString &refusal, QString *why)
{
    const QList<FakePlatform::Box> errors = platform.errors;
    platform.errors.clear();
    const QStringList written = QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                       | QDir::Hidden | QDir::System);
    if (errors.size() != 1 || errors[0].title != QLatin1String("Error"))
        *why = QStringLiteral("%1 error boxes, not one titled Error").arg(errors.size());
    else if (!errors[0].text.contains(path))
        *why = QStringLiteral("the error does not name the path: %1").arg(errors[0].text);
    else if (refusal != QLatin1String("*") && !errors[0].text.contains(refusal))
        *why = QStringLiteral("the error does not say \"%1\": %2").arg(refusal, errors[0].text);
    else if (!dialog->isVisible())
        *why = QStringLiteral("the dialog went away");
    else if (!written.isEmpty())
        *why = QStringLiteral("written anyway: %1").arg(written.join(' '));
    else
        return true;
    return false;
}

void TestWindowsFiles::driveListAndStartFolders()
{
    QStringList letters;
    for (const QFileInfo &drive : QDir::drives())
        letters << QDir::toNativeSeparators(drive.absoluteFilePath());
    QVERIFY2(letters.contains(QStringLiteral("C:\\")), qPrintable(letters.join(' ')));

    const QString current = QDir::toNativeSeparators(QFileInfo(QStringLiteral("C:")).absoluteFilePath());
    for (Through through : {Through::Save, Through::Load, Through::Export}) {
        QWidget *dialog = open(through);
        QVERIFY(dialog);
        FIND_CONTROL(QComboBox, drives, dialog, "Drive1");
        FIND_CONTROL(FolderList, folders, dialog, "Dir1");
        QStringList shown;
        for (int i = 0; i < drives->count(); ++i)
            shown << drives->itemText(i);
        QCOMPARE(shown, letters);
        QCOMPARE(drives->currentText(), QStringLiteral("C:\\"));
        if (through == Through::Export) {
            // The root C:\ opens C:\, and the join rule adds no second
            // backslash after it.
            FIND_CONTROL(QLineEdit, path, dialog, "Text1");
            QCOMPARE(folders->folderPath(), QStringLiteral("C:\\"));
            QCOMPARE(path->text(), QStringLiteral("C:\\filename.asm"));
        } else {
            // The bare drive C: opens C:'s current folder; the join rule puts
            // one backslash before the name.
            FIND_CONTROL(QLineEdit, path, dialog, "Path");
            QCOMPARE(folders->folderPath(), current);
            const QString separator = current.endsWith('\\') ? QString() : QStringLiteral("\\");
            QCOMPARE(path->text(), current + separator + QStringLiteral("filename.83B"));
            FIND_CONTROL(QPushButton, cancel, dialog, "Command2");
            click(cancel);
            QVERIFY(!dialog->isVisible());
        }
    }
}
void TestWindowsFiles::pathRules_data()
{
    QTest::addColumn<MakePath>("make");
    QTest::addColumn<QString>("refusal");  // a part of the error's reason; empty: accepted

    auto inFolder = [](const QString &name) {
        return MakePath([name](const QString &folder, QString *) { return folder + '\\' + name; });
    };
    auto exactly = [](const QString &path) {
        return MakePath([path](const QString &, QString *) { return path; });
    };
    const QString device = QStringLiteral("the name of a device");

    QTest::newRow("reserved name alone") << exactly(QStringLiteral("NUL")) << device;
    QTest::newRow("reserved name with an extension") << inFolder(QStringLiteral("nul.83B")) << device;
    QTest::newRow("reserved name in a folder")
            << exactly(QStringLiteral("C:\\sprites\\com1.asm")) << device;
    QTest::newRow("reserved name, blanks and two extensions")
            << inFolder(QStringLiteral("Lpt9 .83B.txt")) << device;
    QTest::newRow("console device") << inFolder(QStringLiteral("CON")) << device;
    QTest::newRow("\\\\.\\ path") << exactly(QStringLiteral("\\\\.\\PhysicalDrive0"))
                                   << "device path";
    QTest::newRow("\\\\?\\ path") << exactly(QStringLiteral("\\\\?\\C:\\sprite.83B"))
                                   << "device path";
    QTest::newRow("named pipe") << exactly(QStringLiteral("\\\\.\\pipe\\vandrel")) << "device path";
    QTest::newRow("folder") << MakePath([](const QString &folder, QString *) { return folder; })
                            << "folder";
    QTest::newRow("missing drive letter") << MakePath([](const QString &, QString *skip) {
        const QString drive = missingDrive();
        if (drive.isEmpty())
            *skip = QStringLiteral("every letter from Q: to Y: names a drive here");
        return drive.isEmpty() ? QString() : drive + QStringLiteral("\\sprite.83B");
    }) << "*";
    QTest::newRow("name outside the ANSI code page")
            << inFolder(QStringLiteral("\u00e9t\u00e9 \u0441\u043f\u0440\u0430\u0439\u0442 "
                                       "\u7cbe\u7075.83B"))
            << "";
    QTest::newRow("Arabic name") << inFolder(arabicName) << "";
    QTest::newRow("Devanagari name") << inFolder(devanagariName) << "";
    QTest::newRow("on C:") << MakePath([](const QString &folder, QString *skip) {
        if (!folder.startsWith(QLatin1String("C:"), Qt::CaseInsensitive))
            *skip = QStringLiteral("the test's folder %1 is not on C:").arg(folder);
        return folder.startsWith(QLatin1String("C:"), Qt::CaseInsensitive)
                ? folder + QStringLiteral("\\on-c.83B") : QString();
    }) << "";
    // Wine shows the Linux root as Z:; a real Windows has no Z: unless mapped.
    QTest::newRow("on Z:") << MakePath([](const QString &, QString *skip) {
        const QString tmp = QStringLiteral("Z:\\tmp");
        if (!QFileInfo(tmp).isDir()) {
            *skip = QStringLiteral("there is no Z:\\tmp here");
            return QString();
        }
        return tmp + QStringLiteral("\\vandrel-%1.83B").arg(QCoreApplication::applicationPid());
    }) << "";
}

void TestWindowsFiles::pathRules()
{
    QFETCH(MakePath, make);
    QFETCH(QString, refusal);
    QString skip;
    const QString path = make(folder(), &skip);
    if (path.isEmpty())
        QSKIP(qPrintable(skip));
    const bool refused = !refusal.isEmpty();

    QString why;

    // Save: the 120 bytes, or a refusal.
    editor->fillmen_Click();
    editor->update_Click();
    QWidget *save = open(Through::Save);
    QVERIFY(save);
    FIND_CONTROL(QLineEdit, savePath, save, "Path");
    FIND_CONTROL(QPushButton, saveOk, save, "Command1");
    FIND_CONTROL(QPushButton, saveCancel, save, "Command2");
    savePath->setText(path);
    click(saveOk);
    if (refused) {
        QVERIFY2(refusedWith(save, path, refusal, &why), qPrintable(why));
        click(saveCancel);
    } else {
        QVERIFY2(platform.errors.isEmpty(), qPrintable(platform.errors.value(0).text));
        QCOMPARE(readFile(path), spriteBytes);
    }

    // Load: the file list shows the name in its folder and the file's lines
    // arrive, or a refusal that changes nothing.
    editor->Newmen_Click();
    editor->update_Click();
    QWidget *load = open(Through::Load);
    QVERIFY(load);
    FIND_CONTROL(QLineEdit, loadPath, load, "Path");
    FIND_CONTROL(QPushButton, loadOk, load, "Command1");
    FIND_CONTROL(QPushButton, loadCancel, load, "Command2");
    FIND_CONTROL(FolderList, folders, load, "Dir1");
    FIND_CONTROL(FileList, files, load, "File1");
    FIND_CONTROL(TextField, box, editor, "Box");
    if (!refused) {
        folders->setFolder(QFileInfo(path).absolutePath());
        QVERIFY2(files->names().contains(QFileInfo(path).fileName()),
                 qPrintable(files->names().join(" | ")));
    }
    loadPath->setText(path);
    click(loadOk);
    if (refused) {
        QVERIFY2(refusedWith(load, path, refusal, &why), qPrintable(why));
        QCOMPARE(box->text(), clearedText);
        click(loadCancel);
    } else {
        QVERIFY2(platform.errors.isEmpty(), qPrintable(platform.errors.value(0).text));
        QCOMPARE(platform.beeps, 0);
        QVERIFY(!load->isVisible());
        QCOMPARE(box->text(), spriteText);
    }

    // Export: its source at the same kind of path, or a refusal.
    const QString asmPath = refused ? path : path + QStringLiteral(".asm");
    QWidget *exporter = open(Through::Export);
    QVERIFY(exporter);
    FIND_CONTROL(QLineEdit, exportPath, exporter, "Text1");
    FIND_CONTROL(QPushButton, exportOk, exporter, "ButtonOk");
    exportPath->setText(asmPath);
    click(exportOk);
    if (refused) {
        QVERIFY2(refusedWith(exporter, path, refusal, &why), qPrintable(why));
    } else {
        QVERIFY2(platform.errors.isEmpty(), qPrintable(platform.errors.value(0).text));
        QVERIFY(readFile(asmPath).contains(".db %11111111\r\n"));
        QFile::remove(asmPath);
        QFile::remove(path);
    }
}

void TestWindowsFiles::joiningScriptsShaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Arabic") << arabicName;
    QTest::newRow("Devanagari") << devanagariName;
}

// The load dialog lists the name, and the font the file list draws it in
// sets it shaped: none of its glyphs missing, and other glyphs than the same
// letters set one by one, so other pixels than the letters drawn one by one.
// Without a shaper each letter would keep its lone form.
void TestWindowsFiles::joiningScriptsShaped()
{
    QFETCH(QString, name);
    const QByteArray bytes = QByteArray(".db %00000000\r\n").repeated(8);
    QVERIFY(writeFile(home() + '/' + name, bytes));
    QWidget *load = open(Through::Load);
    QVERIFY(load);
    FIND_CONTROL(FolderList, folders, load, "Dir1");
    FIND_CONTROL(FileList, files, load, "File1");
    folders->setFolder(folder());
    QVERIFY2(files->names().contains(name), qPrintable(files->names().join(" | ")));

    const QString stem = QFileInfo(name).completeBaseName();
    const QFont font = files->font();
    const QList<quint32> shaped = glyphsOf(stem, font);
    QList<quint32> lone;
    for (const QChar letter : stem)
        lone += glyphsOf(QString(letter), font);
    QVERIFY2(!shaped.isEmpty() && !shaped.contains(0),
             qPrintable(QStringLiteral("a glyph is missing from %1").arg(QFontInfo(font).family())));
    QVERIFY2(shaped != lone, qPrintable(QStringLiteral("set letter by letter in %1")
                                            .arg(QFontInfo(font).family())));
    QVERIFY(drawn(stem, font, false) != drawn(stem, font, true));
    FIND_CONTROL(QPushButton, cancel, load, "Command2");
    click(cancel);
}

QTEST_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
