#include "browsing.h"

#include "model/pathjoin.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

// Linux and macOS have no drive letters: "C:" and "C:\" both mean home.
QString bareDriveFolder()
{
    return folderPathForm(QDir::homePath());
}

QString driveRootFolder()
{
    return bareDriveFolder();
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
