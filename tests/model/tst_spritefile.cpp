#include "model/binarybox.h"
#include "model/spritefile.h"
#include "support/cells.h"

#include <QtTest>

class TestSpriteFile : public QObject
{
    Q_OBJECT
private slots:
    void fullGridBytes();
    void roundTrip();
    void fixedTextsAreRefused();
    void refused_data();
    void refused();
    void nonDigitsClearCells();
    void onlyFirstEightLinesCount();
    void prefixIsNotExamined();
    void highBytesSurvive();
};

static QByteArray wellFormed(const char *digits[8], const char *lineEnd = "\r\n")
{
    QByteArray bytes;
    for (int r = 0; r < 8; ++r)
        bytes += QByteArray(".db %") + digits[r] + lineEnd;
    return bytes;
}

static const char *checker[8] = {"10101010", "01010101", "10101010", "01010101",
                                 "10101010", "01010101", "10101010", "01010101"};

void TestSpriteFile::fullGridBytes()
{
    const QByteArray bytes = spriteFileBytes(binaryBoxText(fullGrid()));
    QCOMPARE(bytes.size(), 120);
    const QByteArray line = QByteArray::fromHex("2E646220253131313131313131" "0D0A");
    QCOMPARE(bytes, line.repeated(8));
}

void TestSpriteFile::roundTrip()
{
    const QByteArray original = wellFormed(checker);
    QCOMPARE(original.size(), 120);
    const auto sprite = readSpriteFile(original);
    QVERIFY(sprite);
    QCOMPARE(sprite->boxText.size(), 118);
    QVERIFY(!sprite->boxText.endsWith(QLatin1Char('\n')));
    for (int k = 1; k <= 64; ++k)
        QCOMPARE(sprite->cells[k - 1], (cellRow(k) + cellColumn(k)) % 2 == 0);
    // The loaded text is a rendering of the loaded cells, and saves as it came.
    QCOMPARE(sprite->boxText, binaryBoxText(sprite->cells));
    QCOMPARE(spriteFileBytes(sprite->boxText), original);
}

void TestSpriteFile::fixedTextsAreRefused()
{
    const QByteArray afterStart = spriteFileBytes(designTimeText());
    QCOMPARE(afterStart, QByteArray("    Binary Box\r\n\r\n"));
    QCOMPARE(afterStart.size(), 18);
    QVERIFY(!readSpriteFile(afterStart));

    const QByteArray afterNew = spriteFileBytes(placeholderText());
    QCOMPARE(afterNew, QByteArray("    Binary Box\r\n"));
    QCOMPARE(afterNew.size(), 16);
    QVERIFY(!readSpriteFile(afterNew));
}

void TestSpriteFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    const QByteArray good = wellFormed(checker);

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("119 bytes") << good.left(119) << 119;
    QTest::newRow("121 bytes") << good + 'x' << 121;
    QTest::newRow("122 bytes, one more line end") << good + "\r\n" << 122;
    QTest::newRow("112 bytes, LF line ends") << wellFormed(checker, "\n") << 112;
    QTest::newRow("120 bytes on one line") << QByteArray(120, '1') << 120;
    QTest::newRow("120 bytes in seven lines")
        << QByteArray(".db %11111111\r\n").repeated(6) + QByteArray(28, '1') + "\r\n" << 120;
    QTest::newRow("120 bytes, last of seven lines unterminated")
        << QByteArray(".db %11111111\r\n").repeated(6) + QByteArray(30, '1') << 120;
}

void TestSpriteFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    // The row holds the size it is named for, so each refusal is the one meant.
    QCOMPARE(bytes.size(), size);
    QVERIFY(!readSpriteFile(bytes));
}

void TestSpriteFile::nonDigitsClearCells()
{
    const char *odd[8] = {"1x1y1z1 ", "22222222", "10000001", "1-1-1-1-",
                          "00000000", "11111111", "  1  1  ", "01110111"};
    const QByteArray bytes = wellFormed(odd);
    QCOMPARE(bytes.size(), 120);
    const auto sprite = readSpriteFile(bytes);
    QVERIFY(sprite);
    QCOMPARE(sprite->boxText, QString::fromLatin1(bytes.chopped(2)));
    const QString expectedRows = QStringLiteral("10101010" "00000000" "10000001" "10101010"
                                                "00000000" "11111111" "00100100" "01110111");
    for (int k = 1; k <= 64; ++k)
        QCOMPARE(sprite->cells[k - 1], expectedRows[k - 1] == QLatin1Char('1'));
}

void TestSpriteFile::onlyFirstEightLinesCount()
{
    // Ten short lines: eight are read; positions a short line lacks clear.
    QByteArray bytes = ".db %1111\r\n.db %11111111111\r\n1\r\n\r\n.db %0001\r\n.db %1\r\n"
                       "x\r\n.db %10000000\r\n";
    const QByteArray tail = "ninth\r\ntenth line holds the rest";
    bytes += tail + QByteArray(120 - bytes.size() - tail.size(), 'z');
    QCOMPARE(bytes.size(), 120);

    const auto sprite = readSpriteFile(bytes);
    QVERIFY(sprite);
    QCOMPARE(sprite->boxText, QStringLiteral(".db %1111\r\n.db %11111111111\r\n1\r\n\r\n"
                                             ".db %0001\r\n.db %1\r\nx\r\n.db %10000000"));
    const QString expectedRows = QStringLiteral("11110000" "11111111" "00000000" "00000000"
                                                "00010000" "10000000" "00000000" "10000000");
    for (int k = 1; k <= 64; ++k)
        QCOMPARE(sprite->cells[k - 1], expectedRows[k - 1] == QLatin1Char('1'));
}

void TestSpriteFile::prefixIsNotExamined()
{
    QByteArray bytes = wellFormed(checker);
    for (int r = 0; r < 8; ++r)
        bytes.replace(r * 15, 5, "#### ");
    const auto sprite = readSpriteFile(bytes);
    QVERIFY(sprite);
    QVERIFY(sprite->boxText.startsWith(QLatin1String("#### 10101010\r\n")));
    QCOMPARE(sprite->cells, readSpriteFile(wellFormed(checker))->cells);
}

void TestSpriteFile::highBytesSurvive()
{
    QByteArray bytes = wellFormed(checker);
    for (int r = 0; r < 8; ++r)
        bytes[r * 15 + 1] = char(0x80 + r * 16 + 5);
    bytes[4] = char(0xFF);
    const auto sprite = readSpriteFile(bytes);
    QVERIFY(sprite);
    QCOMPARE(spriteFileBytes(sprite->boxText), bytes);
}

QTEST_APPLESS_MAIN(TestSpriteFile)
#include "tst_spritefile.moc"
