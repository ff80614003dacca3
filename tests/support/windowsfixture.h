#pragma once

#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "fakeplatform.h"

#include <QTemporaryDir>

#include <memory>

// The program's windows over a fake desktop, for a test class to inherit:
// openWindows() in init() gives each test a fresh registry with the editor
// shown and a home folder of its own; closeWindows() in cleanup() ends both.
class WindowsFixture
{
protected:
    // False when the home folder could not be made or the editor not shown.
    bool openWindows();
    void closeWindows();
    QString home() const;

    FakePlatform platform;
    std::unique_ptr<WindowRegistry> windows;
    EditorWindow *editor = nullptr;

private:
    std::unique_ptr<QTemporaryDir> homeDir;
};
