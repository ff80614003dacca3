#include "folderlistaccessible.h"

#include "files/folderlist.h"

#include <QPointer>
#include <QWindow>

namespace {

// One row of the folder list as a reader meets it.
class FolderEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    FolderEntryAccessible(FolderList *list, int row) : list(list), row(row) {}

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
        state.selected = list->selectionModel()->isSelected(index());
        state.focused = list->hasFocus() && list->currentIndex() == index();
        state.invisible = !list->isVisible()
                || !list->viewport()->rect().intersects(list->visualRect(index()));
        state.disabled = !list->isEnabled();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !list->isEnabled() || !list->isVisible())
            return {};
        return {pressAction()};
    }
    void doAction(const QString &name) override
    {
        // As a double-click does: on a disabled or hidden list, nothing.
        if (name == pressAction() && isValid() && list->isEnabled() && list->isVisible())
            list->openEntry(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QModelIndex index() const { return list->model()->index(row, 0); }

    QPointer<FolderList> list;
    const int row;
};

}

FolderListAccessible::FolderListAccessible(FolderList *list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

FolderListAccessible::~FolderListAccessible()
{
    for (QAccessible::Id id : std::as_const(entryIds)) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

FolderList *FolderListAccessible::list() const
{
    return static_cast<FolderList *>(widget());
}

int FolderListAccessible::childCount() const
{
    return list()->model()->rowCount();
}

QAccessibleInterface *FolderListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (index >= entryIds.size())
        entryIds.resize(index + 1, 0);
    QAccessible::Id &id = entryIds[index];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new FolderEntryAccessible(list(), index));
    return QAccessible::accessibleInterface(id);
}

int FolderListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int index = 0; index < entryIds.size() && index < childCount(); ++index) {
        if (entryIds[index] != 0 && QAccessible::accessibleInterface(entryIds[index]) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *FolderListAccessible::childAt(int x, int y) const
{
    const QModelIndex under = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return under.isValid() ? child(under.row()) : nullptr;
}
