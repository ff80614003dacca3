#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

// A top-level X window that is mapped and viewable, with its place on the screen.
struct ShownWindow
{
    quint64 id = 0;
    QRect geometry;
    // An override-redirect window: a popup such as a combo box's list, which
    // no window manager frames, and which takes the keyboard by grabbing it
    // instead of by the focus.
    bool popup = false;
};

// Drives the real vandrel binary on a private X server: its own Xvfb, bare or
// with openbox managing it (when VANDREL_E2E_WM=openbox), real XTEST input
// through xdotool, screenshots through ImageMagick's import and the real X
// clipboard through xclip. The program gets a temporary HOME, so nothing
// touches the user's own files.
//
// Every helper returns false on failure and leaves the reason in failure(),
// for QVERIFY2(e2e.clickAt(p), e2e.failure()). Every wait polls against a
// deadline, and the destructor ends every process the harness started.
class E2eHarness
{
public:
    // Generous, because the tests share two cores with other work.
    static constexpr int startTimeout = 60000;
    static constexpr int waitTimeout = 30000;

    E2eHarness();
    ~E2eHarness();

    E2eHarness(const E2eHarness &) = delete;
    E2eHarness &operator=(const E2eHarness &) = delete;

    // Why the last helper that returned false failed.
    const char *failure() const;
    // Whether it failed by waiting in vain until its deadline, the program
    // still running, rather than by a crash or a tool's error.
    bool timedOut() const { return failedAtDeadline; }

    // Starts the X server, openbox when asked for, and the program; then
    // waits until the editor window "Vandrel" is shown and holds the keyboard
    // focus.
    bool start();
    // Whether openbox manages the windows.
    bool managed() const { return withWindowManager; }

    // Called before start(): the program may then write only below folder
    // (and its HOME, when that lies below it), every other mount being
    // read-only for it, so that it can browse the machine but not change it.
    // Needs root or user namespaces; fenceAvailable() says whether it can.
    void writeOnlyInto(const QString &folder) { fence = folder; }
    // Called before start(): runs a Windows build of the program under Wine
    // instead (WINEPREFIX names the prefix it is installed in). Its windows
    // are then known by their class, the .exe's name, since Wine runs the
    // program in a process of its own. With no window manager, X leaves the
    // keyboard focus with the pointer while Wine gives every key to the
    // window it holds active: foregroundProbe, a Windows program that writes
    // that window's X id to the file it is given, tells which that is.
    void runUnderWine(const QString &windowsProgram, const QString &foregroundProbe)
    {
        wineProgram = windowsProgram;
        wineForegroundProbe = foregroundProbe;
    }
    // The environment the program and every tool run with.
    QProcessEnvironment toolEnvironment() const { return environment; }
    // A Linux path as Wine's drive Z:, the Linux root, shows it.
    static QString onDriveZ(const QString &linuxPath);
    // Runs a Windows helper under Wine that writes its answer to the file it
    // is given (a console program's output does not reach a Unix pipe through
    // Wine), here a file of that name in the test's folder; written is what
    // it wrote. False, with the failure, when it failed or wrote nothing.
    bool runWindowsWriter(const QString &helper, const QString &fileName, QByteArray *written);
    static bool fenceAvailable(QString *why);

    // The program's HOME, an empty temporary folder at start.
    QString homePath() const;
    // A temporary folder of the test's own, beside HOME.
    QString scratchPath() const;

    // The program's shown windows, matched by their whole title as a window
    // manager shows it: _NET_WM_NAME, else WM_NAME. Popups are left out: no
    // window manager shows their title, which Qt sets to the program's name,
    // the editor's caption.
    bool shownWindows(const QString &title, QList<ShownWindow> *windows);
    // Every shown window of the program, popups too, with the title a window
    // manager shows for each.
    bool programWindows(QList<ShownWindow> *windows, QStringList *titles);
    // Both title properties of a window, empty where it lacks one.
    bool windowNames(quint64 window, QString *netWmName, QString *wmName);
    bool waitForWindow(const QString &title, ShownWindow *window = nullptr,
                       int timeoutMs = waitTimeout);
    bool waitForWindowCount(const QString &title, int count, QList<ShownWindow> *windows = nullptr,
                            int timeoutMs = waitTimeout);
    bool waitForWindowHidden(const QString &title, int timeoutMs = waitTimeout);
    // The X window holding the keyboard focus (the root when none does).
    bool focusedWindow(quint64 *window);
    bool waitForFocus(quint64 window, int timeoutMs = waitTimeout);
    // Waits until a shown window of that title holds the keyboard focus.
    bool waitForFocus(const QString &title, int timeoutMs = waitTimeout);

