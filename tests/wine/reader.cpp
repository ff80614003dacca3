// The installed vandrel.exe under Wine, as a screen reader on Windows finds
// it: through the UI Automation providers that Qt's Windows bridge hands to
// the system's core, here the tests' own core (tests/windows/uiacore.cpp),
// which Qt loads from the prefix's system folder. Every step goes through a
// provider (Toggle, Invoke, Value, SelectionItem, ExpandCollapse, Window),
// never a click or a key, and the events a reader would announce are read
// back. Screenshots only check that what the providers did shows.
//
// Run by tests/windows/installedroad.sh with VANDREL_WINE_PROGRAM set to the
// installed vandrel.exe, VANDREL_WINE_UIAWAKE to uiawake.exe and WINEPREFIX
// to the prefix, whose system folder holds the tests' core.
#include "asm/demobuild.h"
#include "e2eharness.h"
#include "editorscreen.h"
#include "sprites.h"
#include "support/testfiles.h"
#include "uiawire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

using namespace EditorScreen;

namespace {

// Window titles are both matched whole against the shown windows and sent to the core as
// selectors, so they must equal the program's own spelling.
const QString exportTitle = QStringLiteral("Export A Working ION Demo");
const QString errorTitle = QStringLiteral("Error");

// Passing through UTF-8 keeps names beyond ASCII whole: the escapes are all ASCII, and no byte of
// a longer UTF-8 sequence can look like a backslash.
QString unescaped(const QString &text)
{
    return QString::fromStdString(UiaWire::unescaped(text.toStdString()));
}

// waitForWindows compares against this value to count popups instead of titles.
const QString popup = QLatin1String(UiaWire::popup);

// One element as the core describes it.
struct Element
{
    // Stays 0 for the answer to a read, whose line has no depth. Only the search for leaves in
    // treeHolds uses it.
    int depth = 0;
    QString type;
    QString name;
    QStringList states;
    QString toggle;
    QString value;
    QStringList patterns;

    // Splits the line before unescaping, so that a tab inside a name, sent as a backslash and a t,
    // cannot open a new field. On false the element may already hold the depth.
    static bool parse(const QString &line, bool withDepth, Element *element)
    {
        QStringList f = line.split(QLatin1Char('\t'));
        if (withDepth && !f.isEmpty())
            element->depth = f.takeFirst().toInt();
        // A line has seven fields once the depth is taken off, so a tree's line has eight. The
        // check must come before the indexing below; the Place field counts here but is not kept.
        if (f.size() != UiaWire::ElementFields)
            return false;
        element->type = f[UiaWire::Type];
        element->name = unescaped(f[UiaWire::Name]);
        element->states = f[UiaWire::States].split(QLatin1Char(','));
        element->toggle = f[UiaWire::Toggle];
        // An element without a value and one with an empty value both end up with an empty string
        // here, so a caller that must tell them apart has to look at patterns.
        element->value = f[UiaWire::Value] == QLatin1String(UiaWire::none) ? QString()
                                                                          : unescaped(f[UiaWire::Value]);
        element->patterns = f[UiaWire::Patterns].split(QLatin1Char(','));
        return true;
    }
    // Compares whole state names: "enabled" does not match "disabled".
    bool is(const char *state) const { return states.contains(QLatin1String(state)); }
    QString describe() const
    {
        return QStringLiteral("%1 \"%2\" (%3)").arg(type, name, states.join(QLatin1Char(',')));
    }
};

// The grid's cells are found by this accessible name alone, with k counting from 1 to 64. A
// changed wording in the editor breaks each cell lookup.
QString cellName(int k)
{
    return QStringLiteral("Row %1, column %2").arg(EditorScreen::cellRow(k)).arg(EditorScreen::cellColumn(k));
}

// The Binary Box's text of a sprite: its file without the last line end.
QByteArray boxTextOf(const QStringList &rows)
{
    // The line end is two bytes, CR and LF, hence 2.
    return spriteFileOf(rows).chopped(2);
}

// A reader's connection to the tests' core inside the program. Each helper
// returns false on failure and leaves the reason in failure().
class Reader
{
public:
    bool connectTo(const QString &portFile)
    {
        // This deadline covers the wait for the port file only; the connection below gets a full
        // timeout of its own.
        QDeadlineTimer deadline(E2eHarness::waitTimeout);
        QFile file(portFile);
        while (!file.exists()) {
            if (deadline.hasExpired())
                return fail(QStringLiteral("the core wrote no port to %1").arg(portFile));
            QThread::msleep(20);
        }
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1 cannot be read").arg(portFile));
        // toInt gives 0 for text that is no number, and the connection then fails with port 0 in
        // its message.
        const int port = file.readAll().trimmed().toInt();
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        return socket.waitForConnected(E2eHarness::waitTimeout)
               || fail(QStringLiteral("no connection to the core on port %1: %2")
                               .arg(port)
                               .arg(socket.errorString()));
    }

