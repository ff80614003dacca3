#pragma once

#include <QString>

// The texts of the "Error" box for a file that could not be written or read:
// the path in native form, then the system's reason.
QString cannotSaveMessage(const QString &path, const QString &reason);
QString cannotOpenMessage(const QString &path, const QString &reason);
// The reason given for a path field that holds no name (empty, or blanks).
QString noFileNameReason();
// The text of the "Error" box for a clipboard that refused the Binary Box.
QString cannotCopyMessage(const QString &reason);
