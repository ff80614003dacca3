#include "systemsetup.h"

void prepareSystem()
{
    // Nothing to tell: file errors arrive as error codes already.
}
