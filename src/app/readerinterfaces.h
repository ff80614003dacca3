#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

// For QAccessible::installFactory: what a screen reader sees of the program's
// windows and combo boxes where Qt's own interfaces mislead it.
// - Each window other than the editor is a plain QWidget, which Qt reports as
//   a "filler"; it is reported as a dialog named by its caption. The editor
//   (a QMainWindow, a frame) and message boxes (alerts) keep Qt's roles.
// - Every combo box is named by its accessible name, not by its current text.
QAccessibleInterface *createReaderInterface(const QString &className, QObject *object);
