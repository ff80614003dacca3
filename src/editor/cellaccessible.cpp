#include "cellaccessible.h"

#include "cellimage.h"
#include "model/binarybox.h"

CellAccessible::CellAccessible(QWidget *image) : QAccessibleWidget(image, QAccessible::Button) {}

QAccessibleInterface *CellAccessible::create(const QString &, QObject *object)
{
    if (auto *image = dynamic_cast<CellImage *>(object))
        return new CellAccessible(image);
    return nullptr;
}

QString CellAccessible::text(QAccessible::Text t) const
{
    const auto *image = static_cast<const CellImage *>(widget());
    switch (t) {
    case QAccessible::Name:
        return QStringLiteral("Row %1, column %2, %3")
                .arg(cellRow(image->cell()))
                .arg(cellColumn(image->cell()))
                .arg(image->showsSet() ? QLatin1String("set") : QLatin1String("clear"));
    case QAccessible::Description:
        return image->showsSet() ? QStringLiteral("Click to clear this cell")
                                 : QStringLiteral("Click to set this cell");
    default:
        return QAccessibleWidget::text(t);
    }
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
