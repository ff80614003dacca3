#include "binarybox.h"

namespace {
const QString linePrefix = QStringLiteral(".db %");
const QString lineBreak = QStringLiteral("\r\n");
}

QString designTimeText()
{
    return placeholderText() + lineBreak;
}

QString placeholderText()
{
    return QStringLiteral("    Binary Box");
}

QString binaryBoxText(const Cells &cells)
{
    QString text;
    text.reserve(gridSide * (linePrefix.size() + gridSide) + (gridSide - 1) * lineBreak.size());
    for (int row = 1; row <= gridSide; ++row) {
        if (row > 1)
            text += lineBreak;
        text += linePrefix;
        for (int column = 1; column <= gridSide; ++column)
            text += cells[cellNumber(row, column) - 1] ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}
