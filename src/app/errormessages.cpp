#include "errormessages.h"

#include <QCoreApplication>
#include <QDir>

QString cannotSaveMessage(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("files", "Cannot save \"%1\".\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString cannotOpenMessage(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("files", "Cannot open \"%1\".\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString noFileNameReason()
{
    return QCoreApplication::translate("files", "No file name was given.");
}
