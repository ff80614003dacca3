#pragma once

// What the system is told before the first window opens (systemsetup_unix.cpp,
// systemsetup_win.cpp). On Windows: a drive with no medium, or one that is
// gone, is an error for the program to report in its own box, never a box
// of the system's own that stops the program until it is answered.
void prepareSystem();
