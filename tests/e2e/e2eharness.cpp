#include "e2eharness.h"

#include "editorscreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#ifdef Q_OS_LINUX
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#endif

namespace {

constexpr int toolTimeout = 20000;
constexpr int pollInterval = 50;
constexpr int stopTimeout = 5000;

QString tail(const QByteArray &text, int length = 2000)
{
    return QString::fromLocal8Bit(text.right(length)).trimmed();
}

QString tailOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return tail(file.readAll());
}

QString colourName(const QColor &colour)
{
    return QStringLiteral("(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

}

E2eHarness::E2eHarness()
{
    environment = QProcessEnvironment::systemEnvironment();
    // Nothing from the caller's desktop may reach the program or the tools:
    // not its display, no other platform plugin or scaling, no session bus.
    const QStringList names = environment.keys();
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("QT_")) || name.startsWith(QLatin1String("XDG_")))
            environment.remove(name);
    }
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                             "SESSION_MANAGER", "DESKTOP_SESSION"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    withWindowManager = environment.value(QStringLiteral("VANDREL_E2E_WM")) == QLatin1String("openbox");

    const QString home = homePath();
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QLatin1String("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QLatin1String("/.cache"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QLatin1String("/.local/share"));
}

E2eHarness::~E2eHarness()
{
    for (auto &server : clipboardServers)
        stop(*server);
    stop(program);
    stop(windowManager);
    stop(xvfb);
}

const char *E2eHarness::failure() const
{
    return failureText.constData();
}

bool E2eHarness::fail(const QString &why)
{
    failureText = why.toLocal8Bit();
    failedAtDeadline = false;
    return false;
}

QString E2eHarness::homePath() const
{
    return scratch.filePath(QStringLiteral("home"));
}

QString E2eHarness::scratchPath() const
{
    return scratch.path();
}

void E2eHarness::startGuarded(QProcess &process, const QString &path, const QStringList &arguments)
{
#ifdef Q_OS_LINUX
    // Should the test itself be killed (a CTest timeout), the kernel ends
    // the X server, the program and xclip with it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch.path());
    process.start(path, arguments);
}

void E2eHarness::stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(stopTimeout)) {
        process.kill();
        process.waitForFinished(stopTimeout);
    }
}

bool E2eHarness::findTool(const QString &name, QString *path)
{
    // The system's own tools first: /usr/local may hold look-alikes.
    *path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/bin")});
    if (path->isEmpty())
        *path = QStandardPaths::findExecutable(name);
    if (path->isEmpty())
        return fail(QStringLiteral("%1 is not installed; scripts/setup.sh test installs it")
                            .arg(name));
    return true;
}

bool E2eHarness::runTool(const QString &name, const QStringList &arguments, ToolRun *run)
{
    QString path;
    if (!findTool(name, &path))
        return false;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch.path());
    process.start(path, arguments);
    if (!process.waitForStarted(toolTimeout))
        return fail(QStringLiteral("%1 did not start: %2").arg(name, process.errorString()));
    process.closeWriteChannel();
    if (!process.waitForFinished(toolTimeout)) {
        process.kill();
        process.waitForFinished(stopTimeout);
        return fail(QStringLiteral("%1 %2 did not finish within %3 s")
                            .arg(name, arguments.join(QLatin1Char(' ')))
                            .arg(toolTimeout / 1000));
    }
    run->finished = process.exitStatus() == QProcess::NormalExit;
    run->exitCode = process.exitCode();
    run->out = process.readAllStandardOutput();
    run->err = process.readAllStandardError();
    if (!run->finished)
        return fail(QStringLiteral("%1 crashed").arg(name));
    return true;
}

