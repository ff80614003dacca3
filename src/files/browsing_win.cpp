#include "browsing.h"

#include "model/pathjoin.h"

#include <QDir>
#include <QFileInfo>

QString bareDriveFolder()
{
    // A bare drive names that drive's current folder; the system resolves
    // it, as it does for any drive-relative path.
    return folderPathForm(QFileInfo(QStringLiteral("C:")).absoluteFilePath());
}

QString driveRootFolder()
{
    return folderPathForm(QStringLiteral("C:/"));
}

QStringList browsableVolumes()
{
    // The drive letters only: asking a drive whether it is ready can wait on
    // a network or a removable medium, so that is left to the moment the
    // user opens one.
    QStringList roots;
    const QFileInfoList drives = QDir::drives();
    for (const QFileInfo &drive : drives)
        roots << folderPathForm(drive.absoluteFilePath());
    return roots;
}

QString volumeOf(const QString &folder)
{
    // "X:\" for a path on a drive, the share for a network path.
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (native.size() >= 2 && native.at(1) == QLatin1Char(':'))
        return native.left(2).toUpper() + QLatin1Char('\\');
    return folderPathForm(native);
}
