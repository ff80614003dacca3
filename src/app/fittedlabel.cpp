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

QRect FittedLabel::uncoveredArea() const
{
    // A control placed over the label's box hides what lies under it, so the
    // text must keep to the part left of the first one.
    QRect area = contentsRect();
    if (!parentWidget())
        return area;
    for (const QObject *child : parentWidget()->children()) {
        const auto *sibling = qobject_cast<const QWidget *>(child);
        if (!sibling || sibling == this || sibling->isHidden()
            || qobject_cast<const QLabel *>(sibling) || !sibling->geometry().intersects(geometry())
            || sibling->x() <= x())
            continue;
        area.setRight(qMin(area.right(), sibling->x() - x() - 1));
    }
    return area;
}

void FittedLabel::fitText()
{
    const QFont desktop = parentWidget() ? parentWidget()->font() : QFont();
    setFont(fitFont(desktop, text(), uncoveredArea().size(),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
}
