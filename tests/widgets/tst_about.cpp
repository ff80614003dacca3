#include "about/aboutwindow.h"
#include "about/programicon.h"
#include "about/stretchedpicture.h"
#include "windowregistry.h"
#include "editor/spritegrid.h"
#include "editor/editorwindow.h"
#include "support/cells.h"
#include "support/controls.h"
#include "support/windowsfixture.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// The icon as text, one character per pixel: '#' frame, '.' white, 'o' blue,
// '?' anything else.
QStringList pixelArt(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == qRgb(14, 14, 14))
                row += QLatin1Char('#');
            else if (pixel == qRgb(255, 255, 255))
                row += QLatin1Char('.');
            else if (pixel == qRgb(0, 98, 150))
                row += QLatin1Char('o');
            else
                row += QLatin1Char('?');
        }
        rows << row;
    }
    return rows;
}

// The design, pixel for pixel.
const QStringList expectedIcon{
    "################################",
    "################################",
    "##............................##",
    "##............................##",
    "##............................##",
    "##.....oooooo....oooooooo.....##",
    "##.....oooooo....oooooooo.....##",
    "##.....oooooo....oooooooo.....##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##.....oooooo......oooooo.....##",
    "##.....oooooo......oooooo.....##",
    "##.....oooooo......oooooo.....##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##...oo......oo..........oo...##",
    "##.....oooooo....oooooooo.....##",
    "##.....oooooo....oooooooo.....##",
    "##.....oooooo....oooooooo.....##",
    "##............................##",
    "##............................##",
    "##............................##",
    "##............................##",
    "################################",
    "################################",
};

bool isOpaque(const QImage &image)
{
    if (image.hasAlphaChannel())
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// True when the window's icon, drawn at 32 pixels, is the design.
bool carriesProgramIcon(QWidget *window, QString &failure)
{
    const QImage shown = window->windowIcon().pixmap(QSize(32, 32)).toImage();
    if (pixelArt(shown) != expectedIcon) {
        failure = QStringLiteral("%1: another icon").arg(window->objectName());
        return false;
    }
    return true;
}

}

class TestAbout : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void iconDesign();
    void iconAtOtherSizes_data();
    void iconAtOtherSizes();
    void windowsAsDesigned_data();
    void windowsAsDesigned();
    void authorTextNamesMakerDateAndAddress();
    void secondChoiceShowsTheSameWindow_data();
    void secondChoiceShowsTheSameWindow();
    void frameCloseUnloadsAndMenuShowsAgain_data();
    void frameCloseUnloadsAndMenuShowsAgain();
    void editorStaysUsable();
    void largeDesktopFontStillShowsWholeText_data();
    void largeDesktopFontStillShowsWholeText();

private:
    QWidget *open(WindowId id);
    int windowsNamed(const QString &name) const;
};

void TestAbout::init()
{
    QVERIFY(openWindows());
}

void TestAbout::cleanup()
{
    closeWindows();
}

QWidget *TestAbout::open(WindowId id)
{
    if (id == WindowId::Author)
        editor->authormen_Click();
    else
        editor->programmen_click();
    return windows->loaded(id);
}

int TestAbout::windowsNamed(const QString &name) const
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += window->objectName() == name;
    return count;
}

void TestAbout::iconDesign()
{
    const QImage icon = programIconImage();
    QVERIFY(isOpaque(icon));
    // Every pixel is frame, white or blue, and the picture is the design.
    QCOMPARE(pixelArt(icon), expectedIcon);
}

void TestAbout::iconAtOtherSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void TestAbout::iconAtOtherSizes()
{
    QFETCH(int, size);
    const QImage icon = programIconImage(size);
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(isOpaque(icon));
    QVERIFY(!pixelArt(icon).join(QString()).contains(QLatin1Char('?')));
    if (size < 32)
        return;
    // Each design pixel is a flat block: its middle shows the design's colour.
    const QStringList art = pixelArt(icon);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int middleX = (2 * x + 1) * size / 64, middleY = (2 * y + 1) * size / 64;
            QVERIFY2(art[middleY][middleX] == expectedIcon[y][x],
                     qPrintable(QStringLiteral("design pixel (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestAbout::windowsAsDesigned_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("labelPlace");
    QTest::newRow("Author") << WindowId::Author << "Author" << "About the Author"
                            << QRect(176, 24, 105, 129);
    QTest::newRow("prog") << WindowId::Prog << "prog" << "About the Program"
                          << QRect(144, 24, 129, 129);
}

void TestAbout::windowsAsDesigned()
{
    QFETCH(WindowId, id);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, labelPlace);

    QWidget *window = open(id);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->objectName(), name);
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), QSize(312, 213));
    VERIFY_SHOWN_AND_ENABLED(window);
    QString failure;
    QVERIFY2(carriesProgramIcon(window, failure), qPrintable(failure));

    FIND_CONTROL(StretchedPicture, image, window, "Image1");
    QCOMPARE(image->geometry(), QRect(16, 24, 96, 128));
    QVERIFY(!image->accessibleName().isEmpty());
    // The icon stretched three times as wide and four times as high, every
    // design pixel a sharp 3 x 4 block.
    const QImage shown = image->grab().toImage();
    QCOMPARE(shown.size(), QSize(96, 128));
    const QStringList shownArt = pixelArt(shown);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 96; ++x)
            QVERIFY2(shownArt[y][x] == expectedIcon[y / 4][x / 3],
                     qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));

    FIND_CONTROL(QLabel, label, window, "Label1");
    QCOMPARE(label->geometry(), labelPlace);
    QVERIFY(label->wordWrap());
    // The whole text shows: wrapped at the label's width, it is no taller.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("the text needs %1 px").arg(label->heightForWidth(label->width()))));
    QCOMPARE(label->accessibleName(),
             id == WindowId::Author ? AboutWindow::authorText() : AboutWindow::programText());
    if (id == WindowId::Prog) {
        QCOMPARE(label->text(),
                 QStringLiteral("This program is for use with the assembler language with black "
                                "and white calculators.  I am not responsible for any effects "
                                "this program may have on your PC/Calculator."));
    }
    // The two controls and nothing else: no button, no other focus stop.
    QCOMPARE(window->findChildren<QWidget *>().size(), 2);
}

