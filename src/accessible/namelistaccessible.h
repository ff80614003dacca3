#pragma once

#include <QAccessibleWidget>

#include <QList>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QModelIndex;

// What a screen reader sees of the folder and file lists and of a combo box's
// popup list: a list of entries, each named by its text and read as selected
// while it is. A reader's press on an entry does what the list's user does to
// it: `press` is the double-click's work where it has one (a folder list
// opens the folder) and a click's otherwise (in a popup list, the choice);
// the toggle is the click. The entries
// follow the list's rows, so they hold whatever it shows now. It is also a
// table of one column, and a selection, as readers expect a list to be.
class NameListAccessible : public QAccessibleWidget,
                           public QAccessibleTableInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
                         , public QAccessibleSelectionInterface
#endif
{
public:
    using EntryAction = std::function<void(const QModelIndex &)>;

    // A list with no name of its own (a combo box's popup list) is named
    // after namedAfter, the control it belongs to.
    NameListAccessible(QAbstractItemView *list, EntryAction press, EntryAction click,
                       QWidget *namedAfter = nullptr);
    ~NameListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The table: one column, a row an entry; a row selected as the list's
    // keys select it.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override { return selectedItemCount(); }
    QList<QAccessibleInterface *> selectedCells() const override { return selectedItems(); }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedItemCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // The selection: the entry selected, if any; the list selects one.
    int selectedItemCount() const
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
            override
#endif
            ;
    QList<QAccessibleInterface *> selectedItems() const
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
            override
#endif
            ;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    bool select(QAccessibleInterface *childItem) override;
    bool unselect(QAccessibleInterface *) override { return false; }
    bool selectAll() override { return false; }
    bool clear() override { return false; }
#endif

private:
    QAbstractItemView *list() const;

    EntryAction press;
    EntryAction click;
    QPointer<QWidget> namedAfter;
    // Ids of the entries' interfaces in Qt's registry, by row; made when a
    // reader first asks for a row.
    mutable QList<QAccessible::Id> entryIds;
};
