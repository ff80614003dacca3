#include "namelistmodel.h"

#include <algorithm>

NameListModel::NameListModel(const QIcon &openIcon, const QIcon &icon, QObject *parent)
    : QAbstractListModel(parent), openIcon(openIcon), icon(icon)
{
}

void NameListModel::setNames(const QStringList &names, int openCount)
{
    beginResetModel();
    entries = names;
    opened = openCount;
    endResetModel();
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries.size())
        return QVariant();
    const bool open = index.row() < opened;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entries[index.row()];
    case Qt::DecorationRole:
        return open ? openIcon : icon;
    case LevelRole:
        return open ? index.row() : opened;
    default:
        return QVariant();
    }
}

void sortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}
