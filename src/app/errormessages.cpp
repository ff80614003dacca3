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

QString cannotCopyMessage(const QString &reason)
{
    return QCoreApplication::translate("editor", "The Binary Box was not copied to the clipboard.\n%1")
        .arg(reason);
}
