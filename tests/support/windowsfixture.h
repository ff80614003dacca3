#pragma once

#include "windowregistry.h"
#include "editor/editorwindow.h"
#include "fakeplatform.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// What a table row does to the windows before its test goes on: the one way
// a row is given an action, as a column of lambdas; an empty Step does nothing.
using Step = std::function<void(EditorWindow *, WindowRegistry *)>;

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
