#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What a screen reader sees of a combo box: named for what it chooses (its
// accessible name, "Drive", "File type"), with the current choice as its
// value. Qt's own interface names a combo box by its current text on Linux,
// so a reader would hear "/" for the drive list. Its children are the popup
// list and, where the box is editable, its text part.
class ComboBoxAccessible : public QAccessibleWidget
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

private:
    QComboBox *comboBox() const;
};
