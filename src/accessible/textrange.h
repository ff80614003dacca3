#pragma once

#include <QAccessibleTextInterface>
#include <QString>

// What the text interfaces of the readers' fields share: the part of a text
// between two offsets that a reader asks for, an end of -1 or past the text
// meaning its end; and the one run of attributes that a plain text is.
inline QString textBetween(const QString &text, int startOffset, int endOffset)
{
    if (endOffset < 0 || endOffset > text.size())
        endOffset = int(text.size());
    if (startOffset < 0 || startOffset > endOffset)
        return QString();
    return text.mid(startOffset, endOffset - startOffset);
}

// The run of attributes at offset of a plain text of count characters: the
// whole text, start to end.
inline QString plainRun(int count, int *startOffset, int *endOffset)
{
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

// The text interface of a text that only the program writes (the Binary
// Box's field, a combo box's choice): read whole or in parts, one run of
// plain text; nothing in it can be selected, and it has no cursor to move.
// The interface that serves it gives the text, and where it is drawn.
class ProgramTextInterface : public QAccessibleTextInterface
{
public:
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return textBetween(programText(), startOffset, endOffset);
    }
    int characterCount() const override { return int(programText().size()); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        return plainRun(characterCount(), startOffset, endOffset);
    }

protected:
    // The text as it is read.
    virtual QString programText() const = 0;
};
