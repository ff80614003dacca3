#include "wrapbutton.h"

#include "app/shrinkfont.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

WrapButton::WrapButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    // Fitted once the button has its size (its first resize event).
    fitted = font();
}

QRect WrapButton::captionArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this)
            .adjusted(2, 0, -2, 0);
}

void WrapButton::fitCaption()
{
    fitted = fitFont(font(), text(), captionArea().size(), captionFlags);
}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    painter.setFont(fitted);
    painter.drawItemText(captionArea(), captionFlags, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}

void WrapButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitCaption();
}

void WrapButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitCaption();
}
