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

}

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
    bool keys(const QStringList &steps);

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

// Each step is one key, or "type:" and a text; every step waits for the
// program to take the one before, as a person does.
bool TestE2eDesktop::keys(const QStringList &steps)
{
    for (const QString &step : steps) {
        const bool ok = step.startsWith(QLatin1String("type:")) ? e2e->typeText(step.mid(5))
                                                                 : e2e->key(step);
        if (!ok)
            return false;
        QTest::qWait(150);
    }
    return true;
}

void TestE2eDesktop::everyWindowShowsItsCaptionAlone_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("title");
    QTest::newRow("editor") << QStringList{} << editorTitle;
    QTest::newRow("Save") << QStringList{"ctrl+s"} << "Save";
    QTest::newRow("Load") << QStringList{"ctrl+o"} << "Load";
    QTest::newRow("export") << QStringList{"ctrl+e"} << "Export A Working ION Demo";
    QTest::newRow("Author") << QStringList{"ctrl+a"} << "About the Author";
    QTest::newRow("prog") << QStringList{"ctrl+p"} << "About the Program";
    // Load's focus starts on the drive list; Tab Tab reaches the path field,
    // whose " " names no file; Tab and Space press Ok.
    QTest::newRow("error box")
            << QStringList{"ctrl+o", "Tab", "Tab", "ctrl+a", "space", "Tab", "space"} << "Error";
}

void TestE2eDesktop::everyWindowShowsItsCaptionAlone()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, title);
    QVERIFY2(this->keys(keys), e2e->failure());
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
    QVERIFY2(keys({"ctrl+f", "space", "ctrl+n"}), e2e->failure());
    QVERIFY2(gridShowsColumns("00000000"), e2e->failure());
    QVERIFY2(keys({"ctrl+f", "space", "Tab", "Tab", "space"}), e2e->failure());
    QVERIFY2(e2e->waitForWindow(QStringLiteral("Save")), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Save")), e2e->failure());
    // Save: folder list, drive list, Ok, Cancel, then the path field.
    QVERIFY2(keys({"Tab", "Tab", "Tab", "Tab", "ctrl+a", "type:" + saved, "Tab", "Tab", "Tab",
                   "space"}),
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
    QVERIFY2(keys({"ctrl+n", "ctrl+o"}), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "alt+Down", "Down", "Return",
                   "shift+Tab", "End", "shift+Tab", "shift+Tab", "space"}),
             e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(gridShowsColumns(lastColumn), e2e->failure());

    // And the file saved before, typed into the path field.
    QVERIFY2(keys({"ctrl+o"}), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(keys({"Tab", "Tab", "ctrl+a", "type:" + saved, "Tab", "space"}), e2e->failure());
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

    QVERIFY2(e2e->key(QStringLiteral("ctrl+o")), e2e->failure());
    ShownWindow dialog;
    QVERIFY2(e2e->waitForWindow(QStringLiteral("Load"), &dialog), e2e->failure());
    QVERIFY2(e2e->waitForFocus(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadPathField), e2e->failure());
    QVERIFY2(keys({"ctrl+a", "type:" + typed, "Tab", "Tab", "Tab"}), e2e->failure());
    QVERIFY2(e2e->clickAt(dialog.geometry.topLeft() + loadOk), e2e->failure());
    QVERIFY2(e2e->waitForWindowHidden(QStringLiteral("Load")), e2e->failure());
    QVERIFY2(gridShowsColumns("10000000"), e2e->failure());
}

QTEST_GUILESS_MAIN(TestE2eDesktop)
#include "tst_e2e_desktop.moc"
