#include "cellaccessible.h"

#include "cellimage.h"

CellAccessible::CellAccessible(QWidget *image) : QAccessibleWidget(image, QAccessible::Button) {}

QAccessibleInterface *CellAccessible::create(const QString &, QObject *object)
{
    if (auto *image = dynamic_cast<CellImage *>(object))
        return new CellAccessible(image);
    return nullptr;
}

bool CellAccessible::showing() const
{
    // The images are opaque, so Qt leaves no visible region to one that a
    // sibling in front covers whole.
    return widget()->isVisible() && !widget()->visibleRegion().isEmpty();
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = !showing();
    return state;
}

QStringList CellAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (showing() && widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void CellAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (showing() && widget()->isEnabled())
        emit static_cast<CellImage *>(widget())->clicked();
}
