#pragma once

#include <QString>

// What becomes of a file that Save or Export writes, beyond the file system:
// the one place where that differs by platform (storage_desktop.cpp,
// storage_wasm.cpp). On the desktop the disk keeps it; in the browser it must
// reach the browser's lasting storage, and the computer's Downloads.

// Empty when a file may be written at path, else the reason it may not (in
// the browser, a folder whose files would be gone at the next visit).
QString storageRefusal(const QString &path);

// Called once the whole file is written at path: empty when it is kept, else
// the reason it is not.
QString keepWrittenFile(const QString &path);
