// The browser's lasting storage of the files below the home folder: one
// record a file in IndexedDB, each written and removed on its own, so that
// copies of the site open at once (two tabs, the installed app beside a tab)
// never remove what another stored, and each learns at once what another
// stored or removed. The records keep the layout that the site's earlier
// versions wrote through emscripten's IDBFS (a database named by the folder,
// its FILE_DATA store keyed by path, each value the file's time, mode and
// bytes), so what those versions stored is read as it is.
'use strict';

// eslint-disable-next-line no-unused-vars
const openFileStore = (() => {
  const version = 21;
  const storeName = 'FILE_DATA';
  const fileMode = 0o100666;
  const reason = error => (error && (error.message || error.name)) || String(error);

  const answer = request => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = event => {
      event.preventDefault();
      reject(request.error);
    };
  });

  // Settles once the transaction is committed, or with why it was not: a
  // refused write, a full store, or the browser ending it half-way, when
  // none of its writes are kept.
  const committed = transaction => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = event => reject(event.target.error);
    transaction.onabort = () => reject(transaction.error
      || new DOMException('The browser stopped the write before it was kept.', 'AbortError'));
  });

  const openDatabase = name => new Promise((resolve, reject) => {
    const opening = indexedDB.open(name, version);
    opening.onupgradeneeded = () => {
      const files = opening.result.objectStoreNames.contains(storeName)
        ? opening.transaction.objectStore(storeName)
        : opening.result.createObjectStore(storeName);
      if (!files.indexNames.contains('timestamp'))
        files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    opening.onsuccess = () => {
      // A later version of the site that changes the layout takes over.
      opening.result.onversionchange = () => opening.result.close();
      resolve(opening.result);
    };
    opening.onerror = event => {
      event.preventDefault();
      reject(opening.error);
    };
  });

  const parentOf = path => path.substring(0, path.lastIndexOf('/')) || '/';

  // fs: the program's file system; home: the folder kept; changed: called
  // after the files there changed, here or in another open copy.
  return ({ fs, home, changed }) => {
    const inside = path => typeof path === 'string' && path.startsWith(`${home}/`);
    const channel = typeof BroadcastChannel === 'function'
      ? new BroadcastChannel(`vandrel-files:${home}`) : null;
    const database = openDatabase(home);
    database.catch(() => {});
    let read = false;

    // Every step that reads or writes the store, and puts what it found into
    // the file system, runs after the one before has ended. So the file
    // system always holds what the store held at the last step's end, and a
    // step's answer never lands on top of a later one.
    let last = Promise.resolve();
    const inOrder = step => {
      const run = last.then(step);
      last = run.catch(() => {});
      return run;
    };

    // Puts a record into the file system as the store holds it; none means
    // the file is no longer stored.
    const place = (path, record) => {
      if (!record) {
        const found = fs.analyzePath(path);
        if (found.exists && fs.isFile(found.object.mode))
          fs.unlink(path);
        return;
      }
      if (fs.isDir(record.mode)) {
        fs.mkdirTree(path);
        return;
      }
      fs.mkdirTree(parentOf(path));
      fs.writeFile(path, record.contents);
      const time = new Date(record.timestamp).getTime();
      fs.utime(path, time, time);
    };

    const placeEach = entries => {
      for (const [path, record] of entries) {
        try {
          place(path, record);
        } catch (failure) {
          console.warn(`Vandrel: the stored ${path} cannot be read:`, reason(failure));
        }
      }
    };

    const transaction = async mode => (await database).transaction(storeName, mode);
    const reading = async () => (await transaction('readonly')).objectStore(storeName);

    const refresh = path => inOrder(async () => {
      placeEach([[path, await answer((await reading()).get(path))]]);
    });

    const write = (path, record) => inOrder(async () => {
      const writing = await transaction('readwrite');
      const done = committed(writing);
      const files = writing.objectStore(storeName);
      try {
        if (record)
          files.put(record, path);
        else
          files.delete(path);
      } catch (failure) {
        writing.abort();
        await done.catch(() => {});
        throw failure;
      }
      await done;
      placeEach([[path, record]]);
      channel?.postMessage({ path });
    });

    // A write that was not kept leaves the file as the store holds it, as a
    // failed save leaves a file on a disk.
    const writeOrUndo = async (path, record) => {
      try {
        await write(path, record);
      } catch (failure) {
        await refresh(path).catch(() => {});
        throw failure;
      }
    };

    // The other copies' news, taken after whatever this copy is doing now.
    channel?.addEventListener('message', event => {
      const { path } = event.data || {};
      if (inside(path))
        refresh(path).then(changed, failure => console.warn(
          `Vandrel: ${path}, changed in another window, cannot be read:`, reason(failure)));
    });

    const ready = inOrder(async () => {
      const files = await reading();
      const [paths, records] = await Promise.all([answer(files.getAllKeys()),
                                                  answer(files.getAll())]);
      placeEach(paths.map((path, i) => [path, records[i]]).filter(([path]) => inside(path)));
    }).then(() => '', failure => {
      console.warn('Vandrel: the browser keeps no files:', reason(failure));
      return reason(failure);
    }).finally(() => {
      read = true;
      changed();
    });

    let waiting = 0;
    const recordOf = (bytes, time = Date.now()) =>
      ({ timestamp: new Date(time), mode: fileMode, contents: bytes });

    return {
      // Settles once the stored files are in the file system: the reason
      // the browser keeps none, or an empty string.
      ready,
      isRead: () => read,
      // Calls back once they are; waiting says how many calls are due.
      whenRead: callback => {
        ++waiting;
        ready.then(() => {
          --waiting;
          callback();
        });
      },
      waiting: () => waiting,
      // Keeps the file that the program has just written at path.
      keep: path => {
        const record = recordOf(fs.readFile(path), fs.stat(path).mtime.getTime());
        return writeOrUndo(path, record);
      },
      // Writes bytes at path and keeps them.
      store: (path, bytes) => writeOrUndo(path, recordOf(bytes)),
      remove: path => writeOrUndo(path, null),
      has: path => inOrder(async () => (await answer((await reading()).count(path))) > 0),
    };
  };
})();
