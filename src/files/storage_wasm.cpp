#include "storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Keeps the file at path in the browser's storage (the page's store.js) and
// waits until it is there: an empty string, or the reason it is not.
EM_ASYNC_JS(char *, keepInStorage, (const char *utf8Path), {
    let refusal = '';
    try {
        if (!Module.vandrelFiles)
            throw new Error('this page keeps no files');
        await Module.vandrelFiles.keep(UTF8ToString(utf8Path));
    } catch (error) {
        refusal = (error && (error.message || error.name)) || String(error);
    }
    return stringToNewUTF8(refusal);
});

// Once the page has read the stored files in, or at once where it has.
EM_JS(void, callWhenStoredFilesRead, (), {
    const read = () => _vandrelStoredFilesRead();
    if (Module.vandrelFiles)
        Module.vandrelFiles.whenRead(read);
    else
        setTimeout(read, 0);
});

// Calls to make later, each with the object it belongs to.
using ContextCalls = std::vector<std::pair<QPointer<QObject>, std::function<void()>>>;

// What waits on the stored files.
ContextCalls &waiting()
{
    static ContextCalls calls;
    return calls;
}

bool filesRead = false;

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
    const QString stored = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    char *refusal = keepInStorage(stored.toUtf8().constData());
    QString reason = QString::fromUtf8(refusal);
    free(refusal);
    if (!reason.isEmpty())
        return QCoreApplication::translate("files", "The browser did not keep it: %1").arg(reason);
    offerDownload(stored.toUtf8().constData());
    return QString();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vandrelStoredFilesRead()
{
    filesRead = true;
    for (auto &[context, then] : std::exchange(waiting(), {})) {
        if (context)
            QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
    }
}

// What follows the stored files.
ContextCalls &followers()
{
    static ContextCalls calls;
    return calls;
}

// Called by the page, from its own turn of the event loop, after the stored
// files changed.
extern "C" EMSCRIPTEN_KEEPALIVE void vandrelStoredFilesChanged()
{
    auto &calls = followers();
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const auto &call) { return call.first.isNull(); }),
                calls.end());
    for (const auto &[context, changed] : calls)
        QMetaObject::invokeMethod(context, changed, Qt::QueuedConnection);
}

void onStoredFilesChanged(QObject *context, std::function<void()> changed)
{
    followers().emplace_back(context, std::move(changed));
}

bool storedFilesRead(QObject *context, std::function<void()> later)
{
    if (filesRead)
        return true;
    if (waiting().empty())
        callWhenStoredFilesRead();
    waiting().emplace_back(context, std::move(later));
    return false;
}