bool E2eHarness::runToolOk(const QString &name, const QStringList &arguments, QByteArray *out)
{
    ToolRun run;
    if (!runTool(name, arguments, &run))
        return false;
    if (run.exitCode != 0)
        return fail(QStringLiteral("%1 %2 failed with status %3: %4")
                            .arg(name, arguments.join(QLatin1Char(' ')))
                            .arg(run.exitCode)
                            .arg(tail(run.err)));
    if (out)
        *out = run.out;
    return true;
}

bool E2eHarness::start()
{
    ShownWindow editor;
    if (!startDisplay() || (withWindowManager && !startWindowManager()) || !startProgram()
        || !waitForWindow(EditorScreen::editorTitle, &editor, startTimeout))
        return false;
    // With no window manager Wine gives a window the keyboard only once it
    // is clicked, as a user would: here in the editor's bottom left corner,
    // where no control lies.
    if (!wineProgram.isEmpty() && !clickAt(editor.geometry.bottomLeft() + QPoint(2, -2)))
        return false;
    return waitForFocus(EditorScreen::editorTitle, startTimeout);
}

bool E2eHarness::startDisplay()
{
    if (!scratch.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(scratch.errorString()));
    QString path;
    if (!findTool(QStringLiteral("Xvfb"), &path))
        return false;
    // Xvfb picks the first free display itself and writes its number to
    // standard output once it accepts clients. Without -noreset it would
    // reset each time its last client leaves, as the first xdotool polls do
    // before the program has connected, and drop a program connecting then.
    const QString log = scratch.filePath(QStringLiteral("xvfb.log"));
    xvfb.setStandardErrorFile(log);
    startGuarded(xvfb, path,
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!xvfb.waitForStarted(startTimeout))
        return fail(QStringLiteral("Xvfb did not start: %1").arg(xvfb.errorString()));

    QByteArray number;
    const QDeadlineTimer deadline(startTimeout);
    while (!number.contains('\n')) {
        if (xvfb.state() == QProcess::NotRunning || deadline.hasExpired())
            return fail(QStringLiteral("Xvfb gave no display number: %1").arg(tailOfFile(log)));
        xvfb.waitForReadyRead(pollInterval);
        number += xvfb.readAllStandardOutput();
    }
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Xvfb wrote no display number: '%1'")
                            .arg(QString::fromLatin1(number)));
    displayName = QStringLiteral(":%1").arg(n);
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    return true;
}

bool E2eHarness::startWindowManager()
{
    QString path;
    if (!findTool(QStringLiteral("openbox"), &path))
        return false;
    // Openbox with its packaged settings (HOME and XDG_CONFIG_HOME are the
    // test's, so no user's own), and no session manager.
    const QString log = scratch.filePath(QStringLiteral("openbox.log"));
    windowManager.setStandardOutputFile(log);
    windowManager.setStandardErrorFile(log, QIODevice::Append);
    startGuarded(windowManager, path, {QStringLiteral("--sm-disable")});
    if (!windowManager.waitForStarted(startTimeout))
        return fail(QStringLiteral("openbox did not start: %1").arg(windowManager.errorString()));
    // It manages windows once it names its check window on the root window.
    return waitUntil(
            [&](QString *note) {
                if (windowManager.state() == QProcess::NotRunning) {
                    *note = QStringLiteral("openbox ended: ") + tailOfFile(log);
                    return false;
                }
                QByteArray out;
                if (!runToolOk(QStringLiteral("xprop"),
                               {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                               &out))
                    return false;
                const int hash = out.indexOf('#');
                if (hash < 0) {
                    *note = QString::fromLocal8Bit(out.trimmed());
                    return false;
                }
                QString netName, wmName;
                bool ok = false;
                const quint64 check = out.mid(hash + 1).trimmed().toULongLong(&ok, 16);
                return ok && windowNames(check, &netName, &wmName)
                       && netName == QLatin1String("Openbox");
            },
            QStringLiteral("openbox to manage the windows"), startTimeout);
}

bool E2eHarness::fenceAvailable(QString *why)
{
    QTemporaryDir folder;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral("/bin/sh"),
                {QStringLiteral(VANDREL_WRITE_FENCE), folder.path(), QStringLiteral("true")});
    if (!probe.waitForFinished(startTimeout)) {
        probe.kill();
        probe.waitForFinished(stopTimeout);
    }
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
        return true;
    *why = QString::fromLocal8Bit(probe.readAll()).trimmed();
    return false;
}

