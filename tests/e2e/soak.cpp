// A seeded, time-bounded soak of the real program, built with the sanitizers:
// random clicks over every shown window, random keys and path texts (missing
// folders, a folder, a named pipe, " ", non-ASCII names) into whichever of
// its windows holds the keyboard, good and refused files, and Quit answered
// No. Clicks may browse to any drive and save there, so the program runs
// behind a write fence: it may write only into the test's own folder, and a
// save anywhere else meets a read-only file system, which it must report
// like any refused path. The soak passes when the program still runs at the
// end, wrote no sanitizer report, and no file of its kind appeared outside
// the test's folder. VANDREL_SOAK_SEED replays a run; VANDREL_SOAK_SECONDS
// sets its length (60 by default).
#include "e2eharness.h"
#include "editorscreen.h"
#include "support/testfiles.h"

#include <QDateTime>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

using EditorScreen::editorTitle;

// The lines of output that a sanitizer writes when it finds something.
QStringList sanitizerReports(const QByteArray &output)
{
    QStringList found;
    for (const QByteArray &line : output.split('\n')) {
        if (line.contains("ERROR: AddressSanitizer") || line.contains("ERROR: LeakSanitizer")
            || line.contains("runtime error:") || line.contains("SUMMARY: UndefinedBehaviorSanitizer"))
            found << QString::fromLocal8Bit(line);
    }
    return found;
}

}

class Soak : public QObject
{
    Q_OBJECT
private slots:
    void randomUseKeepsTheProgramSound();

private:
    bool randomClick(QRandomGenerator &random, const QList<ShownWindow> &windows,
                     const QStringList &titles, quint64 editor);
    bool quitAnsweredNo(quint64 editor);
    bool answerNo(quint64 box);
    bool skippedIfNoneReady(bool sent);
    QStringList writtenOutside(const QDateTime &since, const QString &own);

    // How long a key step waits for a window of the program to take it.
    static constexpr int readyTimeout = 3000;
    E2eHarness e2e;
    int skipped = 0;
};

bool Soak::randomClick(QRandomGenerator &random, const QList<ShownWindow> &windows,
                       const QStringList &titles, quint64 editor)
{
    // Any shown window but a Quit box, or a popup, which also bears the
    // program's name. The editor's menu bar is left out too: its File menu
    // holds Quit, which a later random key might answer Yes.
    QList<QRect> targets;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QRect place = windows[i].geometry;
        if (windows[i].popup || (titles[i] == editorTitle && windows[i].id != editor))
            continue;
        if (windows[i].id == editor)
            place.setTop(EditorScreen::clientOrigin.y());
        if (place.isValid())
            targets << place;
    }
    if (targets.isEmpty())
        return true;
    const QRect place = targets[random.bounded(int(targets.size()))];
    return e2e.clickAt(place.left() + random.bounded(place.width()),
                       place.top() + random.bounded(place.height()));
}

// A key step whose window does not take the keyboard within readyTimeout
// (the editor disabled behind a dialog, a window on its way, the focus
// outside the program) is left out, as a person would do something else;
// any other failure fails the soak.
bool Soak::skippedIfNoneReady(bool sent)
{
    if (sent)
        return true;
    if (!e2e.timedOut())
        return false;
    ++skipped;
    return true;
}

bool Soak::quitAnsweredNo(quint64 editor)
{
    if (!e2e.keysTo(editor, QStringLiteral("ctrl+q"), readyTimeout))
        return skippedIfNoneReady(false);
    // The box comes only while the editor takes input.
    QList<ShownWindow> boxes;
    if (!e2e.waitForWindowCount(editorTitle, 2, &boxes, readyTimeout))
        return e2e.timedOut();
    return answerNo(boxes[0].id == editor ? boxes[1].id : boxes[0].id);
}

// A Quit box, once it holds the keyboard, gets No, and goes.
bool Soak::answerNo(quint64 box)
{
    return e2e.keysTo(box, QStringLiteral("n"))
           && e2e.waitUntil(
                   [&](QString *) {
                       QList<ShownWindow> left;
                       if (!e2e.shownWindows(editorTitle, &left))
                           return false;
                       for (const ShownWindow &window : std::as_const(left)) {
                           if (window.id == box)
                               return false;
                       }
                       return true;
                   },
                   QStringLiteral("the Quit box to go after No"));
}

// Files named as the program names them, written since the start, in the
// places a save could reach beyond the test's folder: the roots of every
// mounted volume, the system's temporary folder and the folders above own.
QStringList Soak::writtenOutside(const QDateTime &since, const QString &own)
{
    QStringList folders{QDir::tempPath(), QDir::homePath(), QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        folders << volume.rootPath();
    for (QDir up(own); up.cdUp();)
        folders << up.path();
    folders.removeDuplicates();
    QStringList found;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.absoluteFilePath().startsWith(own + QLatin1Char('/')))
                continue;
            const QString name = info.fileName();
            if ((name.endsWith(QLatin1String("filename.83B"))
                 || name.endsWith(QLatin1String("filename.asm")) || name.endsWith(QLatin1String(".83B"))
                 || name.endsWith(QLatin1String(".asm")))
                && info.lastModified() >= since)
                found << info.absoluteFilePath();
        }
    }
    return found;
}

