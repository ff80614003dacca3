#include "pathjoin.h"

#include <QDir>

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    const QChar last = folder.back();
    if (last == QLatin1Char('/') || last == QDir::separator())
        return folder + name;
    return folder + QDir::separator() + name;
}

QString folderPathForm(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}
