// The Save and Load windows as designed: client size, caption, and every
// control's place, size, caption and place in the keyboard order, checked
// with the desktop's own font and with larger ones. Then every window's
// fixed-size captions and texts, whole in their boxes at the fonts people
// use, and the Binary Box's text readable in light and dark palettes.
#include "windowregistry.h"
#include "app/textfield.h"
#include "editor/editorwindow.h"
#include "app/wrapbutton.h"
#include "files/choicecombo.h"
#include "support/controls.h"
#include "support/windowsfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>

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
    void textsShowWhole_data();
    void textsShowWhole();
    void binaryBoxReadable_data();
    void binaryBoxReadable();

private:
    void useFontSize(int points);
    QWidget *openWindow(const QString &name);

    QFont desktopFont;
    QPalette desktopPalette;
};

void TestDialogLayout::initTestCase()
{
    desktopFont = QApplication::font();
    desktopPalette = QApplication::palette();
}

void TestDialogLayout::init()
{
    QVERIFY(openWindows());
}

void TestDialogLayout::cleanup()
{
    closeWindows();
    QApplication::setFont(desktopFont);
    QApplication::setPalette(desktopPalette);
}

// The desktop's font in another size; 0 keeps the desktop's own.
void TestDialogLayout::useFontSize(int points)
{
    if (points == 0)
        return;
    QFont font = desktopFont;
    font.setPointSize(points);
    QApplication::setFont(font);
    QCoreApplication::sendPostedEvents();  // the font reaches the open editor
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
    useFontSize(pointSize);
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

namespace {

QString sizeText(const QRect &rect)
{
    return QStringLiteral("%1x%2 at (%3,%4)").arg(rect.width()).arg(rect.height())
            .arg(rect.x()).arg(rect.y());
}

// Whether text, drawn with flags in font, shows whole in area; else why not.
// Word wrapping never breaks a word, so each word must fit the width too.
bool showsWhole(const QString &text, const QFont &font, const QRect &area, int flags,
                QString *why)
{
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(area, flags, text);
    QString widest;
    if (flags & Qt::TextWordWrap) {
        static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
        for (const QString &word : text.split(breaks, Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > area.width())
                widest = word;
        }
    }
    if (area.contains(needed) && widest.isEmpty())
        return true;
    *why = QStringLiteral("\"%1\" in %2 pt needs %3%4, has %5")
                   .arg(text, QString::number(font.pointSizeF()), sizeText(needed),
                        widest.isEmpty() ? QString()
                                         : QStringLiteral(" (\"%1\" is too wide)").arg(widest),
                        sizeText(area));
    return false;
}

// A button's caption, in the box its style draws the caption in.
bool buttonShowsWhole(QAbstractButton *button, QString *why)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    auto *push = qobject_cast<QPushButton *>(button);
    if (push && (push->autoDefault() || push->isDefault()))
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (auto *wrapping = dynamic_cast<WrapButton *>(button))
        return showsWhole(button->text(), wrapping->shownFont(), contents,
                          Qt::AlignCenter | Qt::TextWordWrap, why);
    return showsWhole(button->text(), button->font(), contents,
                      Qt::AlignCenter | Qt::TextSingleLine, why);
}

// A label's text, in its box and clear of every control placed over the box.
bool labelShowsWhole(QLabel *label, QString *why)
{
    const QRect contents = label->contentsRect();
    if (!showsWhole(label->text(), label->font(), contents,
                    int(label->alignment()) | Qt::TextWordWrap, why))
        return false;
    const QRect drawn = QFontMetrics(label->font())
                                .boundingRect(contents, int(label->alignment()) | Qt::TextWordWrap,
                                              label->text())
                                .translated(label->pos());
    for (QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
        if (sibling != label && sibling->isVisible() && !qobject_cast<QLabel *>(sibling)
            && sibling->geometry().intersects(drawn)) {
            *why = QStringLiteral("\"%1\" runs under %2").arg(label->text(),
                                                               sibling->objectName());
            return false;
        }
    }
    return true;
}

// Every item of an editable combo box, shown in its text part with no part
// scrolled out of sight: with the cursor after the text, the field has not
// scrolled the text's start away, and the text is no taller than the field.
bool comboShowsWhole(QComboBox *combo, QString *why)
{
    QLineEdit *field = combo->lineEdit();
    const auto cursorPlace = [field] {
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const QString shown = combo->currentText();
    QStringList texts{shown};
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    bool whole = true;
    for (const QString &text : texts) {
        combo->setEditText(text);
        field->setCursorPosition(0);
        field->grab();  // lays the text out, scrolled to show the cursor
        const QRect unscrolled = cursorPlace();
        field->setCursorPosition(int(text.size()));
        field->grab();
        field->setCursorPosition(0);
        const int scrolled = unscrolled.left() - cursorPlace().left();
        const int height = QFontMetrics(field->font()).height();
        if (scrolled != 0 || height > field->contentsRect().height()) {
            *why = QStringLiteral("\"%1\" in %2 pt, %3 high, scrolls %4 pixels in a field %5")
                           .arg(text, QString::number(field->font().pointSizeF()))
                           .arg(height)
                           .arg(scrolled)
                           .arg(sizeText(field->contentsRect()));
            whole = false;
            break;
        }
    }
    combo->setEditText(shown);
    return whole;
}

// A text field's lines, each whole on a line of its own.
bool fieldShowsWhole(TextField *field, QString *why)
{
    return showsWhole(field->shownText(), field->shownFont(), field->contentsRect(),
                      Qt::AlignLeft | Qt::AlignTop, why);
}

}

QWidget *TestDialogLayout::openWindow(const QString &name)
{
    const struct {
        const char *name;
        void (EditorWindow::*open)();
        WindowId id;
    } openings[] = {{"Sprite", nullptr, WindowId::Sprite},
                    {"Save", &EditorWindow::Command1_Click, WindowId::Save},
                    {"Load", &EditorWindow::Command2_Click, WindowId::Load},
                    {"export", &EditorWindow::exportmen_Click, WindowId::Export},
                    {"Author", &EditorWindow::authormen_Click, WindowId::Author},
                    {"prog", &EditorWindow::programmen_click, WindowId::Prog}};
    for (const auto &opening : openings) {
        if (name != QLatin1String(opening.name))
            continue;
        if (opening.open)
            (editor->*opening.open)();
        QWidget *window = windows->loaded(opening.id);
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    return nullptr;
}

void TestDialogLayout::textsShowWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pointSize");  // 0: the desktop's own font
    for (const char *window : {"Sprite", "Save", "Load", "export", "Author", "prog"}) {
        for (int points : {0, 9, 10, 11, 12, 14}) {
            QTest::addRow("%s, %s", window,
                          points ? qPrintable(QStringLiteral("%1 pt").arg(points)) : "desktop font")
                    << QString::fromLatin1(window) << points;
        }
    }
}

void TestDialogLayout::textsShowWhole()
{
    QFETCH(QString, window);
    QFETCH(int, pointSize);
    useFontSize(pointSize);
    // The Box and its copy hold their longest text: eight lines of ".db %".
    editor->fillmen_Click();
    editor->update_Click();
    QWidget *shown = openWindow(window);
    QVERIFY2(shown, qPrintable(window));

    int checked = 0;
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        // Qt's own parts, such as the menu bar's overflow button, carry no
        // caption of the windows' design.
        if (!control->isVisible() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QString why;
        bool whole = true;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            whole = buttonShowsWhole(button, &why);
        else if (auto *label = qobject_cast<QLabel *>(control))
            whole = labelShowsWhole(label, &why);
        else if (auto *combo = qobject_cast<ChoiceCombo *>(control))
            whole = comboShowsWhole(combo, &why);
        else if (auto *field = qobject_cast<TextField *>(control))
            whole = fieldShowsWhole(field, &why);
        else
            continue;
        ++checked;
        QVERIFY2(whole, qPrintable(QStringLiteral("%1: %2").arg(control->objectName(), why)));
    }
    QVERIFY2(checked > 0, "no caption or text found to check");
}

void TestDialogLayout::binaryBoxReadable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QPalette>("palette");
    QPalette light(Qt::black, QColor(0xfa, 0xfa, 0xfa), Qt::white, QColor(0xa0, 0xa0, 0xa0),
                   QColor(0xc0, 0xc0, 0xc0), Qt::black, Qt::white, Qt::white,
                   QColor(0xfa, 0xfa, 0xfa));
    light.setColor(QPalette::Disabled, QPalette::Text, QColor(0xd0, 0xd0, 0xd0));
    light.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf5, 0xf5, 0xf5));
    QPalette dark(QColor(0xee, 0xee, 0xee), QColor(0x35, 0x35, 0x35), QColor(0x50, 0x50, 0x50),
                  QColor(0x20, 0x20, 0x20), QColor(0x2a, 0x2a, 0x2a), QColor(0xee, 0xee, 0xee),
                  Qt::white, QColor(0x2a, 0x2a, 0x2a), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(0x30, 0x30, 0x30));
    const struct {
        const char *name;
        QPalette palette;
    } palettes[] = {{"default palette", QApplication::style()->standardPalette()},
                    {"light palette", light},
                    {"dark palette", dark}};
    for (const auto &palette : palettes) {
        QTest::addRow("Box, %s", palette.name) << "Sprite" << "Box" << palette.palette;
        QTest::addRow("BoxCopy, %s", palette.name) << "export" << "BoxCopy" << palette.palette;
    }
}

