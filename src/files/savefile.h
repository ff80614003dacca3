#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes as the whole new content of the file at path, creating it or
// replacing it. The write goes to a temporary file that replaces the old one
// only once everything is written, so a failure leaves an existing file as it
// was. In the browser the file must also reach its lasting storage, and is
// then handed to the computer as a download. Returns an empty string on
// success, else the system's reason.
QString saveWholeFile(const QString &path, const QByteArray &bytes);
