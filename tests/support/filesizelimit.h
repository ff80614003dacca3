#pragma once

#include <QString>

// While it lives, no file this process writes may grow past a set size: a
// write beyond it fails as on a full disk, instead of ending the process with
// SIGXFSZ. The old limit and signal handling come back when it goes. Windows
// has no such limit on a process (filesizelimit_unix.cpp, filesizelimit_win.cpp).
class FileSizeLimit
{
public:
    // Whether this system can limit the size of the files a process writes.
    static bool supported();

    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit holds; failure says why not.
    bool isSet() const { return set; }
    QString failure() const { return why; }

private:
    qint64 savedCurrent = 0;
    qint64 savedMaximum = 0;
    void (*savedHandler)(int) = nullptr;
    bool set = false;
    QString why;
};

// Whether the tests run as root, who may write any file whatever its
// permissions say; never on Windows.
bool runningAsRoot();
