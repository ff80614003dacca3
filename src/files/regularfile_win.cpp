#include "regularfile.h"

#include "app/errormessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

QString folderReason()
{
    return QCoreApplication::translate("files", "It is a folder, not a file.");
}

// The names that Windows gives to devices in every folder, whatever
// extension follows: "C:\sprites\nul.83B" is the NUL device, not a file.
bool isReservedName(const QString &base)
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                         QStringLiteral("NUL"), QStringLiteral("CONIN$"),
                         QStringLiteral("CONOUT$")};
        for (const QString &port : {QStringLiteral("COM"), QStringLiteral("LPT")}) {
            for (const QString &digit : {QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), QStringLiteral("4"),
                                         QStringLiteral("5"), QStringLiteral("6"),
                                         QStringLiteral("7"), QStringLiteral("8"),
                                         QStringLiteral("9"), QStringLiteral("\u00b9"),
                                         QStringLiteral("\u00b2"), QStringLiteral("\u00b3")})
                list << port + digit;
        }
        return list;
    }();
    return names.contains(base, Qt::CaseInsensitive);
}

// Why path names a device rather than a file, or an empty string.
QString deviceReason(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    // "\\.\" reaches devices and pipes by their own names; "\\?\" hands any
    // name to the system unchecked.
    if (native.startsWith(QLatin1String("\\\\.\\")) || native.startsWith(QLatin1String("\\\\?\\")))
        return QCoreApplication::translate("files", "It is a device path, not a regular file.");
    QString name = native.mid(native.lastIndexOf(QLatin1Char('\\')) + 1);
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        name = name.mid(2);  // "C:nul"
    // The system ignores what follows the first dot or colon, and blanks
    // before it, when it looks for a device name.
    const auto end = std::find_if(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char(':');
    });
    QString base = name.left(end - name.cbegin());
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (isReservedName(base)) {
        return QCoreApplication::translate("files", "%1 is the name of a device, not of a file.")
                .arg(base.toUpper());
    }
    return QString();
}

QString kindReason(DWORD fileType)
{
    if (fileType == FILE_TYPE_PIPE)
        return QCoreApplication::translate("files", "It is a pipe, not a regular file.");
    if (fileType == FILE_TYPE_CHAR)
        return QCoreApplication::translate("files", "It is a device, not a regular file.");
    return QCoreApplication::translate("files", "It is not a regular file.");
}

std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

}

QString openRegularFileForReading(const QString &path, QFile &file)
{
    // A blank name (the " " that Cancel leaves, say) names no file to read.
    if (path.trimmed().isEmpty())
        return noFileNameReason();
    // A device is refused by its name, before the system is asked anything:
    // opening one can block or have effects of its own.
    const QString device = deviceReason(path);
    if (!device.isEmpty())
        return device;
    const std::wstring name = nativeName(path);
    WIN32_FILE_ATTRIBUTE_DATA seen{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &seen))
        return qt_error_string(int(GetLastError()));
    if (seen.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return folderReason();
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return qt_error_string(int(GetLastError()));
    // What was opened decides: a link may lead anywhere.
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return kindReason(type);
    }
    // Binary, so the bytes arrive exactly as stored: the C library's default
    // text mode would turn each CR LF into LF.
    const int fd = _open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return qt_error_string(errno);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const QString reason = file.errorString();
        _close(fd);
        return reason;
    }
    return QString();
}

QString notWritableKind(const QString &path)
{
    const QString device = deviceReason(path);
    if (!device.isEmpty())
        return device;
    // A path that names nothing yet is for the save to create; any other
    // failure to look is for the save itself to report.
    const DWORD attributes = GetFileAttributesW(nativeName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return folderReason();
    return QString();
}
