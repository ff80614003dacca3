#include "readerinterfaces.h"

#include "comboboxaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

QAccessibleInterface *createReaderInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(widget);
    // Reached for a window whose own classes no factory serves. A window of a
    // class of its own only: one being destroyed has gone back to a bare
    // QWidget, and gets no interface that would outlive it.
    if (className == QLatin1String("QWidget") && widget->isWindow()
        && widget->metaObject() != &QWidget::staticMetaObject
        && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    return nullptr;
}