bool E2eHarness::startProgram()
{
    if (displayName.isEmpty())
        return fail(QStringLiteral("startProgram() before startDisplay()"));
    const QString path = wineProgram.isEmpty() ? QStringLiteral(VANDREL_BINARY) : wineProgram;
    if (wineProgram.isEmpty() ? !QFileInfo(path).isExecutable() : !QFileInfo(path).isFile())
        return fail(QStringLiteral("no program at %1").arg(path));
    const QString log = scratch.filePath(QStringLiteral("vandrel.log"));
    program.setStandardOutputFile(log);
    program.setStandardErrorFile(log, QIODevice::Append);
    if (!wineProgram.isEmpty())
        startGuarded(program, QStringLiteral("wine"), {path});
    else if (fence.isEmpty())
        startGuarded(program, path, {});
    else
        startGuarded(program, QStringLiteral("/bin/sh"),
                     {QStringLiteral(VANDREL_WRITE_FENCE), fence, path});
    if (!program.waitForStarted(startTimeout))
        return fail(QStringLiteral("vandrel did not start: %1").arg(program.errorString()));
    programStarted = true;
    return true;
}

QString E2eHarness::programReport()
{
    QString report;
    if (program.exitStatus() == QProcess::CrashExit)
        report = QStringLiteral("vandrel crashed");
    else
        report = QStringLiteral("vandrel ended with status %1").arg(program.exitCode());
    const QString output = tailOfFile(scratch.filePath(QStringLiteral("vandrel.log")));
    if (!output.isEmpty())
        report += QStringLiteral("; its output:\n") + output;
    if (xvfb.state() == QProcess::NotRunning)
        report += QStringLiteral("\nXvfb has ended: ")
                  + tailOfFile(scratch.filePath(QStringLiteral("xvfb.log")));
    return report;
}

bool E2eHarness::programRunning()
{
    if (program.state() == QProcess::Running)
        program.waitForFinished(0);
    return program.state() != QProcess::NotRunning;
}