    // Sends one command; lines are the answer after its "ok".
    bool ask(const QStringList &command, QStringList *lines = nullptr)
    {
        // The fields go out as they are, with no escaping, so no argument may hold a tab or a line
        // feed: the first would split the field, the second end the command early.
        socket.write(command.join(QLatin1Char('\t')).toUtf8() + '\n');
        QStringList answer;
        // Set once for the whole answer, not renewed with each line.
        QDeadlineTimer deadline(E2eHarness::waitTimeout * 3);
        for (;;) {
            // canReadLine is true only for a complete line, so a half-received one stays buffered.
            // As it is asked before the socket's state, lines that had arrived before a disconnect
            // are still read.
            while (!socket.canReadLine()) {
                if (deadline.hasExpired() || socket.state() != QAbstractSocket::ConnectedState)
                    return fail(QStringLiteral("no answer to \"%1\"").arg(command.join(' ')));
                // Blocks in short slices so that the deadline is looked at about every 100 ms. It
                // needs no running event loop, which a test function does not give.
                socket.waitForReadyRead(100);
            }
            const QString line = QString::fromUtf8(socket.readLine()).chopped(1);
            // A lone dot ends the answer, and must be read off before returning, or it would be
            // taken for the start of the next command's answer.
            if (line == QLatin1String("."))
                break;
            answer << line;
        }
        // value(0) yields an empty string when the answer had no line at all, which counts as a
        // failure too. The caller's lines are left untouched on failure.
        if (answer.value(0) != QLatin1String("ok"))
            return fail(QStringLiteral("\"%1\": %2").arg(command.join(' '), answer.join(' ')));
        answer.removeFirst();
        if (lines)
            *lines = answer;
        return true;
    }

    // The elements come parent before child, each with its depth, and treeHolds relies on that
    // order. If a line cannot be parsed, the list holds the elements before it.
    bool tree(const QString &window, QList<Element> *elements)
    {
        QStringList lines;
        if (!ask({QStringLiteral("tree"), window}, &lines))
            return false;
        elements->clear();
        for (const QString &line : lines) {
            Element element;
            if (!Element::parse(line, true, &element))
                return fail(QStringLiteral("not an element: %1").arg(line));
            *elements << element;
        }
        return true;
    }

    // Looks at the first line of the answer only. An empty answer becomes an empty line, which
    // parse refuses, so it ends as a failure rather than an access past the end.
    bool read(const QString &window, const QString &name, Element *element)
    {
        QStringList lines;
        return ask({QStringLiteral("read"), window, name}, &lines)
               && (Element::parse(lines.value(0), false, element)
                   || fail(QStringLiteral("not an element: %1").arg(lines.value(0))));
    }

    // True means that the core accepted the command, not that the action succeeded. A provider's
    // refusal can arrive as the failure of the next command, as savesLoadsAndRefuses shows with a
    // blocked button, so wait for the effect after each act.
    bool act(const QString &verb, const QString &window, const QString &name)
    {
        return ask({verb, window, name});
    }

    // Goes through ask unescaped, so the value must be a single line without tabs. Callers wait
    // for the field to show the value before they press a button that uses it.
    bool setValue(const QString &window, const QString &name, const QString &value)
    {
        return ask({QStringLiteral("setvalue"), window, name, value});
    }

    // The titles of the shown windows that are no popup, the top one first.
    bool windows(QStringList *titles, QStringList *popups = nullptr)
    {
        QStringList lines;
        if (!ask({QStringLiteral("windows")}, &lines))
            return false;
        titles->clear();
        for (const QString &line : lines) {
            // Splitting comes before unescaping here as well, so a tab in a title stays in its
            // field.
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() != UiaWire::WindowFields)
                return fail(QStringLiteral("not a window: %1").arg(line));
            const QString title = unescaped(f[UiaWire::WindowTitle]);
            // The class decides, not the title. Popups are appended to the caller's list without
            // clearing it, unlike titles, so pass a fresh list for each count.
            if (UiaWire::isPopupClass(f[UiaWire::WindowClass].toStdString())) {
                if (popups)
                    *popups << title;
            } else {
                *titles << title;
            }
        }
        return true;
    }

    // Tries the condition at once and then about every 30 ms. The condition may leave a note on
    // what it saw; the last one ends up in the failure message. A failure that the condition
    // itself recorded is replaced by that message.
    bool waitUntil(const std::function<bool(QString *)> &condition, const QString &what)
    {
        QDeadlineTimer deadline(E2eHarness::waitTimeout);
        QString note;
        for (;;) {
            if (condition(&note))
                return true;
            // Checked after the condition, so that it is tried at least once, and once more after
            // the last sleep. A try under way is not cut short, so the wait can last longer than
            // the timeout.
            if (deadline.hasExpired())
                return fail(QStringLiteral("no %1 within %2 s%3")
                                    .arg(what)
                                    .arg(E2eHarness::waitTimeout / 1000)
                                    .arg(note.isEmpty() ? QString() : QStringLiteral(": ") + note));
            QThread::msleep(30);
        }
    }

    // Waits until count windows of that title are shown.
    bool waitForWindows(const QString &title, int count)
    {
        // The count must match exactly, and 0 waits for a window to go away. For example, the Quit
        // question bears the editor's title, so while it is open the count for that title is 2,
        // and 1 again after No.
        return waitUntil(
                [&](QString *note) {
                    QStringList titles, popups;
                    if (!windows(&titles, &popups))
                        return false;
                    *note = QStringLiteral("shown: ") + titles.join(QStringLiteral(", "));
                    return title == popup ? popups.size() == count
                                                            : titles.count(title) == count;
                },
                QStringLiteral("%1 window(s) \"%2\"").arg(count).arg(title));
    }
    bool waitForWindow(const QString &title) { return waitForWindows(title, 1); }

