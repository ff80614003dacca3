#include "namelistmodel.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // Fold each name once rather than in every comparison: half the time
    // of listing a large folder went into folding the same names again.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString &name : names)
        keyed.emplace_back(name.toCaseFolded(), std::move(name));
    std::sort(keyed.begin(), keyed.end());  // folded first, then exact
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}