QByteArray E2eHarness::programOutput()
{
    QFile log(scratch.filePath(QStringLiteral("vandrel.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

bool E2eHarness::waitForExit(int *exitCode, int timeoutMs)
{
    if (!programStarted)
        return fail(QStringLiteral("vandrel was never started"));
    if (program.state() != QProcess::NotRunning && !program.waitForFinished(timeoutMs)
        && program.state() != QProcess::NotRunning)
        return fail(QStringLiteral("vandrel still runs after %1 s").arg(timeoutMs / 1000));
    if (program.exitStatus() != QProcess::NormalExit)
        return fail(programReport());
    *exitCode = program.exitCode();
    return true;
}

bool E2eHarness::waitUntil(const std::function<bool(QString *)> &condition, const QString &what,
                           int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QString note;
    for (;;) {
        note.clear();
        failureText.clear();
        if (condition(&note))
            return true;
        if (note.isEmpty())
            note = QString::fromLocal8Bit(failureText);
        if (programStarted && !programRunning())
            return fail(QStringLiteral("while waiting for %1: %2").arg(what, programReport()));
        if (deadline.hasExpired()) {
            QString why = QStringLiteral("timed out after %1 s waiting for %2")
                                  .arg(timeoutMs / 1000)
                                  .arg(what);
            if (!note.isEmpty())
                why += QStringLiteral(": ") + note;
            fail(why);
            failedAtDeadline = true;
            return false;
        }
        QTest::qWait(pollInterval);
    }
}

bool E2eHarness::shownWindows(const QString &title, QList<ShownWindow> *windows)
{
    windows->clear();
    QList<ShownWindow> all;
    QStringList titles;
    if (!programWindows(&all, &titles))
        return false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (titles[i] == title && !all[i].popup)
            windows->append(all[i]);
    }
    return true;
}

bool E2eHarness::programWindows(QList<ShownWindow> *windows, QStringList *titles)
{
    windows->clear();
    titles->clear();
    if (!programRunning())
        return fail(QStringLiteral("vandrel does not run"));
    // Every shown window of the program (the name "^" matches any); xdotool
    // ends with 1 when there is none.
    // The pattern, last, is matched against the name, or under Wine against
    // the class.
    const QStringList owner = wineProgram.isEmpty()
            ? QStringList{QStringLiteral("--pid"), QString::number(program.processId()),
                          QStringLiteral("--name"), QStringLiteral("^")}
            : QStringList{QStringLiteral("--classname"),
                          QStringLiteral("^%1$").arg(QRegularExpression::escape(
                                  QFileInfo(wineProgram).fileName()))};
    ToolRun run;
    if (!runTool(QStringLiteral("xdotool"),
                 QStringList{QStringLiteral("search"), QStringLiteral("--all"),
                             QStringLiteral("--onlyvisible")}
                         + owner,
                 &run))
        return false;
    const QList<QByteArray> ids = run.out.split('\n');
    for (const QByteArray &id : ids) {
        ShownWindow window;
        window.id = id.trimmed().toULongLong();
        QString netName, wmName;
        // A window that goes meanwhile has no names or place to read.
        if (window.id == 0 || !windowNames(window.id, &netName, &wmName)
            || !windowPlace(window.id, &window))
            continue;
        windows->append(window);
        titles->append(netName.isNull() ? wmName : netName);
    }
    return true;
}

bool E2eHarness::windowPlace(quint64 window, ShownWindow *place)
{
    // xwininfo, not xdotool: under a window manager xdotool adds the
    // window's offset in its frame once more.
    QByteArray out;
    if (!runToolOk(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)},
                   &out))
        return false;
    QRect *geometry = &place->geometry;
    int found = 0;
    const QList<QByteArray> lines = out.split('\n');
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        if (name == "Override Redirect State")
            place->popup = line.mid(colon + 1).trimmed() == "yes";
        bool ok = false;
        const int value = line.mid(colon + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (name == "Absolute upper-left X")
            geometry->moveLeft(value);
        else if (name == "Absolute upper-left Y")
            geometry->moveTop(value);
        else if (name == "Width")
            geometry->setWidth(value);
        else if (name == "Height")
            geometry->setHeight(value);
        else
            continue;
        ++found;
    }
    return found == 4
           || fail(QStringLiteral("xwininfo gave no geometry for window %1").arg(window));
}

bool E2eHarness::windowNames(quint64 window, QString *netWmName, QString *wmName)
{
    QByteArray out;
    if (!runToolOk(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::number(window), QStringLiteral("-notype"),
                    QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")},
                   &out))
        return false;
    // Each line is NAME = "text", with \ and " escaped, or NAME:  not found.
    *netWmName = QString();
    *wmName = QString();
    const QList<QByteArray> lines = out.split('\n');
    for (const QByteArray &line : lines) {
        const int quote = line.indexOf('"');
        if (quote < 0 || !line.endsWith('"'))
            continue;
        QByteArray text;
        for (qsizetype i = quote + 1; i < line.size() - 1; ++i) {
            if (line[i] == '\\' && i + 1 < line.size() - 1)
                ++i;
            text += line[i];
        }
        const QString value = QString::fromUtf8(text);
        if (line.startsWith("_NET_WM_NAME"))
            *netWmName = value.isNull() ? QLatin1String("") : value;
        else if (line.startsWith("WM_NAME"))
            *wmName = value.isNull() ? QLatin1String("") : value;
    }
    return true;
}

bool E2eHarness::waitForWindow(const QString &title, ShownWindow *window, int timeoutMs)
{
    return waitUntil(
            [&](QString *) {
                QList<ShownWindow> found;
                if (!shownWindows(title, &found) || found.isEmpty())
                    return false;
                if (window)
                    *window = found.first();
                return true;
            },
            QStringLiteral("a shown window \"%1\"").arg(title), timeoutMs);
}

bool E2eHarness::waitForWindowCount(const QString &title, int count, QList<ShownWindow> *windows,
                                    int timeoutMs)
{
    return waitUntil(
            [&](QString *note) {
                QList<ShownWindow> found;
                if (!shownWindows(title, &found))
                    return false;
                *note = QStringLiteral("%1 shown").arg(found.size());
                if (found.size() != count)
                    return false;
                if (windows)
                    *windows = found;
                return true;
            },
            QStringLiteral("%1 shown window(s) \"%2\"").arg(count).arg(title), timeoutMs);
}

bool E2eHarness::waitForWindowHidden(const QString &title, int timeoutMs)
{
    return waitForWindowCount(title, 0, nullptr, timeoutMs);
}

bool E2eHarness::focusedWindow(quint64 *window)
{
    if (keysFollowWine())
        return wineActiveWindow(window);
    QByteArray out;
    if (!runToolOk(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("-f")},
                   &out))
        return false;
    bool ok = false;
    *window = out.trimmed().toULongLong(&ok);
    return ok || fail(QStringLiteral("xdotool reported no focus window: '%1'")
                              .arg(QString::fromLatin1(out.trimmed())));
}

