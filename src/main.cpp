#include "app/menubarkey.h"
#include "app/qtplatform.h"
#include "app/systemsetup.h"
#include "windowregistry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    prepareSystem();
    QApplication app(argc, argv);
    // The name, not the display name: Qt appends a display name to every
    // window title it hands the window manager, and each window's caption
    // must stand alone. Boxes that pass no title of their own show this name.
    QApplication::setApplicationName(QStringLiteral("Vandrel"));
    // Lets the desktop match the running window to its entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.vandrel.Vandrel"));
    // The program ends by Quit or by closing the editor window, not when the
    // last visible window goes (the editor hides behind the file dialogs).
    QApplication::setQuitOnLastWindowClosed(false);

    // F10 opens the active window's menu bar, in every window.
    MenuBarKey menuBarKey;
    app.installEventFilter(&menuBarKey);

    QtPlatform platform;
    WindowRegistry windows(platform);
    windows.show(WindowId::Sprite);
    return QApplication::exec();
}
