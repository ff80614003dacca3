#include "filelist.h"

#include "entryfocus.h"

#include "model/pathjoin.h"
#include "namelistmodel.h"
#include "storage.h"

#include <QDir>
#include <QDirIterator>
#include <QMouseEvent>

FileList::FileList(QWidget *parent)
    : QListView(parent), shownFolder(folderPathForm(QDir::currentPath()))
{
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    entries = new NameListModel(icon, icon, this);
    setModel(entries);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    onStoredFilesChanged(this, [this] { changed(); });
    connect(this, &QAbstractItemView::clicked, this, [this] {
        if (pressOnSelected)
            emit fileClicked();
    });
}

// A new selection is the user's choice, however it was made: a press, a key
// that moves the selection, or a screen reader's select action. Focus
// entering the list only makes an entry current, and a model reset drops the
// selection without a signal, so neither runs anything.
void FileList::selectionChanged(const QItemSelection &selected,
                                const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (!selected.isEmpty())
        emit fileClicked();
}

void FileList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    pressOnSelected = under.isValid() && selectionModel()->isSelected(under);
    QListView::mousePressEvent(event);
}

void FileList::clickEntry(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const bool selectedAlready = selectionModel()->isSelected(index);
    setCurrentIndex(index);
    if (selectedAlready)
        emit fileClicked();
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
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() || selected.first().row() >= entries->names().size())
        return QString();
    return entries->names()[selected.first().row()];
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

// What the folder holds may change while the list is away: it is read again
// when it comes back, so a file saved meanwhile is listed.
void FileList::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        stale = true;
    QListView::hideEvent(event);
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

void FileList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    tellFocusedEntry(this);
}