QString E2eHarness::onDriveZ(const QString &linuxPath)
{
    return QStringLiteral("Z:") + QString(linuxPath).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool E2eHarness::runWindowsWriter(const QString &helper, const QString &fileName,
                                  QByteArray *written)
{
    const QString out = scratch.filePath(fileName);
    QFile::remove(out);
    ToolRun run;
    if (!runTool(QStringLiteral("wine"), {helper, onDriveZ(out)}, &run))
        return false;
    QFile file(out);
    if (run.exitCode != 0 || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 failed with status %2: %3")
                            .arg(helper)
                            .arg(run.exitCode)
                            .arg(tail(run.err)));
    *written = file.readAll();
    return true;
}

bool E2eHarness::wineActiveWindow(quint64 *window)
{
    QByteArray written;
    if (!runWindowsWriter(wineForegroundProbe, QStringLiteral("foreground.txt"), &written))
        return false;
    bool ok = false;
    *window = written.trimmed().toULongLong(&ok);
    return ok || fail(QStringLiteral("%1 wrote no window").arg(wineForegroundProbe));
}

bool E2eHarness::waitForFocus(quint64 window, int timeoutMs)
{
    return waitUntil(
            [&](QString *note) {
                quint64 focused = 0;
                if (!focusedWindow(&focused))
                    return false;
                *note = QStringLiteral("the focus is on window %1").arg(focused);
                return focused == window;
            },
            QStringLiteral("the keyboard focus on window %1").arg(window), timeoutMs);
}

bool E2eHarness::waitForFocus(const QString &title, int timeoutMs)
{
    return waitUntil(
            [&](QString *note) {
                QList<ShownWindow> found;
                quint64 focused = 0;
                if (!shownWindows(title, &found) || !focusedWindow(&focused))
                    return false;
                *note = QStringLiteral("the focus is on window %1").arg(focused);
                for (const ShownWindow &window : found) {
                    if (window.id == focused)
                        return true;
                }
                return false;
            },
            QStringLiteral("the keyboard focus on \"%1\"").arg(title), timeoutMs);
}

bool E2eHarness::waitForKeyboard(
        const std::function<bool(const ShownWindow &, const QString &)> &accepts,
        const QString &what, int timeoutMs, ShownWindow *holder)
{
    ShownWindow found;
    const bool ready = waitUntil(
            [&](QString *note) {
                QList<ShownWindow> windows;
                QStringList titles;
                quint64 focused = 0;
                if (!programWindows(&windows, &titles) || !focusedWindow(&focused))
                    return false;
                // While Qt has a popup open, it passes every key to the popup,
                // whichever window the X server delivers it to.
                qsizetype at = -1;
                for (qsizetype i = 0; i < windows.size(); ++i) {
                    if (windows[i].popup)
                        at = i;
                }
                for (qsizetype i = 0; at < 0 && i < windows.size(); ++i) {
                    if (windows[i].id == focused)
                        at = i;
                }
                if (at < 0) {
                    *note = QStringLiteral("the focus is on window %1, none of the program's")
                                    .arg(focused);
                    return false;
                }
                *note = QStringLiteral("the keyboard is with %1 %2 \"%3\"")
                                .arg(windows[at].popup ? QStringLiteral("popup")
                                                       : QStringLiteral("window"))
                                .arg(windows[at].id)
                                .arg(titles[at]);
                if (!accepts(windows[at], titles[at]))
                    return false;
                found = windows[at];
                return true;
            },
            what, timeoutMs);
    if (!ready)
        return false;
    if (holder)
        *holder = found;
    // With no window manager the X server gives the keys to the window under
    // the pointer, and Wine hears only those given to its own windows.
    if (keysFollowWine() && !found.popup)
        return pointInto(found.geometry);
    return true;
}

bool E2eHarness::pointInto(const QRect &window)
{
    QByteArray out;
    if (!runToolOk(QStringLiteral("xdotool"),
                   {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &out))
        return false;
    QPoint pointer;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("X="))
            pointer.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            pointer.setY(line.mid(2).toInt());
    }
    return window.contains(pointer) || moveMouse(window.topLeft() + QPoint(1, 1));
}

