#pragma once

#include <QString>

class QFile;

// Opens path for reading only when it names a regular file, and never waits:
// a named pipe, a device, a socket or a folder is refused before anything
// could block on it, and so is a blank path. On Windows a device is known by
// its name (NUL, COM1, "\\.\" paths) and refused before the system is asked
// anything. Returns an empty string when file is open, else the reason it is
// not. (regularfile_unix.cpp, regularfile_win.cpp)
QString openRegularFileForReading(const QString &path, QFile &file);

// Empty when path names no file yet or a regular file (following symbolic
// links), which a save may create or replace; else the reason it must not be
// written: replacing a named pipe or a device with a file is never what the
// user meant.
QString notWritableKind(const QString &path);
