#pragma once

#include <QString>

#include <functional>

class QObject;

// What becomes of a file that Save or Export writes, beyond the file system,
// and when the files of earlier visits are there: the one place where that
// differs by platform (storage_desktop.cpp, storage_wasm.cpp). On the desktop
// the disk keeps them; in the browser a file must reach the browser's lasting
// storage, and the computer's Downloads, and the stored files are read in
// while the program starts.

// Empty when a file may be written at path, else the reason it may not (in
// the browser, a folder whose files would be gone at the next visit).
QString storageRefusal(const QString &path);

// Called once the whole file is written at path: empty when it is kept, else
// the reason it is not.
QString keepWrittenFile(const QString &path);

// True when the files kept from earlier visits are in the file system (on
// the desktop, always). Else false, and later is called from the event loop
// once they are, unless context is gone by then; nothing waits meanwhile.
bool storedFilesRead(QObject *context, std::function<void()> later);

// Calls changed from the event loop each time the stored files change from
// outside the program: in the browser, a file brought in or deleted through
// the page, or stored by another open copy. It ends when context is gone.
// On the desktop nothing tells the program, and changed is never called.
void onStoredFilesChanged(QObject *context, std::function<void()> changed);
