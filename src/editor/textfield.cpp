#include "textfield.h"

#include <QAccessible>
#include <QPainter>
#include <QRegularExpression>

TextField::TextField(const QString &text, QWidget *parent) : QFrame(parent), content(text)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TextField::setText(const QString &text)
{
    if (text == content)
        return;
    content = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, content);
        QAccessible::updateAccessibility(&event);
    }
}

void TextField::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r"));
    QString shown = content;
    shown.replace(lineEnds, QStringLiteral("\n"));
    painter.drawText(contentsRect().adjusted(2, 1, -2, -1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
}
