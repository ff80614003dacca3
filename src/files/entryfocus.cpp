#include "entryfocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>

void tellFocusedEntry(QAbstractItemView *list)
{
    QMetaObject::invokeMethod(
            list,
            [list = QPointer<QAbstractItemView>(list)] {
                if (!list || !list->hasFocus() || !QAccessible::isActive())
                    return;
                const QModelIndex current = list->currentIndex();
                if (!current.isValid())
                    return;
                // A list's entries are its accessible children by row.
                QAccessibleEvent event(list.data(), QAccessible::Focus);
                event.setChild(current.row());
                QAccessible::updateAccessibility(&event);
            },
            Qt::QueuedConnection);
}
