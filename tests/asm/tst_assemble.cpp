#include "model/binarybox.h"
#include "model/iondemo.h"

#include <QtTest>

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

// Builds the exported demo the way a calculator programmer would: the C
// preprocessor resolves the include, the target switch and the bcall macro,
// then a real Z80 assembler makes the program. The image must hold the
// sprite's rows at the label sprite.
class TestAssemble : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void assemblesForBothCalculators_data();
    void assemblesForBothCalculators();

private:
    QString node;
};

namespace {

struct Program {
    int origin = -1;
    QByteArray bytes;
    int spriteAddress = -1;
};

bool run(const QString &program, const QStringList &arguments, const QString &folder,
         QByteArray &output, QByteArray &failure)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        failure = (program + " did not finish: " + process.errorString()).toLocal8Bit();
        return false;
    }
    output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitCode() != 0 || !errors.isEmpty()) {
        failure = program.toLocal8Bit() + " failed (exit " + QByteArray::number(process.exitCode())
                  + "):\n" + errors + output;
        return false;
    }
    return true;
}

// The few places where asm80's syntax differs from the shell's assembler:
// it has no listing switches, and its names must begin with a letter.
QByteArray adaptForAsm80(QByteArray source)
{
    QString text = QString::fromLatin1(source);
    static const QRegularExpression listingSwitch(
        QStringLiteral("^[ \\t]*\\.(no)?list[ \\t]*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression underscoreName(QStringLiteral("(?<![\\w$%])_(?=[A-Za-z])"));
    text.remove(listingSwitch);
    text.replace(underscoreName, QStringLiteral("sym_"));
    return text.toLatin1();
}

// Reads asm80's Intel HEX output into one contiguous image.
bool readIntelHex(const QByteArray &hex, Program &program, QByteArray &failure)
{
    for (QByteArray line : hex.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QByteArray record = QByteArray::fromHex(line.mid(1));
        if (!line.startsWith(':') || record.size() < 5 || record.size() != 5 + quint8(record[0])) {
            failure = "malformed record " + line;
            return false;
        }
        quint8 sum = 0;
        for (char byte : record)
            sum += quint8(byte);
        if (sum != 0) {
            failure = "bad checksum in " + line;
            return false;
        }
        const int type = quint8(record[3]);
        if (type == 1)
            return program.origin >= 0;
        const int address = quint8(record[1]) << 8 | quint8(record[2]);
        if (program.origin < 0)
            program.origin = address;
        if (address != program.origin + program.bytes.size()) {
            failure = "the program image has a gap at " + QByteArray::number(address, 16);
            return false;
        }
        program.bytes += record.mid(4, record.size() - 5);
    }
    failure = "no end record";
    return false;
}

int symbolAddress(const QByteArray &listing, const char *name)
{
    const QRegularExpression entry(QStringLiteral("^%1:\\s+([0-9A-F]{4})\\b").arg(QLatin1String(name)),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = entry.match(QString::fromLatin1(listing));
    return match.hasMatch() ? match.captured(1).toInt(nullptr, 16) : -1;
}

Cells cellsFromRows(const QStringList &rows)
{
    Cells cells{};
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 8; ++column)
            cells[cellNumber(row, column) - 1] = rows[row - 1][column - 1] == QLatin1Char('1');
    return cells;
}

}

void TestAssemble::initTestCase()
{
    node = QStandardPaths::findExecutable(QStringLiteral("node"));
    QVERIFY2(!node.isEmpty(), "node is missing: run scripts/setup.sh test");
    QVERIFY2(QFile::exists(QStringLiteral(ASM80_SCRIPT)),
             "asm80 is missing: run scripts/npm-tools.sh (scripts/setup.sh test does)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("cpp")).isEmpty(),
             "cpp is missing: run scripts/setup.sh test");
}

void TestAssemble::assemblesForBothCalculators_data()
{
    QTest::addColumn<bool>("plus");
    QTest::addColumn<QStringList>("rows");

    const QStringList diagonal{"10000001", "01000000", "00100000", "00010000",
                               "00001000", "00000100", "00000010", "00000001"};
    const QStringList arrow{"00011000", "00111100", "01111110", "11111111",
                            "00011000", "00011000", "00011000", "00000000"};
    QTest::newRow("TI-83, diagonal") << false << diagonal;
    QTest::newRow("TI-83 Plus, diagonal") << true << diagonal;
    QTest::newRow("TI-83, arrow") << false << arrow;
    QTest::newRow("TI-83 Plus, arrow") << true << arrow;
}

void TestAssemble::assemblesForBothCalculators()
{
    QFETCH(bool, plus);
    QFETCH(QStringList, rows);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile source(folder.filePath(QStringLiteral("demo.asm")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(ionDemoSource(binaryBoxText(cellsFromRows(rows)),
                               QStringLiteral("#include \"ion.inc\""),
                               QStringLiteral(".db \"Sprite Display\", 0")));
    source.close();

    QStringList cppArguments{"-P", "-undef", "-I", QStringLiteral(FIXTURE_DIR)};
    if (plus)
        cppArguments << QStringLiteral("-DTI83P");
    cppArguments << source.fileName();
    QByteArray preprocessed, failure;
    QVERIFY2(run(QStringLiteral("cpp"), cppArguments, folder.path(), preprocessed, failure),
             failure.constData());

    QFile adapted(folder.filePath(QStringLiteral("demo.z80")));
    QVERIFY(adapted.open(QIODevice::WriteOnly));
    adapted.write(adaptForAsm80(preprocessed));
    adapted.close();

    QByteArray said;
    QVERIFY2(run(node,
                 {QStringLiteral(ASM80_SCRIPT), "-m", "Z80", "-t", "hex", "-o", "demo.hex",
                  adapted.fileName()},
                 folder.path(), said, failure),
             failure.constData());

    QFile hex(folder.filePath(QStringLiteral("demo.hex")));
    QFile listing(folder.filePath(QStringLiteral("demo.lst")));
    QVERIFY(hex.open(QIODevice::ReadOnly) && listing.open(QIODevice::ReadOnly));
    Program program;
    QVERIFY2(readIntelHex(hex.readAll(), program, failure), failure.constData());
    program.spriteAddress = symbolAddress(listing.readAll(), "SPRITE");
    QVERIFY2(program.spriteAddress >= 0, "no label sprite in the listing");

    // The shell's header: on the TI-83 Plus the two marker bytes sit just
    // below the start address; then ret, jr nc over the description, and the
    // description itself.
    QByteArray header;
    if (plus) {
        QCOMPARE(program.origin, 0x9D95 - 2);
        header += "\xBB\x6D";
    } else {
        QCOMPARE(program.origin, 0x9327);
    }
    const QByteArray description("Sprite Display", 15);
    header += "\xC9\x30" + QByteArray(1, char(description.size())) + description;
    QCOMPARE(program.bytes.left(header.size()).toHex(' '), header.toHex(' '));

    // The sprite's eight rows end the program, one byte per row, bit 7 the
    // leftmost cell.
    QByteArray expectedRows;
    for (const QString &row : rows)
        expectedRows += char(row.toInt(nullptr, 2));
    const int spriteOffset = program.spriteAddress - program.origin;
    QCOMPARE(program.bytes.size(), spriteOffset + 8);
    QCOMPARE(program.bytes.mid(spriteOffset).toHex(' '), expectedRows.toHex(' '));

    // ld ix,sprite points at those rows.
    const QByteArray loadIx = QByteArray("\xDD\x21", 2) + char(program.spriteAddress & 0xFF)
                              + char(program.spriteAddress >> 8);
    QVERIFY(program.bytes.contains(loadIx));
}

QTEST_GUILESS_MAIN(TestAssemble)
#include "tst_assemble.moc"
