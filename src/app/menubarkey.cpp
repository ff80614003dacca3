#include "menubarkey.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// The menu bar of the active window, when it has one with a menu to open
// and takes the keyboard (no modal window blocks it).
QMenuBar *activeMenuBar()
{
    auto *window = qobject_cast<QMainWindow *>(QApplication::activeWindow());
    if (!window || !window->isEnabled() || QApplication::activePopupWidget()
        || QApplication::activeModalWidget())
        return nullptr;
    QMenuBar *bar = window->menuBar();
    return bar && bar->isVisible() && bar->isEnabled() ? bar : nullptr;
}

}

bool MenuBarKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return false;
    QMenuBar *bar = activeMenuBar();
    if (!bar)
        return false;
    for (QAction *action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && action->menu()) {
            bar->setActiveAction(action);
            return true;
        }
    }
    return false;
}
