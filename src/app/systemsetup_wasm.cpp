#include "systemsetup.h"

#include <emscripten.h>

namespace {

// Keeps the key event the page is dispatching, for the clipboard to tell
// the copy keys (qtplatform_wasm.cpp, copyEventFollows). window.event is no
// help there: it is left unset for listeners inside a shadow tree (WebKit
// does so), and Qt's windows are in one. This listener, on the window and
// before any other, sees each key as it goes down.
EM_JS(void, keepKeyGoingDown, (), {
    window.addEventListener('keydown', event => { Module.vandrelKeyGoingDown = event; }, true);
});

}

// The page has done the rest before the program starts: the home folder is
// in the browser's own storage and read in (page.js, keepHomeFolder), so
// saved sprites and sources survive a reload and a closed tab.
void prepareSystem()
{
    keepKeyGoingDown();
}
