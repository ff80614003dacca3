#pragma once

#include <QString>

#include <sys/resource.h>

// While it lives, no file this process writes may grow past a set size: a
// write beyond it fails as on a full disk, instead of ending the process with
// SIGXFSZ. The old limit and signal handling come back when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit holds; failure says why not.
    bool isSet() const { return set; }
    QString failure() const { return why; }

private:
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
    bool set = false;
    QString why;
};
