#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <emscripten.h>

#include <cstdlib>

namespace {

// Writes what changed in the home folder to the browser's storage and waits
// until it is there: an empty string, or the reason it is not.
EM_ASYNC_JS(char *, syncStorage, (), {
    let refusal = Module.vandrelStorageError || '';
    if (!refusal) {
        try {
            await new Promise((resolve, reject) =>
                FS.syncfs(false, error => error ? reject(error) : resolve()));
        } catch (error) {
            refusal = (error && (error.message || error.name)) || String(error);
        }
    }
    return stringToNewUTF8(refusal);
});

// Hands the file to the browser as a download of the same name, through the
// page, whose files panel downloads stored files the same way.
EM_JS(void, offerDownload, (const char *utf8Path), {
    if (typeof Module.vandrelOffer === 'function')
        Module.vandrelOffer(UTF8ToString(utf8Path));
});

QString storedFolder()
{
    return QDir::cleanPath(QDir::homePath());
}

}

// Only the home folder and the folders in it live in the browser's storage:
// a file written anywhere else would be gone at the next visit.
QString storageRefusal(const QString &path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    if (folder == storedFolder() || folder.startsWith(storedFolder() + QLatin1Char('/')))
        return QString();
    return QCoreApplication::translate("files", "The browser keeps only the files in %1 and "
                                                "the folders in it.")
        .arg(storedFolder());
}

QString keepWrittenFile(const QString &path)
{
    char *refusal = syncStorage();
    QString reason = QString::fromUtf8(refusal);
    free(refusal);
    if (!reason.isEmpty())
        return QCoreApplication::translate("files", "The browser did not keep it: %1").arg(reason);
    offerDownload(QFileInfo(path).absoluteFilePath().toUtf8().constData());
    return QString();
}
