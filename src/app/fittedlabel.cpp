#include "fittedlabel.h"

#include "app/shrinkfont.h"

#include <QRegularExpression>

namespace {

// The widest word of the text: word wrapping never breaks a word, so a word
// wider than the box would be cut off at its edge.
int widestWord(const QString &text, const QFont &font)
{
    // Breaks are at blanks and at the zero-width spaces a text may carry.
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &word : text.split(breaks, Qt::SkipEmptyParts))
        widest = qMax(widest, metrics.horizontalAdvance(word));
    return widest;
}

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
    const QFont desktop = parentWidget() ? parentWidget()->font() : QFont();
    setFont(shrinkToFit(desktop, [this](const QFont &font) {
        setFont(font);
        return heightForWidth(width()) <= height()
               && widestWord(text(), font) <= contentsRect().width();
    }));
}