bool E2eHarness::keysTo(const QString &title, const QString &keys, int timeoutMs)
{
    return waitForKeyboard(
                   [&](const ShownWindow &holder, const QString &holderTitle) {
                       return !holder.popup && holderTitle == title;
                   },
                   QStringLiteral("the keyboard on \"%1\" for %2").arg(title, keys), timeoutMs)
           && sendKeys(keys);
}

bool E2eHarness::typeTo(const QString &title, const QString &text, int timeoutMs)
{
    return waitForKeyboard(
                   [&](const ShownWindow &holder, const QString &holderTitle) {
                       return !holder.popup && holderTitle == title;
                   },
                   QStringLiteral("the keyboard on \"%1\" to type %2").arg(title, text),
                   timeoutMs)
           && sendText(text);
}

bool E2eHarness::keysTo(quint64 window, const QString &keys, int timeoutMs)
{
    return waitForKeyboard(
                   [&](const ShownWindow &holder, const QString &) {
                       return !holder.popup && holder.id == window;
                   },
                   QStringLiteral("the keyboard on window %1 for %2").arg(window).arg(keys),
                   timeoutMs)
           && sendKeys(keys);
}

bool E2eHarness::keysToPopup(const QString &keys, int timeoutMs)
{
    // Qt opens a popup within the handling of the key that asks for it, and
    // passes it every key handled later: once the popup is shown, keys sent
    // now reach it, even before its keyboard grab has been made.
    return waitForKeyboard([](const ShownWindow &holder, const QString &) { return holder.popup; },
                           QStringLiteral("a popup of the program for %1").arg(keys), timeoutMs)
           && sendKeys(keys);
}

bool E2eHarness::keysToProgram(const QString &keys, int timeoutMs)
{
    return waitForKeyboard([](const ShownWindow &, const QString &) { return true; },
                           QStringLiteral("the keyboard on the program for %1").arg(keys),
                           timeoutMs)
           && sendKeys(keys);
}

