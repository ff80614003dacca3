#include "spritefile.h"

#include <QList>

namespace {

constexpr int linesRead = gridSide;
constexpr int firstDigit = 5;  // 0-based offset of the first digit in a line

// Splits off up to maxLines lines; a last line without a line end still counts.
QList<QByteArray> splitLines(const QByteArray &bytes, int maxLines)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size && lines.size() < maxLines) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            start = end + 2;
        else
            start = end + 1;
    }
    return lines;
}

}

QByteArray spriteFileBytes(const QString &boxText)
{
    return boxText.toLatin1() + "\r\n";
}

std::optional<LoadedSprite> readSpriteFile(const QByteArray &bytes)
{
    if (bytes.size() != spriteFileSize)
        return std::nullopt;
    const QList<QByteArray> lines = splitLines(bytes, linesRead);
    if (lines.size() < linesRead)
        return std::nullopt;

    LoadedSprite sprite;
    for (int row = 1; row <= gridSide; ++row) {
        const QByteArray &line = lines[row - 1];
        if (row > 1)
            sprite.boxText += QStringLiteral("\r\n");
        sprite.boxText += QString::fromLatin1(line);
        for (int column = 1; column <= gridSide; ++column) {
            const qsizetype at = firstDigit + column - 1;
            sprite.cells[cellNumber(row, column) - 1] = at < line.size() && line[at] == '1';
        }
    }
    return sprite;
}
