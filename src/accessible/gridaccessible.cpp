#include "gridaccessible.h"

#include "editor/spritegrid.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// One cell of the grid as a reader meets it.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    CellAccessible(SpriteGrid *grid, int k) : grid(grid), k(k) {}

    bool isValid() const override { return !grid.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return grid->window()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(grid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return SpriteGrid::cellName(k);
        case QAccessible::Description:
            return grid->cell(k) ? SpriteGrid::tr("Set; toggle to clear this cell")
                                 : SpriteGrid::tr("Clear; toggle to set this cell");
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const QRect place = SpriteGrid::cellRect(k);
        return QRect(grid->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.checkable = true;
        state.checked = grid->cell(k);
        state.invisible = !grid->isVisible();
        state.disabled = !grid->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cellColumn(k) - 1; }
    int rowIndex() const override { return cellRow(k) - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override
    {
        if (!grid->isEnabled() || !grid->isVisible())
            return {};
        return {toggleAction(), pressAction()};
    }
    void doAction(const QString &name) override
    {
        // Both act as a click does: on a disabled or hidden editor, nothing.
        if ((name == toggleAction() || name == pressAction()) && grid->isEnabled()
            && grid->isVisible())
            grid->clickCell(k);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<SpriteGrid> grid;
    const int k;
};

}

GridAccessible::GridAccessible(SpriteGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible()
{
    for (QAccessible::Id id : cellIds) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

void *GridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int GridAccessible::childCount() const
{
    return cellCount;
}

QAccessibleInterface *GridAccessible::child(int index) const
{
    if (index < 0 || index >= cellCount)
        return nullptr;
    QAccessible::Id &id = cellIds[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
                new CellAccessible(static_cast<SpriteGrid *>(widget()), index + 1));
    return QAccessible::accessibleInterface(id);
}

int GridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int index = 0; index < cellCount; ++index) {
        if (cellIds[index] != 0 && QAccessible::accessibleInterface(cellIds[index]) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *GridAccessible::childAt(int x, int y) const
{
    const int k = SpriteGrid::cellAt(widget()->mapFromGlobal(QPoint(x, y)));
    return k == 0 ? nullptr : child(k - 1);
}

QAccessibleInterface *GridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= gridSide || column < 0 || column >= gridSide)
        return nullptr;
    return child(cellNumber(row + 1, column + 1) - 1);
}

QString GridAccessible::columnDescription(int column) const
{
    return SpriteGrid::tr("Column %1").arg(column + 1);
}

QString GridAccessible::rowDescription(int row) const
{
    return SpriteGrid::tr("Row %1").arg(row + 1);
}
