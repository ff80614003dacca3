#include "storage.h"

// On the desktop a committed file is on the disk already.
QString storageRefusal(const QString &)
{
    return QString();
}

QString keepWrittenFile(const QString &)
{
    return QString();
}

bool storedFilesRead(QObject *, std::function<void()>)
{
    return true;
}

void onStoredFilesChanged(QObject *, std::function<void()>)
{
}
