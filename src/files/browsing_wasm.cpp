#include "browsing.h"

#include "model/pathjoin.h"

#include <QDir>

// The browser's file system has one root, and the home folder, kept in the
// browser's storage, where every dialog starts.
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
    return {QStringLiteral("/")};
}

QString volumeOf(const QString &)
{
    return QStringLiteral("/");
}
