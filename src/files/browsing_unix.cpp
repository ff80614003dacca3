#include "browsing.h"

#include "model/pathjoin.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

QString homeFolder()
{
    return folderPathForm(QDir::homePath());
}

QStringList browsableVolumes()
{
    QStringList roots;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir())
            continue;
        roots << folderPathForm(volume.rootPath());
    }
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());  // "/" sorts first
    return roots;
}

QString volumeOf(const QString &folder)
{
    return folderPathForm(QStorageInfo(folder).rootPath());
}