namespace {

qreal relativeLuminance(QRgb colour)
{
    qreal sum = 0;
    const qreal weights[] = {0.2126, 0.7152, 0.0722};
    const int channels[] = {qRed(colour), qGreen(colour), qBlue(colour)};
    for (int i = 0; i < 3; ++i) {
        const qreal c = channels[i] / 255.0;
        sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

qreal contrast(QRgb a, QRgb b)
{
    const qreal la = relativeLuminance(a), lb = relativeLuminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

}

void TestDialogLayout::binaryBoxReadable()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents();  // the palette reaches the open editor
    editor->fillmen_Click();
    editor->update_Click();
    QWidget *shown = openWindow(window);
    QVERIFY(shown);
    FIND_CONTROL(TextField, field, shown, box);
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->focusPolicy(), Qt::NoFocus);

    // As drawn: the background in the corner the text keeps clear of, and the
    // ink of the text, the pixel that differs most from it.
    const QImage drawn = field->grab().toImage();
    const qreal scale = drawn.devicePixelRatio();
    const QRect inside = field->contentsRect();
    const QRgb background =
            drawn.pixel((QPointF(inside.bottomRight() - QPoint(1, 1)) * scale).toPoint());
    QRgb ink = background;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QPoint at(x, y);
            if (inside.adjusted(1, 1, -1, -1).contains(at / scale)
                && contrast(drawn.pixel(at), background) > contrast(ink, background))
                ink = drawn.pixel(at);
        }
    }
    const qreal ratio = contrast(ink, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("text %1 on %2: %3:1")
                                              .arg(QColor(ink).name(), QColor(background).name())
                                              .arg(ratio, 0, 'f', 2)));
    // Still looking inactive: not drawn as an enabled field's text.
    const QColor enabledText = field->palette().color(QPalette::Active, QPalette::Text);
    QVERIFY2(QColor(ink) != enabledText,
             qPrintable(QStringLiteral("text drawn as an enabled field's, %1")
                                .arg(QColor(ink).name())));
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
