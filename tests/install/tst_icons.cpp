#include "about/programicon.h"

#include <QImageReader>
#include <QtTest>

#include <set>

// The icons that the build draws for the desktop's icon theme: each is the
// program's 32 x 32 design at its size, crisp and opaque.
class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void drawnFromTheDesign_data();
    void drawnFromTheDesign();
    void windowsIconHoldsEverySize();
};

void TestIcons::drawnFromTheDesign_data()
{
    QTest::addColumn<int>("size");
    for (int size : {32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

void TestIcons::drawnFromTheDesign()
{
    QFETCH(int, size);
    const QString file = QStringLiteral(VANDREL_ICON_DIR "/%1x%1/apps/" VANDREL_APP_ID ".png")
                                 .arg(size);
    QImage icon;
    QVERIFY2(icon.load(file, "PNG"), qPrintable(file));
    QCOMPARE(icon.size(), QSize(size, size));

    const QImage design = programIconImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(design.size(), QSize(32, 32));
    std::set<QRgb> designColours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            designColours.insert(design.pixel(x, y));

    // Crisp and opaque: every pixel is one of the design's colours.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(designColours.count(icon.pixel(x, y)),
                     qPrintable(QStringLiteral("pixel (%1,%2) is #%3, not a colour of the design")
                                        .arg(x)
                                        .arg(y)
                                        .arg(icon.pixel(x, y), 8, 16, QLatin1Char('0'))));

    // The middle of each design pixel's block shows that design pixel.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int atX = (2 * x + 1) * size / 64, atY = (2 * y + 1) * size / 64;
            QVERIFY2(icon.pixel(atX, atY) == design.pixel(x, y),
                     qPrintable(QStringLiteral("design pixel (%1,%2) is #%3, drawn at (%4,%5) as #%6")
                                        .arg(x)
                                        .arg(y)
                                        .arg(design.pixel(x, y), 8, 16, QLatin1Char('0'))
                                        .arg(atX)
                                        .arg(atY)
                                        .arg(icon.pixel(atX, atY), 8, 16, QLatin1Char('0'))));
        }
    }
}

// The Windows build's icon file, drawn by the same tool: every size, each
// exactly the theme icon of that size, as Windows and Qt's reader see it.
void TestIcons::windowsIconHoldsEverySize()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("vandrel.ico"));
    const QList<int> sizes{32, 48, 64, 128, 256};
    QStringList arguments{QStringLiteral("--ico"), file};
    for (int size : sizes)
        arguments << QString::number(size);
    QProcess makeicons;
    makeicons.start(QStringLiteral(VANDREL_MAKEICONS), arguments);
    QVERIFY(makeicons.waitForFinished());
    QCOMPARE(makeicons.exitCode(), 0);

    QImageReader reader(file, "ico");
    QCOMPARE(reader.imageCount(), int(sizes.size()));
    QList<int> seen;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        seen << image.width();
        QCOMPARE(image, programIconImage(image.width()).convertToFormat(QImage::Format_RGB32));
    }
    QCOMPARE(seen, sizes);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
