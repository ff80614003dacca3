#include "systemsetup.h"

// The page has done it all before the program starts: the home folder is in
// the browser's own storage and read in (page.js, keepHomeFolder), so saved
// sprites and sources survive a reload and a closed tab.
void prepareSystem()
{
}
