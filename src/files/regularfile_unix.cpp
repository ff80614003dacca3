#include "regularfile.h"

#include "app/errormessages.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("files", "It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("files", "It is a named pipe, not a regular file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("files", "It is a device, not a regular file.");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("files", "It is a socket, not a regular file.");
    return QCoreApplication::translate("files", "It is not a regular file.");
}

}

QString openRegularFileForReading(const QString &path, QFile &file)
{
    // A blank name (the " " that Cancel leaves, say) names no file to read.
    if (path.trimmed().isEmpty())
        return noFileNameReason();
    const QByteArray native = QFile::encodeName(path);
    // A look at the path first, so that a device is never opened at all:
    // opening one can have effects of its own.
    struct stat seen{};
    if (::stat(native.constData(), &seen) != 0)
        return qt_error_string(errno);
    if (!S_ISREG(seen.st_mode))
        return kindReason(seen.st_mode);
    // The path may have become a pipe since: the open returns at once all the
    // same, and the type of what was opened decides.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    struct stat opened{};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const QString reason = kindReason(opened.st_mode);
        ::close(fd);
        return reason;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        ::close(fd);
        return reason;
    }
    return QString();
}

QString notWritableKind(const QString &path)
{
    struct stat seen{};
    // A path that names nothing yet is for the save to create; any other
    // failure to look is for the save itself to report.
    if (::stat(QFile::encodeName(path).constData(), &seen) != 0 || S_ISREG(seen.st_mode))
        return QString();
    return kindReason(seen.st_mode);
}
