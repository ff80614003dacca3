#include "textfield.h"

#include "app/legibletext.h"
#include "app/shrinkfont.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
}

TextField::TextField(const QString &text, QWidget *parent) : QFrame(parent), content(text)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // Fitted once the field has its size (its first resize event), so no
    // font is loaded for a size the field never has.
    fitted = font();
}

void TextField::setText(const QString &text)
{
    if (text == content)
        return;
    // A screen reader hears the new text, which replaces the whole old one;
    // without one, the old text is not worth converting.
    const QString oldShown = QAccessible::isActive() ? shownText() : QString();
    content = text;
    fitText();
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, oldShown, shownText());
        QAccessible::updateAccessibility(&event);
    }
}

QRect TextField::textArea() const
{
    return contentsRect().adjusted(2, 1, -2, -1);
}

QString TextField::shownText() const
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r"));
    QString shown = content;
    return shown.replace(lineEnds, QStringLiteral("\n"));
}

namespace {

// The lines of text as drawText() breaks them in a box width wide: at each
// line end, and at word boundaries where a line is too long.
void layOut(QTextLayout &layout, const QString &text, qreal width)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(lines);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

}

QRect TextField::characterRect(int offset) const
{
    const QString shown = shownText();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QRect area = textArea();
    QTextLayout layout(QString(), fitted);
    layOut(layout, shown, area.width());
    const QTextLine line = layout.lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    const qreal left = line.cursorToX(offset);
    // A line end or the last character of a line has no next position on
    // its line: it reaches the line's end.
    const qreal right = offset + 1 < line.textStart() + line.textLength()
            ? line.cursorToX(offset + 1)
            : qMax(left, line.naturalTextWidth());
    const QRectF box(left, line.y(), qMax<qreal>(right - left, 1), line.height());
    return box.toAlignedRect().translated(area.topLeft());
}

int TextField::offsetAt(const QPoint &point) const
{
    const QRect area = textArea();
    if (!area.contains(point))
        return -1;
    QTextLayout layout(QString(), fitted);
    layOut(layout, shownText(), area.width());
    const QPointF inside = point - area.topLeft();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (inside.y() < line.y() || inside.y() >= line.y() + line.height())
            continue;
        if (inside.x() >= line.naturalTextWidth())
            return -1;
        return line.xToCursor(inside.x(), QTextLine::CursorOnCharacter);
    }
    return -1;
}

void TextField::fitText()
{
    fitted = fitFont(font(), shownText(), textArea().size(), textFlags);
}

void TextField::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The Windows styles fill a panel's inside with the system's own white,
    // whatever the palette; the text's colour is chosen against the palette's
    // background, so that is what lies under the text here.
    painter.fillRect(contentsRect(), palette().brush(backgroundRole()));
    painter.setFont(fitted);
    painter.setPen(textColour());
    painter.drawText(textArea(), textFlags, shownText());
}

QColor TextField::textColour() const
{
    return isEnabled() ? palette().color(QPalette::Active, QPalette::Text)
                       : legibleDisabledText(palette(), backgroundRole());
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitText();
}

void TextField::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}
