#include "folderlist.h"

#include "entryfocus.h"

#include "model/pathjoin.h"
#include "namelistmodel.h"
#include "app/errormessages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHideEvent>
#include <QStyledItemDelegate>

namespace {

constexpr int indentStep = 8;

// Indents each entry by its level, as a tree of the open folders reads.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex &index)
    {
        return index.data(NameListModel::LevelRole).toInt() * indentStep;
    }
};

QString unreadableReason(const QFileInfo &folder)
{
    if (!folder.exists())
        return FolderList::tr("The folder does not exist.");
    if (!folder.isDir())
        return FolderList::tr("It is not a folder.");
    if (!folder.isReadable() || !folder.isExecutable())
        return FolderList::tr("Permission denied.");
    return QString();
}

}

FolderList::FolderList(QWidget *parent)
    : QListView(parent), current(folderPathForm(QDir::currentPath()))
{
    entries = new NameListModel(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                style()->standardIcon(QStyle::SP_DirClosedIcon), this);
    setModel(entries);
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::activated, this, &FolderList::openEntry);
}

void FolderList::setFolder(const QString &path)
{
    const QString target = folderPathForm(QDir(path).absolutePath());
    const QString reason = unreadableReason(QFileInfo(target));
    if (!reason.isEmpty()) {
        emit cannotOpen(cannotOpenMessage(target, reason));
        return;
    }
    if (target == current)
        return;
    current = target;
    stale = true;
    if (isVisible())
        relist();
    emit folderChanged();
}

QStringList FolderList::subfolders()
{
    if (stale)
        relist();
    return entries->names().mid(entries->openCount());
}

void FolderList::showEvent(QShowEvent *event)
{
    if (stale)
        relist();
    QListView::showEvent(event);
}

void FolderList::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        stale = true;
    QListView::hideEvent(event);
}

void FolderList::openEntry(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    setFolder(row < entries->openCount() ? openPaths[row]
                                         : joinPath(current, entries->names()[row]));
}

void FolderList::relist()
{
    openPaths.clear();
    QStringList names;
    for (QDir dir(current);; ) {
        const QString path = folderPathForm(dir.absolutePath());
        openPaths.prepend(path);
        names.prepend(dir.isRoot() ? path : dir.dirName());
        if (!dir.cdUp())
            break;
    }

    QStringList subfolders;
    QDirIterator it(current, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        subfolders << it.fileName();
    }
    sortNames(subfolders);

    entries->setNames(names + subfolders, int(names.size()));
    setCurrentIndex(entries->index(int(names.size()) - 1));
    stale = false;
}

void FolderList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    tellFocusedEntry(this);
}
