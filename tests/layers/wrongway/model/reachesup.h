#pragma once

// Planted for the include direction check's own test: the model reaching
// up into app.
#include "app/textfield.h"
