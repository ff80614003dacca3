#include "model/binarybox.h"
#include "support/cells.h"

#include <QtTest>

class TestBinaryBox : public QObject
{
    Q_OBJECT
private slots:
    void rendersRows_data();
    void rendersRows();
    void diagonalIsExact();
    void fixedTexts();
    void cellNumbering();
};

void TestBinaryBox::rendersRows_data()
{
    QTest::addColumn<CellList>("set");
    QTest::addColumn<QStringList>("rows");

    const QString zeros = QStringLiteral("00000000");
    const QStringList empty(8, zeros);
    QTest::newRow("empty grid") << CellList{} << empty;

    QTest::newRow("full grid") << allCells() << QStringList(8, QStringLiteral("11111111"));

    QStringList one = empty;
    one[0] = QStringLiteral("10000000");
    QTest::newRow("cell 1 is line 1, first digit") << CellList{1} << one;

    QStringList eight = empty;
    eight[0] = QStringLiteral("00000001");
    QTest::newRow("cell 8 is line 1, last digit") << CellList{8} << eight;

    QStringList nine = empty;
    nine[1] = QStringLiteral("10000000");
    QTest::newRow("cell 9 is line 2, first digit") << CellList{9} << nine;

    QStringList last = empty;
    last[7] = QStringLiteral("00000001");
    QTest::newRow("cell 64 is the last character") << CellList{64} << last;

    QTest::newRow("top row and left column")
        << CellList{1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 25, 33, 41, 49, 57}
        << QStringList{"11111111", "10000000", "10000000", "10000000",
                       "10000000", "10000000", "10000000", "10000000"};
}

void TestBinaryBox::rendersRows()
{
    QFETCH(CellList, set);
    QFETCH(QStringList, rows);

    const QString text = binaryBoxText(cellsFrom(set));
    QStringList lines;
    for (const QString &row : rows)
        lines << QStringLiteral(".db %") + row;
    QCOMPARE(text, lines.join(QStringLiteral("\r\n")));
    QCOMPARE(text.size(), 118);
}

void TestBinaryBox::diagonalIsExact()
{
    const QString text = binaryBoxText(cellsFrom({1, 10, 19, 28, 37, 46, 55, 64}));
    QCOMPARE(text, QStringLiteral(".db %10000000\r\n.db %01000000\r\n.db %00100000\r\n"
                                  ".db %00010000\r\n.db %00001000\r\n.db %00000100\r\n"
                                  ".db %00000010\r\n.db %00000001"));
    // Line r has its only "1" at character 5 + r (counted from 1).
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int r = 1; r <= 8; ++r) {
        QCOMPARE(lines[r - 1].count(QLatin1Char('1')), 1);
        QCOMPARE(lines[r - 1].at(5 + r - 1), QLatin1Char('1'));
    }
    // Rendering depends on the grid alone.
    QCOMPARE(binaryBoxText(cellsFrom({1, 10, 19, 28, 37, 46, 55, 64})), text);
}

void TestBinaryBox::fixedTexts()
{
    QCOMPARE(designTimeText(), QStringLiteral("    Binary Box\r\n"));
    QCOMPARE(designTimeText().size(), 16);
    QCOMPARE(placeholderText(), QStringLiteral("    Binary Box"));
    QCOMPARE(placeholderText().size(), 14);
}

void TestBinaryBox::cellNumbering()
{
    QCOMPARE(cellNumber(1, 1), 1);
    QCOMPARE(cellNumber(1, 8), 8);
    QCOMPARE(cellNumber(8, 1), 57);
    QCOMPARE(cellNumber(8, 8), 64);
    for (int k = 1; k <= 64; ++k)
        QCOMPARE(cellNumber(cellRow(k), cellColumn(k)), k);
}

QTEST_APPLESS_MAIN(TestBinaryBox)
#include "tst_binarybox.moc"
