#pragma once

#include "textrange.h"

#include <QAccessibleWidget>

class QComboBox;

// What a screen reader sees of a combo box: named for what it chooses (its
// accessible name, "Drive", "File type"), with the current choice as its
// value. Qt's own interface names a combo box by its current text on Linux,
// so a reader would hear "/" for the drive list. Its children are the popup
// list and, where the box is editable, its text part.
//
// On Linux a box with no text part also shows its choice as its text: a
// reader there (Orca) reads a combo box's choice from its text part, from
// its list's selection, or from its text, and Qt before 6.5 gives a list no
// selection to read, so the drive box read as "Drive combo box" alone.
class ComboBoxAccessible : public QAccessibleWidget
#ifdef Q_OS_LINUX
                         , public ProgramTextInterface
#endif
{
public:
    explicit ComboBoxAccessible(QWidget *comboBox);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

#ifdef Q_OS_LINUX
    void *interface_cast(QAccessible::InterfaceType t) override;
    using ProgramTextInterface::text;
    // The choice as a text of one line, drawn nowhere a reader points at.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }

protected:
    QString programText() const override;
#endif

private:
    QComboBox *comboBox() const;
};