    // Waits for an element to exist and to satisfy accepts. Used after an action whose result
    // shows up in the program only some time later.
    bool waitForElement(const QString &window, const QString &name,
                        const std::function<bool(const Element &)> &accepts, const QString &what)
    {
        return waitUntil(
                [&](QString *note) {
                    Element element;
                    // A failed read is not final, since the element may not have appeared yet. Its
                    // reason becomes the note, so a timeout tells whether the element was absent
                    // or merely different.
                    if (!read(window, name, &element)) {
                        *note = failure();
                        return false;
                    }
                    *note = element.describe() + QStringLiteral(" holding \"%1\"").arg(element.value);
                    return accepts(element);
                },
                what);
    }

    // Everything raised since the last call of forget().
    bool waitForEvent(const QString &event, const QString &what)
    {
        // Events are collected in heard and stay there, so several waits after one forget() find
        // their events in whatever order they came. It also means that an old event satisfies a
        // new wait unless forget() came between. The event must equal a whole line.
        return waitUntil(
                [&](QString *note) {
                    QStringList lines;
                    if (!ask({QStringLiteral("events")}, &lines))
                        return false;
                    heard << lines;
                    *note = QStringLiteral("heard: ") + heard.join(QStringLiteral("; "));
                    return heard.contains(event);
                },
                what);
    }
    void forget()
    {
        // Fetching the events and dropping the answer takes them from the core, and clearing heard
        // drops those fetched earlier. Call it before the action whose event is awaited; called
        // afterwards, it could discard that very event.
        ask({QStringLiteral("events")});
        heard.clear();
    }

    // Opens a menu of the menu bar through ExpandCollapse and invokes its item.
    bool menu(const QString &menuName, const QString &item)
    {
        // The popup must be there before the item is sought in it. As waitForWindow wants exactly
        // one popup, no other menu or list may be open when this is called.
        return act(QStringLiteral("expand"), editorTitle, menuName)
               && waitForWindow(popup)
               && act(QStringLiteral("invoke"), popup, item);
    }

    // Returns false so that a check can end in "|| fail(...)". The text is kept as bytes because
    // QVERIFY2 takes a plain C string; the pointer from failure() holds only until the next
    // failure is stored.
    bool fail(const QString &why)
    {
        why_ = why.toLocal8Bit();
        return false;
    }
    const char *failure() const { return why_.constData(); }

private:
    QTcpSocket socket;
    // Event lines received since the last forget(), filled by waitForEvent.
    QStringList heard;
    QByteArray why_;
};

// Builds the line exactly as the core writes it, tabs and quotes included, because waitForEvent
// compares whole lines.
QString focusEvent(const QString &type, const QString &name)
{
    return QStringLiteral("event\tFocusChanged\t%1 \"%2\"").arg(type, name);
}

}

// QtTest calls init() before and cleanup() after each test function, so each starts a program of
// its own with a blank grid and no test depends on another. The Wine prefix is shared, however:
// files written to its C: drive outlast the test.
class TestWineReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editorReadsAndDraws();
    void savesLoadsAndRefuses();
    void exportAboutAndQuit();

private:
    bool toggleAndUpdate(const QList<int> &cells);
    bool treeHolds(const QString &window, const QList<Element> &expected);
    QString driveC() const { return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c"); }
    // Whether the installed program's Qt carries the mend for blocked
    // windows: the Qt-patches folder beside it lists each patch of its Qt.
    static bool blockedWindowsMended()
    {
        return QFileInfo::exists(QFileInfo(qEnvironmentVariable("VANDREL_WINE_PROGRAM")).dir().filePath(
                QStringLiteral("Qt-patches/0001-windows-uiautomation-blocked-windows-take-no-actions.patch")));
    }

    // Holds the port file, so it must outlive the connection attempt and the program that writes
    // there.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<E2eHarness> e2e;
    std::unique_ptr<Reader> reader;
};

// The order matters: the environment is set before the program starts, the program runs before
// uiawake looks for its window, and uiawake has made Qt load the core before a port file can be
// waited for.
void TestWineReader::init()
{
    const QString program = qEnvironmentVariable("VANDREL_WINE_PROGRAM");
    if (program.isEmpty() || qEnvironmentVariableIsEmpty("WINEPREFIX")
        || qEnvironmentVariableIsEmpty("VANDREL_WINE_FOREGROUND")
        || qEnvironmentVariableIsEmpty("VANDREL_WINE_UIAWAKE"))
        QFAIL("run by tests/windows/installedroad.sh: VANDREL_WINE_PROGRAM, "
              "VANDREL_WINE_FOREGROUND, VANDREL_WINE_UIAWAKE or WINEPREFIX unset");
    folder = std::make_unique<QTemporaryDir>();
    const QString portFile = folder->filePath(QStringLiteral("port"));
    // Qt loads the core from the system folder: the tests' own, not Wine's.
    qputenv("WINEDLLOVERRIDES", "uiautomationcore=n");
    // The program gets the path in its Windows form, while connectTo opens the same file by its
    // host path.
    qputenv("VANDREL_TEST_UIA_PORTFILE", E2eHarness::onDriveZ(portFile).toUtf8());
    e2e = std::make_unique<E2eHarness>();
    e2e->runUnderWine(program, qEnvironmentVariable("VANDREL_WINE_FOREGROUND"));
    QVERIFY2(e2e->start(), e2e->failure());
    QByteArray answer;
    QVERIFY2(e2e->runWindowsWriter(qEnvironmentVariable("VANDREL_WINE_UIAWAKE"),
                                   QStringLiteral("wake.txt"), &answer),
             e2e->failure());
    // uiawake writes the window's answer to WM_GETOBJECT as a decimal number, and 0 means that no
    // provider was taken. Without this check the fault would show only as a missing port later.
    QVERIFY2(answer.trimmed() != "0", "the editor handed no provider to the core");
    reader = std::make_unique<Reader>();
    QVERIFY2(reader->connectTo(portFile), reader->failure());
    // Drops what was raised during the start, so that a test hears only its own events.
    reader->forget();
}

