#include "accessiblefactory.h"

#include "comboboxaccessible.h"
#include "gridaccessible.h"
#include "lineeditaccessible.h"
#include "namelistaccessible.h"
#include "textfieldaccessible.h"

#include "app/textfield.h"
#include "editor/linecontrol.h"
#include "editor/spritegrid.h"
#include "files/filelist.h"
#include "files/folderlist.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The combo box whose popup list widget is, if it is one.
QComboBox *comboOfView(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *combo = qobject_cast<QComboBox *>(up))
            return combo->view() == widget ? combo : nullptr;
    }
    return nullptr;
}

// Chooses an entry of a combo box's popup list as its keys do: the entry made
// current, then Return, which closes the list and tells the combo box that the
// user chose it.
void chooseInPopup(QComboBox *combo, const QModelIndex &entry)
{
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(entry);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
}

// A decoration: one of the design's lines, a message box's icon (its title
// and text say all it shows). It says it is invisible, and readers pass over
// it: on Windows, Qt leaves it out of the tree a reader walks.
class DecorationAccessible : public QAccessibleWidget
{
public:
    DecorationAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

}

QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *grid = qobject_cast<SpriteGrid *>(widget))
        return new GridAccessible(grid);
    if (auto *folders = qobject_cast<FolderList *>(widget)) {
        return new NameListAccessible(
                folders, [folders](const QModelIndex &entry) { folders->openEntry(entry); },
                [folders](const QModelIndex &entry) { folders->setCurrentIndex(entry); });
    }
    if (auto *files = qobject_cast<FileList *>(widget)) {
        const auto click = [files](const QModelIndex &entry) { files->clickEntry(entry); };
        return new NameListAccessible(files, click, click);
    }
    if (dynamic_cast<LineControl *>(widget))
        return new DecorationAccessible(widget, QAccessible::Separator);
    if (className == QLatin1String("QLabel")
        && widget->objectName() == QLatin1String("qt_msgboxex_icon_label"))
        return new DecorationAccessible(widget, QAccessible::Graphic);
    if (auto *field = qobject_cast<TextField *>(widget))
        return new TextFieldAccessible(field);
    if (className == QLatin1String("QComboBox"))
        return new ComboBoxAccessible(widget);
#ifdef Q_OS_LINUX
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(widget);
#endif
    if (QComboBox *combo = comboOfView(widget)) {
        const auto choose = [combo](const QModelIndex &entry) { chooseInPopup(combo, entry); };
        return new NameListAccessible(combo->view(), choose, choose, combo);
    }
    // Reached for a window whose own classes no factory serves. A window of a
    // class of its own only: one being destroyed has gone back to a bare
    // QWidget, and gets no interface that would outlive it.
    if (className == QLatin1String("QWidget") && widget->isWindow()
        && widget->metaObject() != &QWidget::staticMetaObject
        && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
