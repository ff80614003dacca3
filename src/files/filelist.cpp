#include "filelist.h"

#include "model/pathjoin.h"
#include "namelistmodel.h"

#include <QDir>
#include <QDirIterator>

FileList::FileList(QWidget *parent)
    : QListView(parent), shownFolder(folderPathForm(QDir::currentPath()))
{
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    entries = new NameListModel(icon, icon, this);
    setModel(entries);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::clicked, this, &FileList::fileClicked);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now) {
                if (now.isValid())
                    emit fileClicked();
            });
}

void FileList::setFolder(const QString &folder)
{
    shownFolder = folder;
    changed();
}

void FileList::setPattern(const QString &pattern)
{
    namePattern = pattern;
    changed();
}

QString FileList::selectedName() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? entries->names()[index.row()] : QString();
}

QStringList FileList::names()
{
    if (stale)
        relist();
    return entries->names();
}

void FileList::showEvent(QShowEvent *event)
{
    if (stale)
        relist();
    QListView::showEvent(event);
}

void FileList::changed()
{
    stale = true;
    if (isVisible())
        relist();
}

void FileList::relist()
{
    // "*.*" is every file, as users of the pattern expect, dotted or not.
    const QString filter = namePattern == QLatin1String("*.*") ? QStringLiteral("*") : namePattern;
    QStringList names;
    QDirIterator it(shownFolder, {filter}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    sortNames(names);
    entries->setNames(names);
    stale = false;
}