void TestWineReader::cleanup()
{
    // The connection goes first, then the program, and last the folder they used. Resetting an
    // empty pointer does nothing, so this also works when init() stopped early.
    reader.reset();
    e2e.reset();
    folder.reset();
}

// Toggles the cells and waits until the grid shows them; it does not press Update Binary Box,
// which the callers do themselves. A toggle flips a cell, so the given cells must be off before
// the call.
bool TestWineReader::toggleAndUpdate(const QList<int> &cells)
{
    for (int k : cells) {
        if (!reader->act(QStringLiteral("toggle"), editorTitle, cellName(k)))
            return false;
    }
    // The harness keeps its own reason, so it is copied into the reader's, and callers need to
    // report only reader->failure().
    return waitForGrid(*e2e, cells)
           || reader->fail(QStringLiteral("the grid shows no toggled cells: %1").arg(e2e->failure()));
}

// Every expected element is in the window's tree, in that order, of its type
// and with its states; and no element a reader meets is nameless and empty.
bool TestWineReader::treeHolds(const QString &window, const QList<Element> &expected)
{
    QList<Element> elements;
    if (!reader->tree(window, &elements))
        return false;
    // Kept across the wanted elements, which is what enforces the order. It is not moved past a
    // match, so listing the same element twice does not demand two of them.
    int at = 0;
    for (const Element &want : expected) {
        // Elements in between are skipped, so a test lists only those it cares about. The first
        // one with the right name and type is the one judged: if its states are wrong, no later
        // namesake is tried.
        while (at < elements.size()
               && (elements[at].name != want.name || elements[at].type != want.type))
            ++at;
        if (at == elements.size())
            return reader->fail(QStringLiteral("\"%1\" holds no %2 \"%3\" (in that order)")
                                        .arg(window, want.type, want.name));
        for (const QString &state : want.states) {
            const bool negated = state.startsWith(QLatin1Char('!'));
            // A leading "!" demands that the state be absent. The comparison catches both wrong
            // cases: for "!focusable" on a focusable element it is true == true, for "enabled" on
            // a disabled one false == false.
            if (elements[at].states.contains(negated ? state.mid(1) : state) == negated)
                return reader->fail(QStringLiteral("%1 is not %2").arg(elements[at].describe(), state));
        }
        for (const QString &p : want.patterns) {
            // An empty pattern name asks for nothing and is passed over.
            if (!p.isEmpty() && !elements[at].patterns.contains(p))
                return reader->fail(QStringLiteral("%1 offers no %2").arg(elements[at].describe(), p));
        }
    }
    for (int i = 0; i < elements.size(); ++i) {
        // In parent-first order an element has children exactly when the next one is deeper. With
        // depths 0, 1, 2, 1 the third and fourth are leaves, the first two are not. A nameless
        // container is accepted, since a reader can go on to what it holds.
        const bool leaf = i + 1 == elements.size() || elements[i + 1].depth <= elements[i].depth;
        if (leaf && elements[i].name.isEmpty())
            return reader->fail(QStringLiteral("\"%1\" has a nameless %2 with nothing in it")
                                        .arg(window, elements[i].describe()));
    }
    return true;
}

// Builds an expectation for treeHolds, which compares type, name, states and patterns. The value,
// toggle and depth are left at their defaults and are not compared.
Element want(const QString &type, const QString &name, const QStringList &states = {},
             const QStringList &patterns = {})
{
    Element element;
    element.type = type;
    element.name = name;
    element.states = states;
    element.patterns = patterns;
    return element;
}

