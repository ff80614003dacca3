#include "demobuild.h"

#include <QtTest>

#include <QTemporaryDir>

// The exported demo, assembled for each calculator, starts with the shell's
// header and holds the sprite's rows at the label sprite.
class TestAssemble : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void assemblesForBothCalculators_data();
    void assemblesForBothCalculators();
};

void TestAssemble::initTestCase()
{
    QString why;
    QVERIFY2(demoToolsPresent(&why), qPrintable(why));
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
    DemoProgram program;
    QString why;
    QVERIFY2(assembleDemo(demoSource(rows), plus, folder.path(), program, &why), qPrintable(why));
    const int spriteAddress = program.symbol("SPRITE");
    QVERIFY2(spriteAddress >= 0, "no label sprite in the listing");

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
    const int spriteOffset = spriteAddress - program.origin;
    QCOMPARE(program.bytes.size(), spriteOffset + 8);
    QCOMPARE(program.bytes.mid(spriteOffset).toHex(' '), expectedRows.toHex(' '));

    // ld ix,sprite points at those rows.
    const QByteArray loadIx = QByteArray("\xDD\x21", 2) + char(spriteAddress & 0xFF)
                              + char(spriteAddress >> 8);
    QVERIFY(program.bytes.contains(loadIx));
}

QTEST_GUILESS_MAIN(TestAssemble)
#include "tst_assemble.moc"
