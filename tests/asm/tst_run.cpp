#include "calculator.h"
#include "demobuild.h"
#include "demorun.h"

#include <QtTest>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

// Runs the exported demo on an emulated Z80 the way the shell runs it, and
// reads the sprite back from the screen. What it relies on about Ion programs,
// one fact a line (the routines' contracts are in calculator.h):
// - The header is ret, then jr nc over the description, then the description.
// - Ion starts a program at the byte after that ret (progstart + 1) with the
//   carry flag clear, so jr nc jumps to the code after the description.
// - The home screen starts a program at progstart itself, so the leading ret
//   returns at once: a program that needs Ion's library cannot run without it.
// - A program ends by returning to its caller, with the stack as it found it.
// - The demo's sprite is 8 rows drawn with its top-left pixel at x 43, y 27,
//   counted from the screen's top-left pixel.
class TestRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheSprite_data();
    void showsTheSprite();
    void homeScreenRunReturnsAtOnce_data();
    void homeScreenRunReturnsAtOnce();
    void brokenProgramIsCaught_data();
    void brokenProgramIsCaught();

private:
    bool build(bool plus, const QByteArray &source, DemoProgram &program, QString *why);

    QTemporaryDir workspace;
    int builds = 0;
};

namespace {

using Picture = Calculator::Picture;

constexpr int pictureScale = 4;

enum class Breakage { SwappedRows, WrongX, WrongY, NoFinalRet, NoLeadingRet, NoBufferCopy, NoKeyWait };

QStringList uniformSprite(QChar digit)
{
    return QStringList(gridSide, QString(gridSide, digit));
}

QStringList oneCellSprite(int row, int column)
{
    QStringList rows = uniformSprite(QLatin1Char('0'));
    rows[row - 1][column - 1] = QLatin1Char('1');
    return rows;
}

// An F with a dot in the bottom right corner: no two neighbouring rows alike,
// and no mirror or turn of it the same.
const QStringList asymmetricSprite{"11111110", "11000000", "11000000", "11111000",
                                   "11000000", "11000000", "11000000", "00000011"};

// The screen as a picture a person can look at: black pixels on white,
// each pixel a square of pictureScale.
QImage screenImage(const Picture &screen)
{
    QImage image(Calculator::screenWidth * pictureScale, Calculator::screenHeight * pictureScale,
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, Calculator::pixel(screen, x / pictureScale, y / pictureScale)
                                     ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

bool imageShowsScreen(const QImage &image, const Picture &screen, QString *why)
{
    if (image.size() != QSize(Calculator::screenWidth, Calculator::screenHeight) * pictureScale) {
        *why = QStringLiteral("the picture is %1 x %2").arg(image.width()).arg(image.height());
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool on = Calculator::pixel(screen, x / pictureScale, y / pictureScale);
            if (image.pixel(x, y) != (on ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) {
                *why = QStringLiteral("the picture's pixel (%1, %2) is not the screen's").arg(x).arg(y);
                return false;
            }
        }
    }
    return true;
}

bool saveScreen(const Picture &screen, const QString &path, QString *why)
{
    if (screenImage(screen).save(path, "PNG"))
        return true;
    *why = QStringLiteral("cannot write ") + path;
    return false;
}

// Keeps the screen of a failed run as a PNG in a folder of its own that is
// not removed, and says where.
QString keptScreen(const Picture &screen, const QString &name)
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("vandrel-tst_run-XXXXXX")));
    if (!folder.isValid())
        return QStringLiteral("\n(no folder for a picture of the screen)");
    folder.setAutoRemove(false);
    QString fileName = name;
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    const QString path = folder.filePath(fileName + QStringLiteral(".png"));
    QString why;
    if (!saveScreen(screen, path, &why))
        return QStringLiteral("\n(") + why + QLatin1Char(')');
    return QStringLiteral("\nthe screen it saw: ") + path;
}

QByteArray broken(QByteArray source, Breakage breakage)
{
    switch (breakage) {
    case Breakage::SwappedRows: {
        QList<QByteArray> lines = source.split('\n');
        int first = 0;
        while (first < lines.size() && !lines[first].startsWith(".db %"))
            ++first;
        if (first + 1 < lines.size())
            lines.swapItemsAt(first, first + 1);
        return lines.join('\n');
    }
    case Breakage::WrongX:
        return source.replace("ld a,43", "ld a,44");
    case Breakage::WrongY:
        return source.replace("ld l,27", "ld l,26");
    case Breakage::NoFinalRet:
        return source.replace("     ret\r\nsprite:", "sprite:");
    case Breakage::NoLeadingRet:
        return source.replace("#endif\r\n     ret\r\n", "#endif\r\n");
    case Breakage::NoBufferCopy:
        return source.replace("     bcall(_grbufcpy)\r\n", "");
    case Breakage::NoKeyWait:
        return source.replace("     bcall(_getkey)\r\n", "");
    }
    return source;
}

}

Q_DECLARE_METATYPE(Breakage)

bool TestRun::build(bool plus, const QByteArray &source, DemoProgram &program, QString *why)
{
    const QString folder = workspace.filePath(QString::number(++builds));
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("cannot make ") + folder;
        return false;
    }
    return assembleDemo(source, plus, folder, program, why);
}

