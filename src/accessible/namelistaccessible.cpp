#include "namelistaccessible.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QWindow>

namespace {

// One row of a list as a reader meets it.
class EntryAccessible : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface
{
public:
    using EntryAction = NameListAccessible::EntryAction;

    EntryAccessible(QAbstractItemView *list, int row, const EntryAction &press,
                    const EntryAction &click)
        : list(list), row(row), press(press), click(click)
    {
    }

    bool isValid() const override
    {
        return !list.isNull() && row < list->model()->rowCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return list->window()->windowHandle(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(list.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        return index().data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect place = list->visualRect(index());
        return QRect(list->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = list->hasFocus() && list->currentIndex() == index();
        // An entry scrolled out of the list's view is offscreen, not
        // invisible: a reader still reaches it (UI Automation's navigation
        // skips invisible children, and Windows' readers with it).
        state.invisible = !list->isVisible();
        state.offscreen = !list->viewport()->rect().intersects(list->visualRect(index()));
        state.disabled = !list->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        return isValid() && list->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    QStringList actionNames() const override
    {
        if (!takesActions())
            return {};
        return {pressAction(), toggleAction()};
    }
    void doAction(const QString &name) override
    {
        if (!takesActions())
            return;
        if (name == pressAction())
            press(index());
        else if (name == toggleAction())
            click(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QModelIndex index() const { return list->model()->index(row, 0); }
    // As the mouse does: on a disabled or hidden list, nothing.
    bool takesActions() const { return isValid() && list->isEnabled() && list->isVisible(); }

    QPointer<QAbstractItemView> list;
    const int row;
    const EntryAction press;
    const EntryAction click;
};

}

NameListAccessible::NameListAccessible(QAbstractItemView *list, EntryAction press,
                                       EntryAction click, QWidget *namedAfter)
    : QAccessibleWidget(list, QAccessible::List),
      press(std::move(press)),
      click(std::move(click)),
      namedAfter(namedAfter)
{
}

QString NameListAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && own.isEmpty() && namedAfter)
        return namedAfter->accessibleName();
    return own;
}

NameListAccessible::~NameListAccessible()
{
    for (QAccessible::Id id : std::as_const(entryIds)) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

QAbstractItemView *NameListAccessible::list() const
{
    return static_cast<QAbstractItemView *>(widget());
}

int NameListAccessible::childCount() const
{
    return list()->model()->rowCount();
}

QAccessibleInterface *NameListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (index >= entryIds.size())
        entryIds.resize(index + 1, 0);
    QAccessible::Id &id = entryIds[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new EntryAccessible(list(), index, press, click));
    return QAccessible::accessibleInterface(id);
}

int NameListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int index = 0; index < entryIds.size() && index < childCount(); ++index) {
        if (entryIds[index] != 0 && QAccessible::accessibleInterface(entryIds[index]) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *NameListAccessible::childAt(int x, int y) const
{
    const QModelIndex under = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return under.isValid() ? child(under.row()) : nullptr;
}

void *NameListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (type == QAccessible::SelectionInterface)
        return static_cast<QAccessibleSelectionInterface *>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *NameListAccessible::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

QList<int> NameListAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : list()->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

bool NameListAccessible::isRowSelected(int row) const
{
    return list()->selectionModel()->isSelected(list()->model()->index(row, 0));
}

bool NameListAccessible::selectRow(int row)
{
    const QModelIndex index = list()->model()->index(row, 0);
    if (!index.isValid() || !list()->isEnabled())
        return false;
    list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

int NameListAccessible::selectedItemCount() const
{
    return int(selectedRows().size());
}

QList<QAccessibleInterface *> NameListAccessible::selectedItems() const
{
    QList<QAccessibleInterface *> items;
    for (int row : selectedRows())
        items << child(row);
    return items;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
bool NameListAccessible::select(QAccessibleInterface *childItem)
{
    const int row = indexOfChild(childItem);
    return row >= 0 && selectRow(row);
}
#endif
