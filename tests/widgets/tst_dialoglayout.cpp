// The Save and Load windows as designed: client size, caption, and every
// control's place, size, caption and place in the keyboard order, checked
// with the desktop's own font and with larger ones.
#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "support/windowsfixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace {

struct Control
{
    const char *name;
    QRect place;
    const char *caption;  // a button's or label's text; nullptr for others
};

// In pixels at 15 twips a pixel, in the design's keyboard order; the label
// takes no focus.
const QList<Control> saveControls{
        {"Dir1", {56, 48, 121, 111}, nullptr},      {"Drive1", {80, 16, 81, 21}, nullptr},
        {"Command1", {208, 48, 81, 33}, "Ok"},      {"Command2", {208, 104, 81, 33}, "Cancel"},
        {"Pathstart", {16, 168, 25, 17}, "Path:"},  {"Path", {56, 168, 209, 19}, nullptr}};
const QList<Control> loadControls{
        {"Drive1", {80, 0, 81, 21}, nullptr},       {"Dir1", {0, 24, 121, 111}, nullptr},
        {"Path", {56, 144, 209, 19}, nullptr},      {"Pathstart", {16, 144, 25, 17}, "Path:"},
        {"Command1", {232, 48, 81, 33}, "Ok"},      {"Command2", {232, 104, 81, 33}, "Cancel"},
        {"File1", {128, 24, 97, 110}, nullptr},     {"Combo1", {96, 176, 81, 21}, nullptr}};

}

class TestDialogLayout : public QObject, private WindowsFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned_data();
    void windowAsDesigned();

private:
    QFont desktopFont;
};

void TestDialogLayout::initTestCase()
{
    desktopFont = QApplication::font();
}

void TestDialogLayout::init()
{
    QVERIFY(openWindows());
}

void TestDialogLayout::cleanup()
{
    closeWindows();
    QApplication::setFont(desktopFont);
}

void TestDialogLayout::windowAsDesigned_data()
{
    QTest::addColumn<bool>("load");
    QTest::addColumn<int>("pointSize");  // 0: the desktop's own font
    for (bool load : {false, true}) {
        for (int points : {0, 10, 11, 14}) {
            QTest::addRow("%s, %s", load ? "Load" : "Save",
                          points ? qPrintable(QStringLiteral("%1 pt").arg(points)) : "desktop font")
                    << load << points;
        }
    }
}

void TestDialogLayout::windowAsDesigned()
{
    QFETCH(bool, load);
    QFETCH(int, pointSize);
    if (pointSize) {
        QFont font = desktopFont;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    load ? editor->Command2_Click() : editor->Command1_Click();
    QWidget *dialog = windows->loaded(load ? WindowId::Load : WindowId::Save);
    QVERIFY(dialog && QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->windowTitle(), load ? QStringLiteral("Load") : QStringLiteral("Save"));
    QCOMPARE(dialog->size(), QSize(312, 213));

    const QList<Control> &design = load ? loadControls : saveControls;
    QList<QWidget *> focusOrder;
    for (const Control &control : design) {
        auto *widget = dialog->findChild<QWidget *>(QLatin1String(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->parentWidget(), dialog);
        QVERIFY2(widget->isVisible(), control.name);
        QCOMPARE(widget->geometry(), control.place);
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            QCOMPARE(button->text(), QLatin1String(control.caption));
            QVERIFY2(!button->property("default").toBool(), control.name);
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->text(), QLatin1String(control.caption));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            // The whole caption shows in the label's box, in the font it draws.
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width()
                             && metrics.height() <= label->height(),
                     qPrintable(QStringLiteral("\"%1\" needs %2x%3 in %4 pt, the label is %5x%6")
                                        .arg(label->text())
                                        .arg(metrics.horizontalAdvance(label->text()))
                                        .arg(metrics.height())
                                        .arg(label->font().pointSizeF())
                                        .arg(label->width())
                                        .arg(label->height())));
        } else {
            focusOrder << widget;
        }
    }

    // Tab walks the controls in the design's order and comes round again.
    focusOrder.first()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focusOrder.first());
    for (int i = 1; i <= focusOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *expected = focusOrder[i % focusOrder.size()];
        QVERIFY2(QApplication::focusWidget() == expected,
                 qPrintable(QStringLiteral("Tab went to %1, not %2")
                                    .arg(QApplication::focusWidget()
                                                 ? QApplication::focusWidget()->objectName()
                                                 : QStringLiteral("nothing"),
                                         expected->objectName())));
    }
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
