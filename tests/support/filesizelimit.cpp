#include "filesizelimit.h"

#include <cerrno>
#include <csignal>
#include <cstring>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        why = QStringLiteral("getrlimit: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    rlimit small = saved;
    small.rlim_cur = bytes;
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
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}
