#include "windowsfixture.h"

#include <QTest>

bool WindowsFixture::openWindows()
{
    homeDir = std::make_unique<QTemporaryDir>();
    if (!homeDir->isValid())
        return false;
    qputenv("HOME", homeDir->path().toLocal8Bit());

    platform = FakePlatform();
    windows = std::make_unique<WindowRegistry>(platform);
    windows->show(WindowId::Sprite);
    editor = windows->editor();
    return QTest::qWaitForWindowExposed(editor);
}

void WindowsFixture::closeWindows()
{
    windows.reset();
    editor = nullptr;
    homeDir.reset();
}

QString WindowsFixture::home() const
{
    return homeDir->path();
}
