#pragma once

#include <QAccessibleWidget>

#include <QList>

class FolderList;

// What a screen reader sees of the folder list: a list of its entries, each
// named by its folder and read as selected while it is. Pressing an entry
// opens its folder, as a double-click on it does; moving through the list
// with the keyboard still only selects. The entries follow the list's rows,
// so they hold whatever the list shows now.
class FolderListAccessible : public QAccessibleWidget
{
public:
    explicit FolderListAccessible(FolderList *list);
    ~FolderListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    FolderList *list() const;

    // Ids of the entries' interfaces in Qt's registry, by row; made when a
    // reader first asks for a row.
    mutable QList<QAccessible::Id> entryIds;
};
