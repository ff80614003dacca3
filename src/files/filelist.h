#pragma once

#include <QItemSelection>
#include <QListView>
#include <QStringList>

class NameListModel;

// The file list: the files of one folder whose names match a pattern such as
// "*.83B" (letter case ignored; "*.*" means every file). Entries are read
// each time the list is shown, and at once when it is on the screen and its
// folder, its pattern or the stored files change.
class FileList : public QListView
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent);

    void setFolder(const QString &folder);
    QString folder() const { return shownFolder; }
    void setPattern(const QString &pattern);
    QString pattern() const { return namePattern; }

    // The selected file's name without its folder; empty when none is. The
    // selection, not the current entry: focus entering the list makes an
    // entry current without selecting it.
    QString selectedName() const;
    // The names listed.
    QStringList names();
    // Selects an entry as a click on it does: fileClicked() follows, also
    // when it was selected already.
    void clickEntry(const QModelIndex &index);

signals:
    // The user selected an entry: by a click (also on the entry already
    // selected), with the keyboard, or through the accessibility interface.
    // Focus entering the list and re-listing the files select nothing.
    void fileClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    void changed();
    void relist();

    NameListModel *entries = nullptr;
    QString shownFolder;
    QString namePattern = QStringLiteral("*.83B");
    bool stale = true;
    // Whether the entry under the last press was selected already, so that
    // its click changes no selection and must run the handler itself.
    bool pressOnSelected = false;
};
