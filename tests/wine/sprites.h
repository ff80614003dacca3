#pragma once

#include "editorscreen.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QStringList>

// A sprite as the Wine roads write it, eight rows of eight digits from the
// top left: the file a save writes of it, and the cells that draw it.
inline QByteArray spriteFileOf(const QStringList &rows)
{
    QByteArray bytes;
    for (const QString &row : rows)
        bytes += ".db %" + row.toLatin1() + "\r\n";
    return bytes;
}

inline QList<int> setCells(const QStringList &rows)
{
    QByteArrayList digits;
    for (const QString &row : rows)
        digits << row.toLatin1();
    return EditorScreen::cellsOfRows(digits);
}
