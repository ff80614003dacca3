#pragma once

#include "model/binarybox.h"

#include <QString>

class Platform;

// The six windows, in the program's order; Sprite is the editor window.
enum class WindowId { Sprite, Save, Load, Author, Prog, Export };

// What a window may ask of the rest of the program. Windows never reach into
// each other: they name another window here, and the host creates it on first
// use and shows, hides, enables or disables it.
class WindowHost
{
public:
    virtual ~WindowHost() = default;

    virtual Platform &platform() = 0;

    // Each creates and loads the window first if it is not loaded.
    virtual void show(WindowId id) = 0;
    virtual void hide(WindowId id) = 0;
    virtual void enable(WindowId id) = 0;
    virtual void disable(WindowId id) = 0;

    // The editor's Box text, which saving and exporting write out.
    virtual QString boxText() = 0;
    // A loaded sprite into the editor: Box gets the text, the grid the cells.
    virtual void setSprite(const QString &boxText, const Cells &cells) = 0;
    // The export dialog is shown and enabled beside the editor, then its
    // BoxCopy takes the Box text.
    virtual void openExport() = 0;

    // The hand-off sequences between the editor and the other windows.
    void openFromMenu(WindowId dialog);
    void openByButton(WindowId dialog);
    void showBeside(WindowId window);
    // The ways back from the save and load dialogs. After a refused file the
    // dialog is hidden before it is disabled, the other way round from every
    // other return; returnAfterRefusal keeps that order.
    void returnToEditor(WindowId dialog);
    void returnAfterRefusal(WindowId dialog);
    void putAway(WindowId window);
};
