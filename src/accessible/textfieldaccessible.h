#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class TextField;

// What a screen reader sees of a read-only text field (Box, BoxCopy): a
// multi-line text that only the program writes. The field takes no focus and
// no typing, but a reader reads its whole text through the text interface,
// by character, word or line, and hears each new text as it is written.
class TextFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextFieldAccessible(QWidget *field);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    // The value is the field's exact text, line ends as stored.
    QString text(QAccessible::Text t) const override;

    // The text interface reads the text as shown (TextField::shownText()).
    // Nothing in it can be selected, and it has no cursor to move.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    const TextField *field() const;
};