void TestAbout::authorTextNamesMakerDateAndAddress()
{
    const QString text = AboutWindow::authorText();
    QVERIFY(text.contains(QStringLiteral("the Vandrel developers")));
    QVERIFY(text.contains(QStringLiteral("2026")));
    QVERIFY(text.contains(QStringLiteral("e-mail")));
    QVERIFY(text.contains(QStringLiteral("suggestions")));
    QVERIFY(text.contains(QStringLiteral("vandrel@users.noreply.example")));

    // The label shows the same words; the address may only break at its dots
    // and after the "@".
    FIND_CONTROL(QLabel, label, open(WindowId::Author), "Label1");
    QCOMPARE(label->text().remove(QChar(0x200B)), text);
}

void TestAbout::secondChoiceShowsTheSameWindow_data()
{
    QTest::addColumn<WindowId>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("The Author") << WindowId::Author << "Author";
    QTest::newRow("The Program") << WindowId::Prog << "prog";
}

void TestAbout::secondChoiceShowsTheSameWindow()
{
    QFETCH(WindowId, id);
    QFETCH(QString, name);
    QWidget *first = open(id);
    QVERIFY(first);
    QWidget *second = open(id);
    QCOMPARE(second, first);
    QCOMPARE(windowsNamed(name), 1);
    VERIFY_SHOWN_AND_ENABLED(second);
    VERIFY_SHOWN_AND_ENABLED(editor);
}

void TestAbout::frameCloseUnloadsAndMenuShowsAgain_data()
{
    secondChoiceShowsTheSameWindow_data();
}

void TestAbout::frameCloseUnloadsAndMenuShowsAgain()
{
    QFETCH(WindowId, id);
    QFETCH(QString, name);
    QWidget *window = open(id);
    QVERIFY(window);
    const QString caption = window->windowTitle();
    FIND_CONTROL(QLabel, label, window, "Label1");
    const QString text = label->text();

    QPointer<QWidget> closed(window);
    QVERIFY(window->close());
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!windows->loaded(id));
    QCOMPARE(windowsNamed(name), 0);
    VERIFY_SHOWN_AND_ENABLED(editor);

    window = open(id);
    QVERIFY(window);
    VERIFY_SHOWN_AND_ENABLED(window);
    QCOMPARE(windowsNamed(name), 1);
    QCOMPARE(window->windowTitle(), caption);
    FIND_CONTROL(QLabel, reloadedLabel, window, "Label1");
    QCOMPARE(reloadedLabel->text(), text);
    QString failure;
    QVERIFY2(carriesProgramIcon(window, failure), qPrintable(failure));
}

void TestAbout::editorStaysUsable()
{
    QWidget *author = open(WindowId::Author);
    QWidget *program = open(WindowId::Prog);
    QVERIFY(author && program);
    VERIFY_SHOWN_AND_ENABLED(editor);
    QString failure;
    QVERIFY2(carriesProgramIcon(editor, failure), qPrintable(failure));

    QTest::mouseClick(editor->grid(), Qt::LeftButton, {}, SpriteGrid::cellRect(12).center());
    QCOMPARE(editor->cells(), cellsFrom({12}));

    editor->update_Click();
    QCOMPARE(editor->boxText(), binaryBoxText(cellsFrom({12})));
    // Both about windows are still there, untouched.
    VERIFY_SHOWN_AND_ENABLED(author);
    VERIFY_SHOWN_AND_ENABLED(program);
}

void TestAbout::largeDesktopFontStillShowsWholeText_data()
{
    secondChoiceShowsTheSameWindow_data();
}

void TestAbout::largeDesktopFontStillShowsWholeText()
{
    QFETCH(WindowId, id);
    const QFont saved = QApplication::font();
    // The next test gets the usual font back even when this one stops early.
    auto restore = qScopeGuard([&saved] { QApplication::setFont(saved); });
    QFont large = saved;
    large.setPointSize(14);
    QApplication::setFont(large);
    QWidget *window = open(id);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    FIND_CONTROL(QLabel, label, window, "Label1");
    const int needed = label->heightForWidth(label->width());
    const qreal shownSize = label->font().pointSizeF();
    restore.dismiss();
    QApplication::setFont(saved);

    QVERIFY2(needed <= label->height(), qPrintable(QStringLiteral("needs %1 px").arg(needed)));
    QVERIFY(shownSize < 14);
    QVERIFY(shownSize >= 6);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
