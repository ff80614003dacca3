#pragma once

#include <QListView>
#include <QStringList>

class NameListModel;

// The folder list: the open folders from the volume root down to the current
// folder, then the current folder's sub-folders. Double-click or Enter on an
// entry opens it. Entries are read each time the list is shown, so a folder
// set before that is read once, and one made meanwhile is listed.
class FolderList : public QListView
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent);

    // Opens the folder. When that changes the current folder, folderChanged()
    // is emitted before this returns; a folder that cannot be read is
    // reported by cannotOpen() and the current folder stays.
    void setFolder(const QString &path);
    // The current folder: native separators, no trailing one except a root.
    QString folderPath() const { return current; }
    // The current folder's sub-folders as listed.
    QStringList subfolders();
    // Opens the folder of an entry, as a double-click on it does.
    void openEntry(const QModelIndex &index);

signals:
    void folderChanged();
    void cannotOpen(const QString &message);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void relist();

    NameListModel *entries = nullptr;
    QString current;
    QStringList openPaths;
    bool stale = true;
};