void TestRun::initTestCase()
{
    QVERIFY(workspace.isValid());
    QString why;
    QVERIFY2(demoToolsPresent(&why), qPrintable(why));
}

void TestRun::showsTheSprite_data()
{
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("rows");

    const QList<QPair<const char *, QStringList>> sprites{
        {"empty", uniformSprite(QLatin1Char('0'))},
        {"full", uniformSprite(QLatin1Char('1'))},
        {"top-left cell", oneCellSprite(1, 1)},
        {"top-right cell", oneCellSprite(1, 8)},
        {"bottom-left cell", oneCellSprite(8, 1)},
        {"bottom-right cell", oneCellSprite(8, 8)},
        {"asymmetric", asymmetricSprite},
    };
    for (const bool plus : {false, true}) {
        for (const auto &sprite : sprites)
            QTest::addRow("%s, %s", plus ? "TI-83 Plus" : "TI-83", sprite.first)
                << plus << sprite.second;
    }
}

void TestRun::showsTheSprite()
{
    QFETCH(bool, plus);
    QFETCH(QStringList, rows);

    DemoProgram program;
    QString why;
    QVERIFY2(build(plus, demoSource(rows), program, &why), qPrintable(why));
    Picture seen;
    const bool shown = runFromShell(program, plus, rows, &why, &seen);
    if (!shown)
        why += keptScreen(seen, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(shown, qPrintable(why));
}

void TestRun::homeScreenRunReturnsAtOnce_data()
{
    QTest::addColumn<bool>("plus");
    QTest::newRow("TI-83") << false;
    QTest::newRow("TI-83 Plus") << true;
}

void TestRun::homeScreenRunReturnsAtOnce()
{
    QFETCH(bool, plus);

    // A full sprite: anything drawn would show.
    DemoProgram program;
    QString why;
    QVERIFY2(build(plus, demoSource(uniformSprite(QLatin1Char('1'))), program, &why),
             qPrintable(why));
    Picture seen;
    const bool returned = runFromHomeScreen(program, plus, &why, &seen);
    if (!returned)
        why += keptScreen(seen, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(returned, qPrintable(why));
}

void TestRun::brokenProgramIsCaught_data()
{
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("reason");

    // Without the final ret the sprite's bytes run as code: a full sprite is
    // rst 38h, an empty one nops that run off the end. (The asymmetric one
    // begins cp 0C0h, ret nz, and so returns by chance.)
    const QStringList full = uniformSprite(QLatin1Char('1'));
    const QStringList empty = uniformSprite(QLatin1Char('0'));
    const QList<std::tuple<const char *, QStringList, Breakage, QString>> breakages{
        {"first two rows swapped", asymmetricSprite, Breakage::SwappedRows, "pixels differ"},
        {"x one too far right", asymmetricSprite, Breakage::WrongX, "pixels differ"},
        {"y one too high", asymmetricSprite, Breakage::WrongY, "pixels differ"},
        {"no ret at the end, full sprite", full, Breakage::NoFinalRet, "ran to 0038h"},
        {"no ret at the end, empty sprite", empty, Breakage::NoFinalRet, "outside the program"},
        {"no ret at the start", asymmetricSprite, Breakage::NoLeadingRet, "run from the home screen"},
        {"no graph-buffer copy", asymmetricSprite, Breakage::NoBufferCopy,
         "called ionPutSprite, _getkey,"},
        {"no key wait", asymmetricSprite, Breakage::NoKeyWait, "called ionPutSprite, _grbufcpy,"},
    };
    for (const bool plus : {false, true}) {
        for (const auto &[name, rows, breakage, reason] : breakages)
            QTest::addRow("%s, %s", plus ? "TI-83 Plus" : "TI-83", name)
                << plus << rows << breakage << reason;
    }
}

// Each breakage of the writer's output, assembled and run, fails the checks
// above for its own reason, and the screen that the run saw makes a picture.
void TestRun::brokenProgramIsCaught()
{
    QFETCH(bool, plus);
    QFETCH(QStringList, rows);
    QFETCH(Breakage, breakage);
    QFETCH(QString, reason);

    const QByteArray source = demoSource(rows);
    const QByteArray brokenSource = broken(source, breakage);
    QVERIFY2(brokenSource != source, "the breakage did not change the source");

    DemoProgram program;
    QString why;
    QVERIFY2(build(plus, brokenSource, program, &why), qPrintable(why));
    QString shellWhy, homeWhy;
    Picture shellSeen, homeSeen;
    const bool shellPassed = runFromShell(program, plus, rows, &shellWhy, &shellSeen);
    const bool homePassed = runFromHomeScreen(program, plus, &homeWhy, &homeSeen);
    QVERIFY2(!shellPassed || !homePassed, "the broken program passed both runs");
    const QString reasons = shellWhy + QLatin1Char('\n') + homeWhy;
    QVERIFY2(reasons.contains(reason),
             qPrintable(QStringLiteral("expected \"%1\" among the reasons:\n%2").arg(reason, reasons)));

    const Picture &seen = shellPassed ? homeSeen : shellSeen;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("screen.png"));
    QVERIFY2(saveScreen(seen, path, &why), qPrintable(why));
    QVERIFY2(imageShowsScreen(QImage(path), seen, &why), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
