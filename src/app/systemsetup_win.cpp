#include "systemsetup.h"

#include <windows.h>

void prepareSystem()
{
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}
