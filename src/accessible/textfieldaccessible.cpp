#include "textfieldaccessible.h"

#include "app/textfield.h"

TextFieldAccessible::TextFieldAccessible(QWidget *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

const TextField *TextFieldAccessible::field() const
{
    return static_cast<const TextField *>(widget());
}

void *TextFieldAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State TextFieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    return state;
}

QString TextFieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

QString TextFieldAccessible::programText() const
{
    return field()->shownText();
}

QRect TextFieldAccessible::characterRect(int offset) const
{
    const QRect place = field()->characterRect(offset);
    if (place.isEmpty())
        return place;
    return place.translated(widget()->mapToGlobal(QPoint(0, 0)));
}

int TextFieldAccessible::offsetAtPoint(const QPoint &point) const
{
    return field()->offsetAt(widget()->mapFromGlobal(point));
}
