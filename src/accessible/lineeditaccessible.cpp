/*
 * Answers a reader's text and editing requests by passing them on to the line edit, so no copy of
 * the text is kept here. A reader gets at these functions through interface_cast(). Ranges run
 * from a start offset up to, but not including, an end offset. Edits work through the widget's own
 * cursor and selection, so they move what the user sees, and deleteText(), insertText() and
 * replaceText() leave a read-only field alone.
 */
#include "lineeditaccessible.h"

#include "textrange.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

LineEditAccessible::LineEditAccessible(QWidget *lineEdit)
    : QAccessibleWidget(lineEdit, QAccessible::EditableText)
{
}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

void *LineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Each cast names the exact interface, because the two bases lie at different addresses and
    // the caller receives a bare void pointer.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !lineEdit()->isReadOnly();
    state.readOnly = lineEdit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return lineEdit()->text();
    return QAccessibleWidget::text(t);
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    // QLineEdit::setText() changes even a read-only field, so that case has to be turned away
    // before the call below.
    if (t != QAccessible::Value || lineEdit()->isReadOnly()) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    lineEdit()->setText(text);
}

void LineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0. For any other number, or with nothing
    // selected, both offsets stay 0. With "name" selected in "filename" the answer is 4 and 8.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + int(lineEdit()->selectedText().size());
}

int LineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    // The field holds a single selection, so adding one replaces the one before.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length, not an end: offsets 2 to 5 become start 2, length 3.
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    lineEdit()->setCursorPosition(position);
}

QString LineEditAccessible::text(int startOffset, int endOffset) const
{
    return textBetween(lineEdit()->text(), startOffset, endOffset);
}

int LineEditAccessible::characterCount() const
{
    return int(lineEdit()->text().size());
}

QRect LineEditAccessible::characterRect(int offset) const
{
    const QString shown = lineEdit()->text();
    // The offset just past the last character is refused too, since no character stands there to
    // measure.
    if (offset < 0 || offset >= shown.size())
        return QRect();
    QStyleOptionFrame option;
    option.initFrom(lineEdit());
    const QRect contents = lineEdit()->style()->subElementRect(QStyle::SE_LineEditContents,
                                                               &option, lineEdit());
    const QFontMetrics metrics = lineEdit()->fontMetrics();
    // The text scrolls when it is wider than the field: the first character
    // shown is where the field's left edge points.
    const int first = lineEdit()->cursorPositionAt(QPoint(contents.left() + 1, contents.center().y()));
    // The width of the text before the offset, less the width scrolled out on the left. If each
    // character were 10 pixels wide, with first at 3 and offset at 5, the character would start 50
    // - 30 = 20 pixels into the contents. A character scrolled out on the left lands left of the
    // contents.
    const int left = contents.left() + metrics.horizontalAdvance(shown.left(offset))
            - metrics.horizontalAdvance(shown.left(first));
    const QRect place(left, contents.top(), metrics.horizontalAdvance(shown.at(offset)),
                      contents.height());
    // Up to here the rectangle is in the field's own coordinates; a reader needs it on the screen.
    return place.translated(lineEdit()->mapToGlobal(QPoint(0, 0)));
}

int LineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = lineEdit()->mapFromGlobal(point);
    // cursorPositionAt() gives the nearest position even for a point outside, so the bounds are
    // checked first.
    if (!lineEdit()->rect().contains(local))
        return -1;
    return lineEdit()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moving the cursor scrolls the field. The start comes last, so it is in view even when the
    // range is wider than the field, and the cursor stays there.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text, the whole field.
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        // The offset just after the last character still belongs to the run; beyond it, or below
        // 0, there is no run, and both ends are -1.
        return QString();
    }
    return plainRun(characterCount(), startOffset, endOffset);
}

void LineEditAccessible::deleteText(int startOffset, int endOffset)
{
    if (lineEdit()->isReadOnly())
        return;
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
    lineEdit()->del();
}

void LineEditAccessible::insertText(int offset, const QString &text)
{
    if (lineEdit()->isReadOnly())
        return;
    // Moving the cursor also drops any selection, which insert() would otherwise replace with the
    // new text.
    lineEdit()->setCursorPosition(offset);
    lineEdit()->insert(text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (lineEdit()->isReadOnly())
        return;
    // insert() puts the text in place of the selection, so the old range needs no deletion of its
    // own.
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
    lineEdit()->insert(text);
}
