#include "fittedlabel.h"

#include "app/shrinkfont.h"

FittedLabel::FittedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void FittedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void FittedLabel::fitText()
{
    const QFont desktop = parentWidget() ? parentWidget()->font() : QFont();
    setFont(shrinkToFit(desktop, [this](const QFont &font) {
        setFont(font);
        return heightForWidth(width()) <= height();
    }));
}
