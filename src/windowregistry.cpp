#include "windowregistry.h"

#include "about/aboutwindow.h"
#include "about/programicon.h"
#include "accessible/accessiblefactory.h"
#include "editor/editorwindow.h"
#include "export/exportdialog.h"
#include "files/loaddialog.h"
#include "files/savedialog.h"
#include "files/storage.h"

#include <QGuiApplication>

namespace {

std::size_t slot(WindowId id)
{
    return static_cast<std::size_t>(id);
}

}

WindowRegistry::WindowRegistry(Platform &platform) : desktop(platform)
{
    // Set once for the application, so all six windows and the message boxes
    // carry it.
    QGuiApplication::setWindowIcon(programIcon());
    // What screen readers see of the grid, the text fields, the combo boxes
    // and the dialogs; once per process, however many registries a test makes.
    installAccessibleFactory();
}

WindowRegistry::~WindowRegistry()
{
    // Dialogs first: none of them runs a handler on the way out.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete it->data();
}

Platform &WindowRegistry::platform()
{
    return desktop;
}

QWidget *WindowRegistry::loaded(WindowId id) const
{
    return windows[slot(id)];
}

QWidget *WindowRegistry::window(WindowId id)
{
    QPointer<QWidget> &instance = windows[slot(id)];
    if (!instance)
        instance = create(id);
    return instance;
}

EditorWindow *WindowRegistry::editor()
{
    return qobject_cast<EditorWindow *>(window(WindowId::Sprite));
}

QWidget *WindowRegistry::create(WindowId id)
{
    QWidget *created = nullptr;
    switch (id) {
    case WindowId::Sprite:
        // The editor is never unloaded: closing it ends the program.
        return new EditorWindow(*this);
    case WindowId::Save:
        created = new SaveDialog(*this);
        break;
    case WindowId::Load:
        created = new LoadDialog(*this);
        break;
    case WindowId::Author:
        created = new AboutWindow(AboutWindow::Author);
        break;
    case WindowId::Prog:
        created = new AboutWindow(AboutWindow::Program);
        break;
    case WindowId::Export:
        created = new ExportDialog(*this);
        break;
    }
    // A close through the frame unloads the window; its next use makes it anew.
    created->setAttribute(Qt::WA_DeleteOnClose);
    return created;
}

void WindowRegistry::show(WindowId id)
{
    QWidget *w = window(id);
    // In the browser the files of earlier visits are read in while the
    // program starts. A window that lists files waits for them, so that it
    // never shows a folder as empty that is not.
    const bool listsFiles = id == WindowId::Save || id == WindowId::Load || id == WindowId::Export;
    if (listsFiles && !storedFilesRead(w, [this, id] { show(id); }))
        return;
    // What show() does on a desktop, without the platform's default state:
    // the browser's would show every window full screen, not at its design.
    w->setVisible(true);
    w->raise();
    w->activateWindow();
}

void WindowRegistry::hide(WindowId id)
{
    QWidget *w = window(id);
    const bool wasActive = w->isActiveWindow();
    w->hide();
    // The keyboard goes back to the editor when the window that had it is
    // put away while the editor stays shown (Export). Without a window
    // manager nothing else gives it back, and the editor's keys would stay
    // dead until it is clicked.
    QWidget *editor = loaded(WindowId::Sprite);
    if (wasActive && id != WindowId::Sprite && editor && editor->isVisible())
        editor->activateWindow();
}

void WindowRegistry::enable(WindowId id)
{
    QWidget *w = window(id);
    w->setEnabled(true);
    if (id == WindowId::Sprite && editorFocus)
        editorFocus->setFocus(Qt::OtherFocusReason);
}

void WindowRegistry::disable(WindowId id)
{
    QWidget *w = window(id);
    // Disabling moves the focus off the editor's controls; remember it first.
    if (id == WindowId::Sprite && w->isEnabled())
        editorFocus = w->focusWidget();
    w->setEnabled(false);
}

QString WindowRegistry::boxText()
{
    return editor()->boxText();
}

void WindowRegistry::setSprite(const QString &boxText, const Cells &cells)
{
    editor()->setSprite(boxText, cells);
}

void WindowRegistry::openExport()
{
    showBeside(WindowId::Export);
    qobject_cast<ExportDialog *>(window(WindowId::Export))->takeBoxCopy();
}
