#include "filesizelimit.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

bool FileSizeLimit::supported()
{
    return true;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        why = QStringLiteral("getrlimit: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    savedCurrent = qint64(saved.rlim_cur);
    savedMaximum = qint64(saved.rlim_max);
    rlimit small = saved;
    small.rlim_cur = rlim_t(bytes);
    savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
        why = QStringLiteral("setrlimit: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        std::signal(SIGXFSZ, savedHandler);
        return;
    }
    set = true;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!set)
        return;
    const rlimit saved{rlim_t(savedCurrent), rlim_t(savedMaximum)};
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}

bool runningAsRoot()
{
    return geteuid() == 0;
}
