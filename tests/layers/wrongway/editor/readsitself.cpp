// Planted for the include direction check's own test: a window reaching up
// into what screen readers see of it.
#include "accessible/gridaccessible.h"
