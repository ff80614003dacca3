#include "systemsetup.h"

#include <QDir>

#include <emscripten.h>

namespace {

// The home folder lives in the browser's own storage (IndexedDB), read in
// before the first window opens, so saved sprites and sources survive a
// reload and a closed tab. Where the browser keeps no storage (private
// browsing, say) the folder still works for this visit, and every save says
// that it could not be kept; Module.vandrelStorageError holds the reason.
EM_ASYNC_JS(void, mountStorage, (const char *home), {
    const folder = UTF8ToString(home);
    Module.vandrelHome = folder;
    Module.vandrelStorageError = '';
    try {
        FS.mkdirTree(folder);
        FS.mount(FS.filesystems.IDBFS, {}, folder);
        await new Promise((resolve, reject) =>
            FS.syncfs(true, error => error ? reject(error) : resolve()));
    } catch (error) {
        Module.vandrelStorageError = (error && error.message) ? error.message : String(error);
        console.warn('Vandrel: the browser keeps no files:', Module.vandrelStorageError);
    }
    if (typeof Module.vandrelStorageReady === 'function')
        Module.vandrelStorageReady();
});

}

void prepareSystem()
{
    mountStorage(QDir::homePath().toUtf8().constData());
}
