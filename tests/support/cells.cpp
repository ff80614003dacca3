#include "cells.h"

Cells cellsFrom(const CellList &set)
{
    Cells cells{};
    for (int k : set)
        cells[k - 1] = true;
    return cells;
}

CellList allCells()
{
    CellList all;
    for (int k = 1; k <= cellCount; ++k)
        all << k;
    return all;
}

Cells fullGrid()
{
    Cells cells;
    cells.fill(true);
    return cells;
}

namespace QTest {

template <> char *toString(const Cells &cells)
{
    QStringList set;
    for (int k = 1; k <= cellCount; ++k) {
        if (cells[k - 1])
            set << QString::number(k);
    }
    const QString text = set.isEmpty() ? QStringLiteral("no cell set")
                                       : QStringLiteral("cells %1 set").arg(set.join(QStringLiteral(", ")));
    return qstrdup(text.toUtf8().constData());
}

}
