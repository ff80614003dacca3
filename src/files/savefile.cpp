#include "savefile.h"

#include "app/errormessages.h"
#include "regularfile.h"
#include "storage.h"

#include <QSaveFile>

QString saveWholeFile(const QString &path, const QByteArray &bytes)
{
    // A blank name (the " " that Cancel leaves, say) names no file to write.
    if (path.trimmed().isEmpty())
        return noFileNameReason();
    // The new content goes to a temporary file that is then renamed over the
    // target: over a named pipe or a device (/dev/null, say) that would put a
    // plain file in its place.
    const QString kind = notWritableKind(path);
    if (!kind.isEmpty())
        return kind;
    const QString unkept = storageRefusal(path);
    if (!unkept.isEmpty())
        return unkept;
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a file-size limit) shows
    // here; a buffered flush can lose it and commit a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return reason;
        }
        written += step;
    }
    if (!file.commit())
        return file.errorString();
    return keepWrittenFile(path);
}