void TestWineReader::editorReadsAndDraws()
{
    const QStringList smiley{"00111100", "01000010", "10100101", "10000001",
                             "10100101", "10011001", "01000010", "00111100"};
    // The list follows the order in which a reader walks the window, so moving a control in the
    // editor's layout can fail this test even if each control is still right.
    QList<Element> editor{want("Window", editorTitle), want("Table", "Sprite grid")};
    for (int k = 1; k <= 64; ++k)
        editor << want("CheckBox", cellName(k), {"enabled", "!focusable"}, {"Toggle"});
    // The Box is disabled yet must offer Value: its text is still read through that pattern
    // further down.
    editor << want("Edit", "Binary Box", {"disabled", "!focusable"}, {"Value"});
    for (const char *button : {"Update Binary Box", "Copy Binary Box to Clipboard",
                               "Save Binary Box as...", "Load 83B File"})
        editor << want("Button", button, {"enabled", "focusable"}, {"Invoke"});
    editor << want("MenuBar", "Menu bar");
    for (const char *menu : {"File", "Edit", "About"})
        editor << want("MenuItem", menu, {"enabled"}, {"ExpandCollapse"});
    QVERIFY2(treeHolds(editorTitle, editor), reader->failure());
    Element update;
    QVERIFY2(reader->read(editorTitle, "Update Binary Box", &update), reader->failure());
    // Has to be read before any action, as it checks where the focus lies right after the start.
    QVERIFY2(update.is("focused"), qPrintable(update.describe()));

    // Each toggle shows, reads back, and is announced.
    const QList<int> cells = setCells(smiley);
    QVERIFY2(toggleAndUpdate(cells), reader->failure());
    // The events have been piling up since init() called forget(), so waiting after the toggles
    // misses none. The closing 1 is the new state, on.
    for (int k : {cells.first(), cells.last()}) {
        QVERIFY2(reader->waitForEvent(QStringLiteral("property\tToggleState\tCheckBox \"%1\"\t1")
                                              .arg(cellName(k)),
                                      "the toggle announced"),
                 reader->failure());
    }
    Element cell;
    // Cell 1 lies in a blank corner of the smiley and the other was toggled, so an answer that is
    // the same for all cells fails on one of them.
    for (int k : {1, cells.first()}) {
        QVERIFY2(reader->read(editorTitle, cellName(k), &cell), reader->failure());
        QCOMPARE(cell.toggle, QString(cells.contains(k) ? "on" : "off"));
    }

    // Update, the Box read through its value, and its change announced.
    const QString boxText = QString::fromLatin1(boxTextOf(smiley));
    // Clears the toggles' events before the Update, so that the TextChanged found below was raised
    // after this point.
    reader->forget();
    QVERIFY2(reader->act("invoke", editorTitle, "Update Binary Box"), reader->failure());
    QVERIFY2(reader->waitForElement(editorTitle, "Binary Box",
                                    [&](const Element &e) { return e.value == boxText; },
                                    "Binary Box holding the sprite"),
             reader->failure());
    QVERIFY2(reader->waitForEvent("event\tTextChanged\tEdit \"Binary Box\"", "the Box's change announced"),
             reader->failure());

    // Both copies, the button's and the Edit menu's.
    QByteArray copied;
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            QVERIFY2(reader->act("invoke", editorTitle, "Copy Binary Box to Clipboard"), reader->failure());
        else
            QVERIFY2(reader->menu("Edit", "Copy To Clipboard"), reader->failure());
        QVERIFY2(reader->waitUntil(
                         [&](QString *note) {
                             // The clipboard is read afresh on each try by a separate Windows
                             // program, because the copy may not have arrived when the invoke
                             // returns.
                             if (!e2e->runWindowsWriter(qEnvironmentVariable("VANDREL_WINE_CLIPREAD"),
                                                        "clipboard.txt", &copied))
                                 return false;
                             *note = QString::fromLatin1(copied.toPercentEncoding());
                             // The note is percent-encoded so that line ends and other invisible
                             // bytes show in a failure message.
                             return copied == boxText.toLatin1();
                         },
                         "the Box's text on the clipboard"),
                 reader->failure());
        // Two flips bring the cell back, so the sprite is the same for the next round.
        QVERIFY2(reader->act("toggle", editorTitle, cellName(1)), reader->failure());
        QVERIFY2(reader->act("toggle", editorTitle, cellName(1)), reader->failure());
    }
}

