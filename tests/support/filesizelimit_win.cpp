#include "filesizelimit.h"

bool FileSizeLimit::supported()
{
    return false;
}

FileSizeLimit::FileSizeLimit(qint64)
{
    why = QStringLiteral("Windows sets no limit on the size of the files a process writes");
}

FileSizeLimit::~FileSizeLimit() = default;

bool runningAsRoot()
{
    return false;
}