void Soak::randomUseKeepsTheProgramSound()
{
    bool ok = false;
    quint32 seed = qEnvironmentVariable("VANDREL_SOAK_SEED").toUInt(&ok);
    if (!ok)
        seed = QRandomGenerator::global()->generate();
    int seconds = qEnvironmentVariableIntValue("VANDREL_SOAK_SECONDS");
    if (seconds <= 0)
        seconds = 60;
    qInfo("soak seed %u for %d s; replay with VANDREL_SOAK_SEED=%u", seed, seconds, seed);
    QRandomGenerator random(seed);

    QString why;
    if (!E2eHarness::fenceAvailable(&why)) {
        // Root can always make one; anyone else needs user namespaces.
        if (::geteuid() == 0)
            QFAIL(qPrintable(QStringLiteral("no write fence as root: ") + why));
        QSKIP(qPrintable(QStringLiteral("no write fence without root or user namespaces, and "
                                        "random saves would write into the machine: ")
                         + why));
    }
    const QString own = e2e.scratchPath();
    e2e.writeOnlyInto(own);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY2(e2e.start(), e2e.failure());
    const QString home = e2e.homePath();
    QVERIFY(QDir(own).mkpath(QStringLiteral("folder")));
    QVERIFY(QDir(own).mkpath(QStringLiteral("Ünïcødé ß")));
    QVERIFY(::mkfifo(QFile::encodeName(own + QStringLiteral("/pipe.83B")).constData(), 0600) == 0);
    const QByteArray good = QByteArray(".db %10100101\r\n").repeated(8);
    QVERIFY(writeFile(home + QStringLiteral("/good.83B"), good));
    QVERIFY(writeFile(own + QStringLiteral("/Ünïcødé ß/grün.83B"), good));
    QVERIFY(writeFile(home + QStringLiteral("/short.83B"), ".db %1\r\n"));
    QVERIFY(writeFile(home + QStringLiteral("/huge.83B"), QByteArray(1 << 20, '1')));
    const QStringList paths{
            own + QStringLiteral("/missing/folder/sprite.83B"),
            own + QStringLiteral("/folder"),
            own + QStringLiteral("/pipe.83B"),
            QStringLiteral(" "),
            QString(),
            own + QStringLiteral("/Ünïcødé ß/grün.83B"),
            own + QStringLiteral("/Ünïcødé ß/名前.asm"),
            home + QStringLiteral("/good.83B"),
            home + QStringLiteral("/short.83B"),
            home + QStringLiteral("/huge.83B"),
            home + QStringLiteral("/new.83B"),
            QStringLiteral("relative.83B"),
            // Beyond the fence: refused, and caught below should it land.
            QDir::rootPath() + QStringLiteral("soak.83B"),
    };
    const QStringList keys{"Tab", "shift+Tab", "space", "Return", "Escape", "Down", "Up",
                           "End", "Home", "alt+Down", "BackSpace", "a", "ctrl+s", "ctrl+o",
                           "ctrl+e", "ctrl+n", "ctrl+f", "ctrl+a", "ctrl+p", "ctrl+c"};

    QList<ShownWindow> windows;
    QStringList titles;
    QVERIFY2(e2e.waitForWindowCount(editorTitle, 1, &windows), e2e.failure());
    const quint64 editor = windows.first().id;

    int actions = 0;
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        QVERIFY2(e2e.programWindows(&windows, &titles), e2e.failure());
        // A Quit box left up (it may come after quitAnsweredNo stopped
        // waiting for it) gets No.
        quint64 box = 0;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (titles[i] == editorTitle && windows[i].id != editor && !windows[i].popup)
                box = windows[i].id;
        }
        if (box != 0) {
            QVERIFY2(answerNo(box), e2e.failure());
            continue;
        }
        const int roll = random.bounded(100);
        bool done = false;
        if (roll < 45) {
            done = randomClick(random, windows, titles, editor);
        } else if (roll < 75) {
            done = skippedIfNoneReady(
                    e2e.keysToProgram(keys[random.bounded(int(keys.size()))], readyTimeout));
        } else if (roll < 95) {
            const QString text = paths[random.bounded(int(paths.size()))];
            const bool selected = e2e.keysToProgram(QStringLiteral("ctrl+a"), readyTimeout);
            done = !selected ? skippedIfNoneReady(false)
                             : text.isEmpty()
                                    || skippedIfNoneReady(e2e.typeToProgram(text, readyTimeout));
        } else {
            done = quitAnsweredNo(editor);
        }
        QVERIFY2(done, e2e.failure());
        ++actions;
    }
    qInfo("%d random actions, %d of them key steps left out with no window of the program ready "
          "for the keys",
          actions, skipped);

    QVERIFY2(e2e.programRunning(), "the program has ended");
    const QStringList reports = sanitizerReports(e2e.programOutput());
    QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
    const QStringList outside = writtenOutside(since, own);
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("written outside the test's folder: ")
                                                   + outside.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(Soak)
#include "soak.moc"
