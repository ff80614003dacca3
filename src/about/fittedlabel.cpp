#include "fittedlabel.h"

namespace {
constexpr qreal smallestPointSize = 6.0;
}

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
    QFont font = parentWidget() ? parentWidget()->font() : QFont();
    setFont(font);
    if (font.pointSizeF() <= 0)
        return;  // a pixel-sized font: leave it as the desktop set it
    while (heightForWidth(width()) > height() && font.pointSizeF() > smallestPointSize) {
        font.setPointSizeF(qMax(smallestPointSize, font.pointSizeF() - 0.5));
        setFont(font);
    }
}