void TestWineReader::savesLoadsAndRefuses()
{
    // Not the same with its rows and columns swapped: a cell named by column
    // and row would not read back as this.
    const QStringList corner{"11100000", "10000000", "00000000", "00000000",
                             "00000000", "00000000", "00000000", "00000001"};
    // The exact bytes expected on disk, compared after the save.
    const QByteArray file = spriteFileOf(corner);
    const QString folderName = QStringLiteral("reader sprites");
    // Made from the host before any dialog opens, so that the folder is there when the program
    // lists C:.
    QVERIFY(QDir().mkpath(driveC() + '/' + folderName));
    QVERIFY(writeFile(driveC() + '/' + folderName + QStringLiteral("/bad.83B"), "not a sprite\r\n"));
    // More folders on C:\ than the folder list shows at once.
    QStringList rows;
    for (int n = 1; n <= 12; ++n) {
        // The padding to two digits makes the order by name equal to the order by number. Without
        // it "reader row 10" would sort before "reader row 2", and the comparison of reached with
        // rows would fail.
        rows << QStringLiteral("reader row %1").arg(n, 2, 10, QLatin1Char('0'));
        QVERIFY(QDir().mkpath(driveC() + '/' + rows.last()));
    }
    const QList<int> cells = setCells(corner);
    QVERIFY2(toggleAndUpdate(cells), reader->failure());
    QVERIFY2(reader->act("invoke", editorTitle, "Update Binary Box"), reader->failure());

    // Save, from the menu, the focus placed on the folder list.
    reader->forget();
    // forget() had to come before this, because the focus event is raised while the dialog opens.
    QVERIFY2(reader->menu("File", "Save"), reader->failure());
    QVERIFY2(reader->waitForWindow("Save"), reader->failure());
    QVERIFY2(reader->waitForEvent(focusEvent("List", "Folder"), "the focus on the folder list"),
             reader->failure());
    QVERIFY2(treeHolds("Save", {want("Window", "Save"), want("List", "Folder", {"focusable"}, {"Selection"}),
                                want("ComboBox", "Drive", {"focusable"}, {"ExpandCollapse"}),
                                want("Button", "Ok", {"enabled"}, {"Invoke"}),
                                want("Button", "Cancel", {"enabled"}, {"Invoke"}),
                                want("Edit", "Path", {"enabled", "focusable"}, {"Value"})}),
             reader->failure());
    // Every folder of C:\ is reached, those scrolled out of the list's view
    // too: offscreen, not left out.
    QVERIFY2(reader->act("invoke", "Save", "C:\\"), reader->failure());
    QVERIFY2(reader->waitForElement("Save", "Path",
                                    [](const Element &e) { return e.value == "C:\\filename.83B"; },
                                    "the Path field in C:\\"),
             reader->failure());
    QList<Element> saveTree;
    QVERIFY2(reader->tree("Save", &saveTree), reader->failure());
    QStringList reached;
    bool offscreen = false;
    for (const Element &e : saveTree) {
        // C: holds other folders too, and only the twelve made above are collected.
        if (e.type == "ListItem" && rows.contains(e.name)) {
            reached << e.name;
            offscreen = offscreen || e.is("offscreen");
        }
    }
    // Compares names, number and order at once: a folder left out, doubled or out of place fails.
    QCOMPARE(reached, rows);
    // Guards the test itself: if all rows fitted into the view, the check above would say nothing
    // about scrolled-out folders.
    QVERIFY2(offscreen, "every folder is in the list's view: the list shows too few to tell");
    const QString path = QStringLiteral("C:\\%1\\corner.83B").arg(folderName);
    QVERIFY2(reader->setValue("Save", "Path", path), reader->failure());
    QVERIFY2(reader->waitForElement("Save", "Path", [&](const Element &e) { return e.value == path; },
                                    "the path in the field"),
             reader->failure());
    QVERIFY2(reader->act("invoke", "Save", "Ok"), reader->failure());
    QVERIFY2(reader->waitForWindows("Save", 0), reader->failure());
    // The dialog's closing does not prove that the file is complete, so the content is polled.
    // Comparing all of it keeps a half-written file from passing.
    QVERIFY2(reader->waitUntil(
                     [&](QString *) {
                         return readFile(driveC() + '/' + folderName + QStringLiteral("/corner.83B")) == file;
                     },
                     "the sprite file written"),
             reader->failure());

    // New clears the grid; Load brings the file back, chosen in the lists.
    QVERIFY2(reader->menu("File", "New"), reader->failure());
    // An empty list of cells stands for a blank grid. Only after that can the sprite's return be
    // credited to the load.
    QVERIFY2(waitForGrid(*e2e, {}), e2e->failure());
    reader->forget();
    QVERIFY2(reader->act("invoke", editorTitle, "Load 83B File"), reader->failure());
    QVERIFY2(reader->waitForWindow("Load"), reader->failure());
    QVERIFY2(reader->waitForEvent(focusEvent("ComboBox", "Drive"), "the focus on the drive box"),
             reader->failure());
    QVERIFY2(treeHolds("Load", {want("Window", "Load"), want("ComboBox", "Drive", {}, {"ExpandCollapse"}),
                                want("List", "Folder"), want("Edit", "Path", {}, {"Value"}),
                                want("Button", "Ok"), want("Button", "Cancel"), want("List", "Files"),
                                want("ComboBox", "File type", {}, {"ExpandCollapse"})}),
             reader->failure());
    // Another drive, then C: again, each chosen in the drive box's list.
    QStringList drives;
    QVERIFY2(reader->act("expand", "Load", "Drive"), reader->failure());
    QVERIFY2(reader->waitForWindow(popup), reader->failure());
    QList<Element> entries;
    QVERIFY2(reader->tree(popup, &entries), reader->failure());
    for (const Element &e : entries) {
        if (e.type == "ListItem" && e.name != "C:\\")
            drives << e.name;
    }
    QVERIFY2(!drives.isEmpty(), "the drive box lists no drive but C:");
    // C: was left out of the list above and goes last, so that the drive really changes at least
    // twice and the dialog ends on the drive that holds the test folder.
    drives << QStringLiteral("C:\\");
    for (const QString &drive : drives) {
        if (drive != drives.first()) {
            QVERIFY2(reader->act("expand", "Load", "Drive"), reader->failure());
            QVERIFY2(reader->waitForWindow(popup), reader->failure());
        }
        QVERIFY2(reader->act("select", popup, drive), reader->failure());
        // The old popup must be gone before the next round, or waitForWindow(popup) would accept
        // it in place of the new one.
        QVERIFY2(reader->waitForWindows(popup, 0), reader->failure());
        QVERIFY2(reader->waitForElement("Load", "Drive", [&](const Element &e) { return e.value == drive; },
                                        "the drive chosen"),
                 reader->failure());
    }
    // The folder, entered through the folder list.
    QVERIFY2(reader->act("invoke", "Load", folderName), reader->failure());
    // Entering the folder refills the file list, so this waits for the entry before going on to
    // the file type.
    QVERIFY2(reader->waitForElement("Load", "corner.83B",
                                    [](const Element &e) { return e.type == "ListItem"; },
                                    "the saved file in the file list"),
             reader->failure());
    // Every file, then the sprite files again, through the file type's list.
    QVERIFY2(reader->act("expand", "Load", "File type"), reader->failure());
    QVERIFY2(reader->waitForWindow(popup), reader->failure());
    QList<Element> types;
    QVERIFY2(reader->tree(popup, &types), reader->failure());
    QStringList typeNames;
    for (const Element &e : types) {
        if (e.type == "ListItem")
            typeNames << e.name;
    }
    // With a single type, first and last would be the same entry and choosing them in turn would
    // prove nothing.
    QVERIFY2(typeNames.size() >= 2, qPrintable(typeNames.join(", ")));
    QVERIFY2(reader->act("select", popup, typeNames.last()), reader->failure());
    QVERIFY2(reader->waitForElement("Load", "File type",
                                    [&](const Element &e) { return e.value == typeNames.last(); },
                                    "the file type chosen"),
             reader->failure());
    QVERIFY2(reader->act("expand", "Load", "File type"), reader->failure());
    QVERIFY2(reader->waitForWindow(popup), reader->failure());
    QVERIFY2(reader->act("select", popup, typeNames.first()), reader->failure());
    QVERIFY2(reader->waitForElement("Load", "File type",
                                    [&](const Element &e) { return e.value == typeNames.first(); },
                                    "the sprite files' type chosen again"),
             reader->failure());

    // The saved file, chosen in the list, not typed.
    QVERIFY2(reader->act("select", "Load", "corner.83B"), reader->failure());
    // Selecting the entry must fill in the full path. Waiting for it ensures that Ok is pressed
    // only once the dialog has taken the choice.
    const QString chosen = QStringLiteral("C:\\%1\\corner.83B").arg(folderName);
    QVERIFY2(reader->waitForElement("Load", "Path", [&](const Element &e) { return e.value == chosen; },
                                    "the chosen file's path"),
             reader->failure());
    QVERIFY2(reader->act("invoke", "Load", "Ok"), reader->failure());
    QVERIFY2(reader->waitForWindows("Load", 0), reader->failure());
    QVERIFY2(waitForGrid(*e2e, cells), e2e->failure());
    // The sprite's first row begins 111 and its first column 110, so cell 3 is the one that tells
    // a swap of rows and columns.
    for (int k : {1, 2, 3}) {
        Element cell;
        QVERIFY2(reader->read(editorTitle, cellName(k), &cell), reader->failure());
        QCOMPARE(cell.toggle, QString(cells.contains(k) ? "on" : "off"));
    }
    // An invalid file: the Error box, read and answered, while the dialog
    // behind it takes nothing; the sprite stays.
    QVERIFY2(reader->act("invoke", editorTitle, "Load 83B File"), reader->failure());
    QVERIFY2(reader->waitForWindow("Load"), reader->failure());
    QVERIFY2(reader->act("select", "Load", "bad.83B"), reader->failure());
    // Placed just before Ok, so that the focus event awaited below can only come from the Error
    // box.
    reader->forget();
    QVERIFY2(reader->act("invoke", "Load", "Ok"), reader->failure());
    QVERIFY2(reader->waitForWindow(errorTitle), reader->failure());
    QVERIFY2(reader->waitForEvent(focusEvent("Button", "OK"), "the focus on the Error box's OK"),
             reader->failure());
    QVERIFY2(treeHolds(errorTitle, {want("Window", errorTitle), want("Text", "That is an invalid 83b file"),
                                    want("Button", "OK", {"focusable"}, {"Invoke"})}),
             reader->failure());
    Element behind;
    QVERIFY2(reader->read("Load", "Ok", &behind), reader->failure());
    // A blocked window that takes a reader's actions is a fault of Qt's
    // bridge, which the project mends in the Qt it builds; a program whose
    // Qt carries no such mend (one built where the patch is not made for its
    // Qt) is known to have it still.
    if (!blockedWindowsMended())
        QEXPECT_FAIL("", "this program's Qt lacks the mend for blocked windows (its Qt-patches has none)", Abort);
    // Without the mend a failure here is expected, and Abort ends the test function at this point,
    // leaving the steps below unrun. If the check passes all the same, QtTest reports an
    // unexpected pass, which counts as a failure.
    QVERIFY2(behind.is("disabled"), qPrintable(behind.describe()));
    // The command itself is accepted even though the button is blocked; the provider's refusal
    // comes with the next command.
    QVERIFY2(reader->act("invoke", "Load", "Ok"), reader->failure());
    QStringList titles;
    // This command carries the refusal of the invoke before it, so it must fail, and with the
    // result 0x80040200 in its text.
    QVERIFY(!reader->windows(&titles));
    QVERIFY2(QByteArray(reader->failure())
                     .contains(QByteArray::fromStdString(UiaWire::resultText(UiaWire::elementNotEnabled))),
             reader->failure());
    // The refusal is reported once; the same command now succeeds.
    QVERIFY2(reader->windows(&titles), reader->failure());
    // Still exactly one Error box: the blocked Ok neither closed it nor brought up a second.
    QCOMPARE(titles.count(errorTitle), 1);
    QVERIFY2(reader->act("invoke", errorTitle, "OK"), reader->failure());
    QVERIFY2(reader->waitForWindows(errorTitle, 0), reader->failure());

    QVERIFY2(waitForGrid(*e2e, cells), e2e->failure());
}

