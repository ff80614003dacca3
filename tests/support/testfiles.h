#pragma once

#include <QByteArray>
#include <QString>

// Files that tests write and read back; every path lies in a test's own
// temporary folder. Qt Core only, so the end-to-end tests share them.

// Writes bytes as the whole file at path; false when it could not.
bool writeFile(const QString &path, const QByteArray &bytes);

// The whole file at path, or a text that says it could not be read (so a
// comparison with the expected bytes fails and shows why).
QByteArray readFile(const QString &path);
