#include "textfieldaccessible.h"

#include "textrange.h"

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

void TextFieldAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int TextFieldAccessible::selectionCount() const
{
    return 0;
}

void TextFieldAccessible::addSelection(int, int) {}

void TextFieldAccessible::removeSelection(int) {}

void TextFieldAccessible::setSelection(int, int, int) {}

int TextFieldAccessible::cursorPosition() const
{
    return 0;
}

void TextFieldAccessible::setCursorPosition(int) {}

QString TextFieldAccessible::text(int startOffset, int endOffset) const
{
    return textBetween(field()->shownText(), startOffset, endOffset);
}

int TextFieldAccessible::characterCount() const
{
    return int(field()->shownText().size());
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

void TextFieldAccessible::scrollToSubstring(int, int) {}

QString TextFieldAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    return plainRun(characterCount(), startOffset, endOffset);
}
