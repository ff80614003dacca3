#pragma once

#include "model/binarybox.h"

#include <QList>
#include <QtTest>

// Grids for tests, given as the numbers (1 to 64) of the cells that are set.
using CellList = QList<int>;

// The grid with exactly the cells of set set.
Cells cellsFrom(const CellList &set);

// Every cell number, 1 to 64.
CellList allCells();

// The grid with every cell set.
Cells fullGrid();

// A failed comparison of two grids shows the cells each has set.
namespace QTest {
template <> char *toString(const Cells &cells);
}
