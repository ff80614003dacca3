#pragma once

#include "app/windowhost.h"

#include <QPointer>
#include <QWidget>

#include <array>

class EditorWindow;

// The single instance of each window: the one place that knows every
// window's class, creates the windows, and shows, hides, enables and
// disables them. A window is created, and so loaded, at its first use; a
// window the user closes through its frame is unloaded and created again
// from its design at its next use.
class WindowRegistry final : public WindowHost
{
public:
    explicit WindowRegistry(Platform &platform);
    ~WindowRegistry() override;

    WindowRegistry(const WindowRegistry &) = delete;
    WindowRegistry &operator=(const WindowRegistry &) = delete;

    Platform &platform() override;
    void show(WindowId id) override;
    void hide(WindowId id) override;
    void enable(WindowId id) override;
    void disable(WindowId id) override;
    QString boxText() override;
    void setSprite(const QString &boxText, const Cells &cells) override;
    void openExport() override;

    // The window, created and loaded first if it is not loaded.
    QWidget *window(WindowId id);
    // The window if it is loaded, else null; never creates it.
    QWidget *loaded(WindowId id) const;
    EditorWindow *editor();

private:
    QWidget *create(WindowId id);

    Platform &desktop;
    std::array<QPointer<QWidget>, 6> windows;
    // The editor's control that had the keyboard focus when a dialog took
    // the editor's input away; it has it again when the editor comes back.
    QPointer<QWidget> editorFocus;
};
