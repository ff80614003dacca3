#pragma once

class QString;
class QWidget;

// Everything the windows ask of the desktop besides their own widgets: the
// beep, modal boxes, the clipboard and ending the program. Tests put a fake
// here to hear a beep and answer a box.
class Platform
{
public:
    virtual ~Platform() = default;

    virtual void beep() = 0;
    // A modal question with Yes and No, Yes the default; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;
    // A modal box with the error icon and one OK button.
    virtual void showError(QWidget *parent, const QString &title, const QString &text) = 0;
    // Puts text on the clipboard. Unless clearFirst, what the clipboard holds
    // in other formats stays there beside the new text. Returns an empty
    // string once the text is there, else the reason it is not (a browser
    // may refuse a page its clipboard).
    virtual QString putClipboardText(const QString &text, bool clearFirst) = 0;
    // Ends the program at once; no further handler runs.
    virtual void endProgram() = 0;
};
