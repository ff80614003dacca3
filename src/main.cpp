#include "app/qtplatform.h"
#include "windowregistry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Vandrel"));
    // Lets the desktop match the running window to its entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.vandrel.Vandrel"));
    // The program ends by Quit or by closing the editor window, not when the
    // last visible window goes (the editor hides behind the file dialogs).
    QApplication::setQuitOnLastWindowClosed(false);

    QtPlatform platform;
    WindowRegistry windows(platform);
    windows.show(WindowId::Sprite);
    return QApplication::exec();
}
