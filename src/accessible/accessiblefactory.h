#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// What a screen reader sees of the program's own widgets, and of Qt's where
// Qt's interfaces mislead it:
// - the sprite grid is a table of 64 check boxes (GridAccessible);
// - the folder and file lists' entries do, when pressed, what the mouse does
//   to them: a folder opens, a file is chosen, even when selected already;
//   a combo box's entry is chosen as its keys choose it (NameListAccessible);
// - a read-only text field is a multi-line text (TextFieldAccessible);
// - every combo box is named by its accessible name, not by its current text
//   (ComboBoxAccessible);
// - each window other than the editor is a plain QWidget, which Qt reports as
//   a "filler"; it is reported as a dialog named by its caption. The editor
//   (a QMainWindow, a frame) and message boxes (alerts) keep Qt's roles.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

// Hands accessibleInterface() to Qt. Qt keeps every factory it is given, so
// it goes in once per process however often this is called.
void installAccessibleFactory();
