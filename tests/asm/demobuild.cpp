#include "demobuild.h"

#include "model/iondemo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool runTool(const QString &program, const QStringList &arguments, const QString &folder,
             QByteArray &output, QString *why)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        *why = program + QStringLiteral(" did not finish: ") + process.errorString();
        return false;
    }
    output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitCode() != 0 || !errors.isEmpty()) {
        *why = QStringLiteral("%1 failed (exit %2):\n%3%4")
                   .arg(program)
                   .arg(process.exitCode())
                   .arg(QString::fromLocal8Bit(errors), QString::fromLocal8Bit(output));
        return false;
    }
    return true;
}

// The few places where asm80's syntax differs from the shell's assembler:
// it has no listing switches, and its names must begin with a letter.
QByteArray adaptForAsm80(const QByteArray &source)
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
bool readIntelHex(const QByteArray &hex, DemoProgram &program, QString *why)
{
    for (QByteArray line : hex.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QByteArray record = QByteArray::fromHex(line.mid(1));
        if (!line.startsWith(':') || record.size() < 5 || record.size() != 5 + quint8(record[0])) {
            *why = QStringLiteral("malformed record ") + QString::fromLatin1(line);
            return false;
        }
        quint8 sum = 0;
        for (char byte : record)
            sum += quint8(byte);
        if (sum != 0) {
            *why = QStringLiteral("bad checksum in ") + QString::fromLatin1(line);
            return false;
        }
        const int type = quint8(record[3]);
        if (type == 1) {
            if (program.origin < 0)
                *why = QStringLiteral("the program is empty");
            return program.origin >= 0;
        }
        const int address = quint8(record[1]) << 8 | quint8(record[2]);
        if (program.origin < 0)
            program.origin = address;
        if (address != program.origin + program.bytes.size()) {
            *why = QStringLiteral("the program image has a gap at %1").arg(address, 4, 16);
            return false;
        }
        program.bytes += record.mid(4, record.size() - 5);
    }
    *why = QStringLiteral("no end record");
    return false;
}

}

int DemoProgram::symbol(const char *name) const
{
    const QRegularExpression entry(QStringLiteral("^%1:\\s+([0-9A-F]{4})\\b").arg(QLatin1String(name)),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = entry.match(QString::fromLatin1(listing));
    return match.hasMatch() ? match.captured(1).toInt(nullptr, 16) : -1;
}

bool demoToolsPresent(QString *why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        *why = QStringLiteral("node is missing: run scripts/setup.sh test");
        return false;
    }
    if (!QFile::exists(QStringLiteral(ASM80_SCRIPT))) {
        *why = QStringLiteral("asm80 is missing: run scripts/npm-tools.sh (scripts/setup.sh test does)");
        return false;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("cpp")).isEmpty()) {
        *why = QStringLiteral("cpp is missing: run scripts/setup.sh test");
        return false;
    }
    return true;
}

Cells cellsFromRows(const QStringList &rows)
{
    Cells cells{};
    for (int row = 1; row <= gridSide; ++row)
        for (int column = 1; column <= gridSide; ++column)
            cells[cellNumber(row, column) - 1] = rows[row - 1][column - 1] == QLatin1Char('1');
    return cells;
}

QByteArray demoSource(const QStringList &rows)
{
    return ionDemoSource(binaryBoxText(cellsFromRows(rows)),
                         QStringLiteral("#include \"ion.inc\""),
                         QStringLiteral(".db \"Sprite Display\", 0"));
}

bool assembleDemo(const QByteArray &source, bool plus, const QString &folder,
                  DemoProgram &program, QString *why)
{
    const QDir dir(folder);
    QFile sourceFile(dir.filePath(QStringLiteral("demo.asm")));
    if (!sourceFile.open(QIODevice::WriteOnly) || sourceFile.write(source) != source.size()) {
        *why = QStringLiteral("cannot write ") + sourceFile.fileName();
        return false;
    }
    sourceFile.close();

    QStringList cppArguments{"-P", "-undef", "-I", QStringLiteral(FIXTURE_DIR)};
    if (plus)
        cppArguments << QStringLiteral("-DTI83P");
    cppArguments << sourceFile.fileName();
    QByteArray preprocessed;
    if (!runTool(QStringLiteral("cpp"), cppArguments, folder, preprocessed, why))
        return false;

    QFile adapted(dir.filePath(QStringLiteral("demo.z80")));
    const QByteArray adaptedText = adaptForAsm80(preprocessed);
    if (!adapted.open(QIODevice::WriteOnly) || adapted.write(adaptedText) != adaptedText.size()) {
        *why = QStringLiteral("cannot write ") + adapted.fileName();
        return false;
    }
    adapted.close();

    QByteArray said;
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (!runTool(node,
                 {QStringLiteral(ASM80_SCRIPT), "-m", "Z80", "-t", "hex", "-o", "demo.hex",
                  adapted.fileName()},
                 folder, said, why))
        return false;

    QFile hex(dir.filePath(QStringLiteral("demo.hex")));
    QFile listing(dir.filePath(QStringLiteral("demo.lst")));
    if (!hex.open(QIODevice::ReadOnly) || !listing.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("asm80 wrote no demo.hex or no demo.lst");
        return false;
    }
    program = DemoProgram();
    program.listing = listing.readAll();
    return readIntelHex(hex.readAll(), program, why);
}