void TestWineReader::exportAboutAndQuit()
{
    const QStringList rows{"10000001", "00000000", "00000000", "00000000",
                           "10000001", "00000000", "00000000", "10000001"};
    QVERIFY2(toggleAndUpdate(setCells(rows)), reader->failure());
    QVERIFY2(reader->act("invoke", editorTitle, "Update Binary Box"), reader->failure());
    QVERIFY2(reader->waitForElement(editorTitle, "Binary Box",
                                    [&](const Element &e) { return e.value == QString::fromLatin1(boxTextOf(rows)); },
                                    "Binary Box holding the sprite"),
             reader->failure());

    // Before the menu is opened, since the focus event is raised as the export window appears.
    reader->forget();
    QVERIFY2(reader->menu("File", "Export Ion demo (*.asm)"), reader->failure());
    QVERIFY2(reader->waitForWindow(exportTitle), reader->failure());
    QVERIFY2(reader->waitForEvent(focusEvent("Button", "OK"), "the focus on OK"), reader->failure());
    // The path field by its name, as a reader finds it.
    QVERIFY2(treeHolds(exportTitle, {want("Window", exportTitle), want("Button", "OK", {}, {"Invoke"}),
                                     want("Edit", "Path", {"enabled", "focusable"}, {"Value"})}),
             reader->failure());
    QVERIFY2(reader->setValue(exportTitle, "Path", "C:\\corners.asm"), reader->failure());
    QVERIFY2(reader->act("invoke", exportTitle, "OK"), reader->failure());
    QVERIFY2(reader->waitForWindows(exportTitle, 0), reader->failure());
    // The file is read through the host's view of C: and must equal the source that demoSource
    // gives for the same rows.
    QVERIFY2(reader->waitUntil(
                     [&](QString *) { return readFile(driveC() + "/corners.asm") == demoSource(rows); },
                     "the demo source written"),
             reader->failure());

    // Both about windows, their text read, then closed through their Window
    // pattern.
    const QList<std::tuple<QString, QString, QString>> abouts{
            {"The Author", "About the Author", "Made by the Vandrel developers, 2026."},
            {"The Program", "About the Program", "This program is for use with the assembler language"}};
    for (const auto &[item, title, opening] : abouts) {
        QVERIFY2(reader->menu("About", item), reader->failure());
        QVERIFY2(reader->waitForWindow(title), reader->failure());
        QList<Element> about;
        QVERIFY2(reader->tree(title, &about), reader->failure());
        QVERIFY2(std::any_of(about.cbegin(), about.cend(),
                             [&](const Element &e) {
                                 // A label gives its text as its name, an edit field as its value,
                                 // so both are searched joined together.
                                 return (e.type == "Text" || e.type == "Edit") && (e.name + e.value).contains(opening);
                             }),
                 qPrintable(QStringLiteral("%1 reads no text opening \"%2\"").arg(title, opening)));
        // Little is asked for by name, but treeHolds also goes through the whole tree for nameless
        // leaves.
        QVERIFY2(treeHolds(title, {want("Window", title)}), reader->failure());
        QVERIFY2(reader->ask({"close", title}), reader->failure());
        // The window must be gone before the next round uses the editor's menu.
        QVERIFY2(reader->waitForWindows(title, 0), reader->failure());
    }

    // Quit: No keeps the program, Yes ends it.
    for (const char *answer : {"No", "Yes"}) {
        reader->forget();
        QVERIFY2(reader->menu("File", "Quit"), reader->failure());
        // The question has the same title as the editor, hence two windows of that name.
        QVERIFY2(reader->waitForWindows(editorTitle, 2), reader->failure());
        QVERIFY2(reader->waitForEvent(focusEvent("Button", "Yes"), "the focus on Yes"), reader->failure());
        // Both windows match the title now, and the one the core picks must be the question, as
        // Yes and No are looked for and invoked through it.
        QVERIFY2(treeHolds(editorTitle, {want("Window", editorTitle), want("Button", "Yes", {}, {"Invoke"}),
                                         want("Button", "No", {}, {"Invoke"})}),
                 reader->failure());
        QVERIFY2(reader->act("invoke", editorTitle, answer), reader->failure());
        // Only No leaves a program to ask. After Yes the core ends with it, so the end is checked
        // on the process below instead of through the reader.
        if (QByteArray(answer) == "No") {
            QVERIFY2(reader->waitForWindows(editorTitle, 1), reader->failure());
            QVERIFY(e2e->programRunning());
        }
    }
    // Starts at a value other than 0, so that a status left unset cannot pass for a normal exit.
    int status = -1;
    QVERIFY2(e2e->waitForExit(&status), e2e->failure());
    QCOMPARE(status, 0);
}

// The test has no window of its own, so it runs with QCoreApplication and needs no GUI platform
// for itself.
QTEST_GUILESS_MAIN(TestWineReader)
#include "reader.moc"
