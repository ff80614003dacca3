#include "textfield.h"

#include "app/shrinkfont.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>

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
    content = text;
    fitText();
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, content);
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

void TextField::fitText()
{
    const QRect area = textArea();
    const QString shown = shownText();
    fitted = shrinkToFit(font(), [&](const QFont &font) {
        const QRect needed = QFontMetrics(font).boundingRect(area, Qt::AlignLeft | Qt::AlignTop,
                                                             shown);
        return needed.width() <= area.width() && needed.height() <= area.height();
    });
}

void TextField::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(fitted);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.drawText(textArea(), textFlags, shownText());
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
