#pragma once

#include <QListView>
#include <QStringList>

class NameListModel;

// The file list: the files of one folder whose names match a pattern such as
// "*.83B" (letter case ignored; "*.*" means every file). Entries are read
// when the list is shown, or at once when it is already on the screen.
class FileList : public QListView
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent);

    void setFolder(const QString &folder);
    QString folder() const { return shownFolder; }
    void setPattern(const QString &pattern);
    QString pattern() const { return namePattern; }

    // The selected file's name without its folder; empty when none is.
    QString selectedName() const;
    // The names listed.
    QStringList names();

signals:
    // The user selected an entry, by a click or with the keyboard.
    void fileClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void changed();
    void relist();

    NameListModel *entries = nullptr;
    QString shownFolder;
    QString namePattern = QStringLiteral("*.83B");
    bool stale = true;
};