    // Real keys through XTEST, as xdotool names them, several separated by
    // spaces ("ctrl+q", "Tab Return"), or a text typed. They reach whoever
    // holds the keyboard: the program's open popup, for which Qt grabs it,
    // else the window with the focus. So each of these first waits until the
    // window it names holds the keyboard, and only then sends: no key lands
    // in a dialog still on its way, or in one already gone.
    //
    // A shown window of that title, holding the focus with no popup open.
    bool keysTo(const QString &title, const QString &keys, int timeoutMs = waitTimeout);
    bool typeTo(const QString &title, const QString &text, int timeoutMs = waitTimeout);
    // That window, where a title is shared (the Quit box bears the editor's).
    bool keysTo(quint64 window, const QString &keys, int timeoutMs = waitTimeout);
    // The program's open popup.
    bool keysToPopup(const QString &keys, int timeoutMs = waitTimeout);
    // Whichever window of the program holds the keyboard, as keys typed
    // without looking at the screen; never a window of another client.
    bool keysToProgram(const QString &keys, int timeoutMs = waitTimeout);
    bool typeToProgram(const QString &text, int timeoutMs = waitTimeout);

    // Real pointer input through XTEST.
    bool clickAt(QPoint screen);
    bool clickAt(int x, int y) { return clickAt(QPoint(x, y)); }
    bool moveMouse(QPoint screen);
    // The left button pressed, or released, at a point: the two halves of a
    // click, with whatever the test does in between.
    bool pressAt(QPoint screen);
    bool releaseAt(QPoint screen);
    // Asks for a window to close as its frame's close box does: under openbox
    // through the window manager (which sends the window WM_DELETE_WINDOW),
    // on the bare server with the WM_DELETE_WINDOW message itself.
    // Returns once the request has gone to the window, under openbox too, so
    // that whatever input is sent after it reaches the program after it.
    bool closeThroughFrame(quint64 window);

    // The whole 1024x768 screen.
    bool screenshot(QImage *image);
    // Takes screenshots until check accepts one; check explains a refusal in
    // its second argument, which ends up in failure() at the deadline.
    bool waitForScreen(const std::function<bool(const QImage &, QString *)> &check,
                       QImage *last = nullptr, int timeoutMs = waitTimeout);
    bool waitForPixels(const QList<QPoint> &points, const QColor &colour, QImage *last = nullptr,
                       int timeoutMs = waitTimeout);

    // The CLIPBOARD selection, byte for byte, in one target ("UTF8_STRING",
    // "image/png"); false when nobody owns it or it lacks the target.
    bool clipboard(const QByteArray &target, QByteArray *data);
    bool clipboardTargets(QByteArrayList *targets);
    bool waitForClipboard(const QByteArray &target, const QByteArray &expected,
                          int timeoutMs = waitTimeout);
    // Puts data on the clipboard in one target through an xclip that keeps
    // serving it until another client takes the clipboard; returns once the
    // clipboard offers the target.
    bool putClipboard(const QByteArray &target, const QByteArray &data);

    bool programRunning();
    // What the program wrote to its standard output and error so far.
    QByteArray programOutput();
    // Waits for the program to end by itself; false on a crash or timeout.
    bool waitForExit(int *exitCode, int timeoutMs = waitTimeout);

    // Polls condition until it holds; at the deadline, or when the program
    // has ended meanwhile, fails with what and the condition's last note, or
    // else the failure of the last helper the condition called.
    bool waitUntil(const std::function<bool(QString *)> &condition, const QString &what,
                   int timeoutMs = waitTimeout);

private:
    struct ToolRun
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    bool fail(const QString &why);
    // Moves the pointer into the window unless it is there already.
    bool pointInto(const QRect &window);
    // The X window of the window Wine holds active, asked of Wine itself.
    bool wineActiveWindow(quint64 *window);
    // Under Wine with no window manager, X leaves the focus with the pointer
    // and Wine alone knows which window takes the keys.
    bool keysFollowWine() const { return !wineProgram.isEmpty() && !withWindowManager; }
    // Waits until the window that takes keys now is one of the program's and
    // accepts approves of it, and names it in holder.
    bool waitForKeyboard(const std::function<bool(const ShownWindow &, const QString &)> &accepts,
                         const QString &what, int timeoutMs, ShownWindow *holder = nullptr);
    bool sendKeys(const QString &keys);
    bool sendText(const QString &text);
    bool startDisplay();
    bool startWindowManager();
    bool startProgram();
    bool findTool(const QString &name, QString *path);
    bool runTool(const QString &name, const QStringList &arguments, ToolRun *run);
    bool runToolOk(const QString &name, const QStringList &arguments, QByteArray *out = nullptr);
    void startGuarded(QProcess &process, const QString &program, const QStringList &arguments);
    bool windowPlace(quint64 window, ShownWindow *place);
    QString programReport();
    void stop(QProcess &process);

    QTemporaryDir scratch;
    QProcessEnvironment environment;
    QString displayName;
    QProcess xvfb;
    QProcess windowManager;
    bool withWindowManager = false;
    QProcess program;
    bool programStarted = false;
    QString fence;
    QString wineProgram;
    QString wineForegroundProbe;
    std::vector<std::unique_ptr<QProcess>> clipboardServers;
    QByteArray failureText;
    bool failedAtDeadline = false;
};
