// What a person meets on a desktop: the title bars, the keyboard alone, and
// the file list taking the focus.
#include "e2eharness.h"
#include "editorscreen.h"
#include "support/testfiles.h"

#include <QtTest>

#include <memory>

using namespace EditorScreen;

namespace {

// A sprite file with the digit 1 where the row's pattern says so.
QByteArray spriteFile(const QByteArray &row)
{
    return (".db %" + row + "\r\n").repeated(8);
}

// One thing a person does at the keyboard, in the window that must hold it
// first: keys pressed (xdotool's names, separated by spaces) or a text typed
// into the window of that title, or keys pressed in the program's open popup.
struct Step
{
    enum Kind { Keys, Text, PopupKeys };
    Kind kind = Keys;
    QString window;
    QString input;
};

Step keysIn(const QString &window, const QString &keys)
{
    return {Step::Keys, window, keys};
}

Step typeIn(const QString &window, const QString &text)
{
    return {Step::Text, window, text};
}

Step keysInPopup(const QString &keys)
{
    return {Step::PopupKeys, QString(), keys};
}

using Steps = QList<Step>;

}

Q_DECLARE_METATYPE(Step)

class TestE2eDesktop : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyWindowShowsItsCaptionAlone_data();
    void everyWindowShowsItsCaptionAlone();
    void saveAndLoadWithTheKeyboardAlone();
    void tabbingIntoTheFileListKeepsTheTypedPath();

private:
    bool gridShowsColumns(const QByteArray &row);
    bool perform(const Steps &steps);

    std::unique_ptr<E2eHarness> e2e;
};

void TestE2eDesktop::init()
{
    e2e = std::make_unique<E2eHarness>();
    QVERIFY2(e2e->start(), e2e->failure());
}

void TestE2eDesktop::cleanup()
{
    e2e.reset();
}

// Waits until every row of the grid shows row's digits.
bool TestE2eDesktop::gridShowsColumns(const QByteArray &row)
{
    return waitForGrid(*e2e, cellsOfRows(QByteArrayList(8, row)));
}

