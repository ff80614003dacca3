#pragma once

#include "model/binarybox.h"

#include <QAccessibleWidget>

#include <array>

class SpriteGrid;

// What a screen reader sees of the sprite grid: a table of 8 rows and 8
// columns whose 64 cells are check boxes, named for their row and column and
// checked while the cell is set. Toggling one through the reader clicks the
// cell, so the editor's own click handlers run. The cells are made when a
// reader first asks for them.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(SpriteGrid *grid);
    ~GridAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return gridSide; }
    int rowCount() const override { return gridSide; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // Ids of the cells' interfaces in Qt's registry; 0 until made.
    mutable std::array<QAccessible::Id, cellCount> cellIds{};
};