bool E2eHarness::typeToProgram(const QString &text, int timeoutMs)
{
    return waitForKeyboard([](const ShownWindow &, const QString &) { return true; },
                           QStringLiteral("the keyboard on the program to type %1").arg(text),
                           timeoutMs)
           && sendText(text);
}

bool E2eHarness::moveMouse(QPoint screen)
{
    return runToolOk(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(screen.x()), QString::number(screen.y())});
}

bool E2eHarness::clickAt(QPoint screen)
{
    return runToolOk(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(screen.x()), QString::number(screen.y()),
                      QStringLiteral("click"), QStringLiteral("1")});
}

bool E2eHarness::pressAt(QPoint screen)
{
    return runToolOk(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(screen.x()), QString::number(screen.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool E2eHarness::releaseAt(QPoint screen)
{
    return runToolOk(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                      QString::number(screen.x()), QString::number(screen.y()),
                      QStringLiteral("mouseup"), QStringLiteral("1")});
}

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}

bool E2eHarness::closeThroughFrame(quint64 window)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(qPrintable(displayName), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return fail(QStringLiteral("cannot open the display %1").arg(displayName));
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    uint32_t eventMask = XCB_EVENT_MASK_NO_EVENT;
    xcb_window_t destination = xcb_window_t(window);
    if (withWindowManager) {
        // What a taskbar or pager sends; openbox closes the window as from
        // its close box, with WM_DELETE_WINDOW.
        message.type = internAtom(connection, "_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2;  // from a pager: the user's own request
        destination = root;
        eventMask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    } else {
        message.type = internAtom(connection, "WM_PROTOCOLS");
        message.data.data32[0] = internAtom(connection, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
    }
    xcb_send_event(connection, 0, destination, eventMask, reinterpret_cast<const char *>(&message));
    // A round trip: once answered, the server has sent the message on.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return fail(QStringLiteral("cannot send the close to window %1").arg(window));
    }
    bool passedOn = true;
    if (withWindowManager) {
        // Openbox sends WM_DELETE_WINDOW on when it gets to the request. It
        // handles requests in order, and answers _NET_REQUEST_FRAME_EXTENTS
        // for a window it does not manage by setting _NET_FRAME_EXTENTS on
        // it: once that shows on a window of ours, the close has gone on too.
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = probe;
        request.type = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, root, eventMask, reinterpret_cast<const char *>(&request));
        const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
        passedOn = waitUntil(
                [&](QString *note) {
                    xcb_get_property_reply_t *reply = xcb_get_property_reply(
                            connection,
                            xcb_get_property(connection, 0, probe, extents, XCB_ATOM_ANY, 0, 4),
                            nullptr);
                    const bool set = reply && reply->type != XCB_ATOM_NONE;
                    std::free(reply);
                    *note = QStringLiteral("no _NET_FRAME_EXTENTS on window %1 yet").arg(probe);
                    return set;
                },
                QStringLiteral("openbox to pass the close on to window %1").arg(window));
        xcb_destroy_window(connection, probe);
    }
    xcb_disconnect(connection);
    return passedOn;
}

bool E2eHarness::sendKeys(const QString &keys)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return runToolOk(QStringLiteral("xdotool"), arguments);
}

bool E2eHarness::sendText(const QString &text)
{
    return runToolOk(QStringLiteral("xdotool"),
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                      QStringLiteral("--"), text});
}

bool E2eHarness::screenshot(QImage *image)
{
    // Truecolour PNG: a screen of greys alone would come as a grey PNG whose
    // colour profile libpng warns about.
    QByteArray png;
    if (!runToolOk(QStringLiteral("import"),
                   {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                    QStringLiteral("png24:-")},
                   &png))
        return false;
    if (!image->loadFromData(png, "PNG"))
        return fail(QStringLiteral("import gave no PNG image (%1 bytes)").arg(png.size()));
    return true;
}

