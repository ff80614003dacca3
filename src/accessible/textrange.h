#pragma once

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