// Every step waits until its window holds the keyboard, as a person looks
// before typing: a key sent to a dialog still on its way would land in the
// window it leaves.
bool TestE2eDesktop::perform(const Steps &steps)
{
    for (const Step &step : steps) {
        bool ok = false;
        switch (step.kind) {
        case Step::Keys:
            ok = e2e->keysTo(step.window, step.input);
            break;
        case Step::Text:
            ok = e2e->typeTo(step.window, step.input);
            break;
        case Step::PopupKeys:
            ok = e2e->keysToPopup(step.input);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void TestE2eDesktop::everyWindowShowsItsCaptionAlone_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("title");
    QTest::newRow("editor") << Steps{} << editorTitle;
    QTest::newRow("Save") << Steps{keysIn(editorTitle, "ctrl+s")} << "Save";
    QTest::newRow("Load") << Steps{keysIn(editorTitle, "ctrl+o")} << "Load";
    QTest::newRow("export") << Steps{keysIn(editorTitle, "ctrl+e")} << "Export A Working ION Demo";
    QTest::newRow("Author") << Steps{keysIn(editorTitle, "ctrl+a")} << "About the Author";
    QTest::newRow("prog") << Steps{keysIn(editorTitle, "ctrl+p")} << "About the Program";
    // Load's focus starts on the drive list; Tab Tab reaches the path field,
    // whose " " names no file; Tab and Space press Ok.
    QTest::newRow("error box") << Steps{keysIn(editorTitle, "ctrl+o"),
                                        keysIn("Load", "Tab Tab ctrl+a space Tab space")}
                               << "Error";
}

void TestE2eDesktop::everyWindowShowsItsCaptionAlone()
{
    QFETCH(Steps, steps);
    QFETCH(QString, title);
    QVERIFY2(perform(steps), e2e->failure());
    ShownWindow window;
    QVERIFY2(e2e->waitForWindow(title, &window), e2e->failure());
    QVERIFY2(e2e->waitForFocus(title), e2e->failure());
    QString netName, wmName;
    QVERIFY2(e2e->windowNames(window.id, &netName, &wmName), e2e->failure());
    QCOMPARE(netName, title);
    QCOMPARE(wmName, title);
}

void TestE2eDesktop::saveAndLoadWithTheKeyboardAlone()
{
    const QString saved = e2e->scratchPath() + QStringLiteral("/keyboard.83B");
    const QByteArray lastColumn("00000001");
    QVERIFY(writeFile(e2e->homePath() + QStringLiteral("/a.83B"), spriteFile("11111111")));
    QVERIFY(writeFile(e2e->homePath() + QStringLiteral("/z.txt"), spriteFile(lastColumn)));

    // The editor's focus starts on "Update Binary Box". Fill, update, then
    // Tab twice to "Save Binary Box as..." and press it with Space.
    QVERIFY2(perform({keysIn(editorTitle, "ctrl+f space ctrl+n")}), e2e->failure());
    QVERIFY2(gridShowsColumns("00000000"), e2e->failure());
    // Save: folder list, drive list, Ok, Cancel, then the path field.
    QVERIFY2(perform({keysIn(editorTitle, "ctrl+f space Tab Tab space"),
                      keysIn("Save", "Tab Tab Tab Tab ctrl+a"), typeIn("Save", saved),
                      keysIn("Save", "Tab Tab Tab space")}),
             e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Save")), e2e->failure());
    QVERIFY2(e2e->waitUntil(
                     [&](QString *note) {
                         const QByteArray bytes = readFile(saved);
                         *note = QStringLiteral("%1 bytes").arg(bytes.size());
                         return bytes == spriteFile("11111111");
                     },
                     QStringLiteral("the saved file")),
             e2e->failure());

    // Load by Ctrl+O: drive list, folder list, path field, Ok, Cancel, the
    // file list, the combo box. The combo's list, opened with Alt+Down,
    // offers "All Files"; back in the file list, End selects its last file,
    // which only that choice lists; Ok loads it.
    QVERIFY2(perform({keysIn(editorTitle, "ctrl+n ctrl+o"),
                      keysIn("Load", "Tab Tab Tab Tab Tab Tab alt+Down"),
                      keysInPopup("Down Return"),
                      keysIn("Load", "shift+Tab End shift+Tab shift+Tab space")}),
             e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(gridShowsColumns(lastColumn), e2e->failure());

    // And the file saved before, typed into the path field.
    QVERIFY2(perform({keysIn(editorTitle, "ctrl+o"), keysIn("Load", "Tab Tab ctrl+a"),
                      typeIn("Load", saved), keysIn("Load", "Tab space")}),
             e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(gridShowsColumns("11111111"), e2e->failure());
}

void TestE2eDesktop::tabbingIntoTheFileListKeepsTheTypedPath()
{
    // The list's first file would fill every cell; the typed one, the first
    // column only.
    const QString typed = e2e->scratchPath() + QStringLiteral("/typed.83B");
    QVERIFY(writeFile(e2e->homePath() + QStringLiteral("/a.83B"), spriteFile("11111111")));
    QVERIFY(writeFile(typed, spriteFile("10000000")));

    QVERIFY2(e2e->keysTo(editorTitle, QStringLiteral("ctrl+o")), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(e2e->waitForWindow(QStringLiteral("Load"), &dialog), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadPathField), e2e->failure());
    QVERIFY2(perform({keysIn("Load", "ctrl+a"), typeIn("Load", typed),
                      keysIn("Load", "Tab Tab Tab")}),
             e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(gridShowsColumns("10000000"), e2e->failure());
}

QTEST_GUILESS_MAIN(TestE2eDesktop)
#include "tst_e2e_desktop.moc"