bool E2eHarness::waitForScreen(const std::function<bool(const QImage &, QString *)> &check,
                               QImage *last, int timeoutMs)
{
    return waitUntil(
            [&](QString *note) {
                QImage image;
                if (!screenshot(&image))
                    return false;
                if (last)
                    *last = image;
                return check(image, note);
            },
            QStringLiteral("the screen"), timeoutMs);
}

bool E2eHarness::waitForPixels(const QList<QPoint> &points, const QColor &colour, QImage *last,
                               int timeoutMs)
{
    return waitForScreen(
            [&](const QImage &image, QString *note) {
                QStringList wrong;
                for (const QPoint &point : points) {
                    const QColor seen = image.pixelColor(point);
                    if (seen.rgb() != colour.rgb())
                        wrong += QStringLiteral("(%1,%2) is %3")
                                         .arg(point.x())
                                         .arg(point.y())
                                         .arg(colourName(seen));
                }
                *note = QStringLiteral("wanted %1; ").arg(colourName(colour))
                        + wrong.mid(0, 8).join(QStringLiteral(", "));
                return wrong.isEmpty();
            },
            last, timeoutMs);
}

bool E2eHarness::clipboard(const QByteArray &target, QByteArray *data)
{
    return runToolOk(QStringLiteral("xclip"),
                     {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                      QStringLiteral("-t"), QString::fromLatin1(target)},
                     data);
}

bool E2eHarness::clipboardTargets(QByteArrayList *targets)
{
    QByteArray out;
    if (!clipboard("TARGETS", &out))
        return false;
    targets->clear();
    const QList<QByteArray> lines = out.split('\n');
    for (const QByteArray &line : lines) {
        if (!line.trimmed().isEmpty())
            targets->append(line.trimmed());
    }
    return true;
}

bool E2eHarness::waitForClipboard(const QByteArray &target, const QByteArray &expected,
                                  int timeoutMs)
{
    return waitUntil(
            [&](QString *note) {
                QByteArray seen;
                if (!clipboard(target, &seen))
                    return false;
                *note = QStringLiteral("it holds %1 bytes: %2")
                                .arg(seen.size())
                                .arg(QString::fromLatin1(seen.left(200).toPercentEncoding(" .%")));
                return seen == expected;
            },
            QStringLiteral("%1 on the clipboard as %2 (%3 bytes)")
                    .arg(QString::fromLatin1(expected.left(200).toPercentEncoding(" .%")),
                         QString::fromLatin1(target))
                    .arg(expected.size()),
            timeoutMs);
}

bool E2eHarness::putClipboard(const QByteArray &target, const QByteArray &data)
{
    QString path;
    if (!findTool(QStringLiteral("xclip"), &path))
        return false;
    const QString file =
            scratch.filePath(QStringLiteral("clipboard-%1").arg(clipboardServers.size() + 1));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        return fail(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    out.close();

    // -quiet keeps xclip in the foreground, so it stays ours to end.
    auto server = std::make_unique<QProcess>();
    server->setStandardOutputFile(QProcess::nullDevice());
    server->setStandardErrorFile(file + QLatin1String(".log"));
    startGuarded(*server, path,
                 {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                  QStringLiteral("-t"), QString::fromLatin1(target), QStringLiteral("-i"), file});
    QProcess &started = *server;
    clipboardServers.push_back(std::move(server));
    if (!started.waitForStarted(toolTimeout))
        return fail(QStringLiteral("xclip did not start: %1").arg(started.errorString()));
    return waitUntil(
            [&](QString *note) {
                if (started.state() == QProcess::NotRunning) {
                    *note = QStringLiteral("xclip ended: %1")
                                    .arg(tailOfFile(file + QLatin1String(".log")));
                    return false;
                }
                QByteArrayList targets;
                return clipboardTargets(&targets) && targets.contains(target);
            },
            QStringLiteral("xclip to offer %1").arg(QString::fromLatin1(target)));
}
