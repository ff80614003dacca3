#pragma once

#include <QObject>

// The key that every platform gives a window's menu bar, and no window of
// its own: F10 opens the first menu of the active window's menu bar, as it
// does on Linux desktops and on Windows (where Alt alone also moves to the
// menu bar, which Qt's Windows style does already). A keyboard's and a
// screen reader's user then walks the menus with the arrow keys. It changes
// no window's shortcuts: F10 is no shortcut of any window's.
class MenuBarKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
