#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>

// A plain list of names for the folder and file lists, cheap enough for
// folders of a hundred thousand entries. The first `openCount` rows are the
// open folders down to the current one, each indented one step further.
class NameListModel : public QAbstractListModel
{
public:
    static constexpr int LevelRole = Qt::UserRole + 1;

    NameListModel(const QIcon &openIcon, const QIcon &icon, QObject *parent);

    void setNames(const QStringList &names, int openCount = 0);
    const QStringList &names() const { return entries; }
    int openCount() const { return opened; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QIcon openIcon;
    QIcon icon;
    QStringList entries;
    int opened = 0;
};

// Names sorted as a person reads them: case-insensitively.
void sortNames(QStringList &names);
