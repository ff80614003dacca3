// The page around Vandrel: starts the program in the screen element, tells
// when it has ended, and keeps the files panel, which lists what the browser
// stores, brings .83B files in from the computer and hands stored files back.
'use strict';

(() => {
  const screen = document.getElementById('screen');
  const stored = document.getElementById('stored');
  const status = document.getElementById('files-status');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const restart = document.getElementById('restart');
  const largestImport = 1024 * 1024;
  let program = null;

  const keeping = document.getElementById('keeping');
  const say = text => { status.textContent = text; };
  const showNotice = (text, offerRestart) => {
    noticeText.textContent = text;
    restart.hidden = !offerRestart;
    notice.hidden = false;
  };
  restart.addEventListener('click', () => location.reload());

  const reason = error => (error && (error.message || error.name)) || String(error);
  const home = () => program.vandrelHome;
  const files = () => program.vandrelFiles;

  // Every file below the home folder, as paths relative to it.
  const storedFiles = (folder = home(), prefix = '') => {
    const found = [];
    for (const name of program.FS.readdir(folder)) {
      if (name === '.' || name === '..')
        continue;
      const path = `${folder}/${name}`;
      const mode = program.FS.stat(path).mode;
      if (program.FS.isDir(mode))
        found.push(...storedFiles(path, `${prefix}${name}/`));
      else if (program.FS.isFile(mode))
        found.push(prefix + name);
    }
    return found.sort();
  };

  // Hands a file of the program's file system to the browser as a download
  // of the same name: a stored file from the panel, or one the program has
  // just written.
  const download = file => {
    const bytes = program.FS.readFile(file);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = file.substring(file.lastIndexOf('/') + 1);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };

  const remove = async relative => {
    if (!confirm(`Delete "${relative}" from this browser's storage?`))
      return;
    try {
      await files().remove(`${home()}/${relative}`);
      say(`Deleted ${relative}.`);
    } catch (error) {
      say(`${relative} was not deleted: ${reason(error)}`);
    }
    list();
  };

  const button = (text, label, action) => {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.setAttribute('aria-label', label);
    element.addEventListener('click', action);
    return element;
  };

  // Once there is something to keep, the browser is asked to keep the stored
  // files: otherwise it may remove a site's storage to free space, and Safari
  // does after weeks without a visit. A refusal, or a browser that cannot be
  // asked, changes nothing else: the files stay for as long as it keeps them,
  // and every save is downloaded as well.
  const kept = () => {
    keeping.textContent = 'This browser keeps stored files until its site data is cleared. '
      + 'Each file you save is also downloaded.';
  };
  let askedToKeep = false;
  const askToKeep = () => {
    const storage = navigator.storage;
    if (askedToKeep || !storage || typeof storage.persist !== 'function')
      return;
    askedToKeep = true;
    Promise.resolve()
      .then(() => storage.persist())
      .then(granted => { if (granted === true) kept(); })
      .catch(error => console.warn('Vandrel: the browser was not asked to keep the stored files:',
                                   reason(error)));
  };
  if (typeof navigator.storage?.persisted === 'function') {
    Promise.resolve()
      .then(() => navigator.storage.persisted())
      .then(granted => {
        if (granted === true) {
          askedToKeep = true;
          kept();
        }
      })
      .catch(() => {});
  }

  // The panel's entry for each stored file, made once and kept while the
  // file is stored, and its line while there is none to show.
  const entries = new Map();
  const entry = relative => {
    if (!entries.has(relative)) {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.textContent = relative;
      item.append(name,
                  button('Download', `Download ${relative}`, () => download(`${home()}/${relative}`)),
                  button('Delete', `Delete ${relative}`, () => remove(relative)));
      entries.set(relative, item);
    }
    return entries.get(relative);
  };
  const line = text => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  };

  // Shows these items in the panel, in this order. An item that stays is not
  // taken out of the page, even for a moment: the keyboard stays on its
  // button, and a click on it lands, while another open copy stores a file.
  const show = items => {
    for (const child of [...stored.children]) {
      if (!items.includes(child))
        child.remove();
    }
    let next = stored.firstChild;
    for (const item of items) {
      if (item === next)
        next = next.nextSibling;
      else
        stored.insertBefore(item, next);
    }
  };

  // Re-lists the panel, and tells the program, in a turn of its own, that
  // the stored files may have changed, so that its file lists follow.
  const list = () => {
    if (!program?.vandrelFiles)
      return;
    setTimeout(() => program?._vandrelStoredFilesChanged?.(), 0);
    document.getElementById('home').textContent = home();
    if (!files().isRead()) {
      show([line('Reading them\u2026')]);
      return;
    }
    let listed = [];
    try {
      listed = storedFiles();
    } catch (error) {
      say(`The stored files cannot be listed: ${reason(error)}`);
    }
    if (listed.length > 0)
      askToKeep();
    for (const relative of [...entries.keys()]) {
      if (!listed.includes(relative))
        entries.delete(relative);
    }
    show(listed.length > 0 ? listed.map(entry) : [line('Nothing yet.')]);
  };

  // Brings files from the computer into the home folder; a name that is
  // stored already is replaced only when the user says so.
  const bringIn = async chosen => {
    if (!program?.vandrelFiles)
      return;
    const refused = await files().ready;
    if (refused) {
      say(`This browser keeps no files here: ${refused}`);
      return;
    }
    const said = [];
    for (const file of chosen) {
      if (!/\.83b$/i.test(file.name)) {
        said.push(`${file.name} is not an .83B file, so it was not brought in.`);
        continue;
      }
      if (file.size > largestImport) {
        said.push(`${file.name} is too large for a sprite file, so it was not brought in.`);
        continue;
      }
      const path = `${home()}/${file.name}`;
      try {
        // Asked of the store itself, which holds what every open copy stored.
        if (await files().has(path) && !confirm(`"${file.name}" is stored already. Replace it?`)) {
          said.push(`${file.name} was kept as it was.`);
          continue;
        }
        await files().store(path, new Uint8Array(await file.arrayBuffer()));
        said.push(`Brought in ${file.name}.`);
      } catch (error) {
        said.push(`${file.name} was not kept: ${reason(error)}`);
      }
    }
    say(said.join(' '));
    list();
  };

  // A click back into the program after the page had the keyboard (the
  // files panel's buttons, its picker) gives the keyboard to the window
  // clicked: Qt's browser platform hands it to a window only as it
  // activates one, and the window clicked may be active already.
  screen.addEventListener('pointerdown', event => {
    if (screen.contains(document.activeElement))
      return;
    const window = event.composedPath().find(node => node.classList?.contains('qt-window'));
    window?.querySelector('canvas.qt-window-content')?.focus({ preventScroll: true });
  }, true);

  const picker = document.getElementById('picker');
  picker.addEventListener('change', async () => {
    await bringIn([...picker.files]);
    picker.value = '';
  });
  window.addEventListener('dragover', event => {
    if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) {
      event.preventDefault();
      document.body.classList.add('dropping');
    }
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  window.addEventListener('drop', event => {
    document.body.classList.remove('dropping');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) {
      event.preventDefault();
      bringIn([...event.dataTransfer.files]);
    }
  });

  // Before the program starts: the files that this browser keeps for the
  // home folder (emscripten's, the one Qt names as the user's home) are read
  // into it alongside the start, which does not wait for them; the file
  // dialogs do. Where the browser keeps no storage (private browsing, say)
  // the folder still works for this visit, and every save says that it
  // could not be kept.
  const keepHomeFolder = module => {
    const folder = '/home/web_user';
    module.vandrelHome = folder;
    module.FS.mkdirTree(folder);
    module.vandrelFiles = openFileStore({ fs: module.FS, home: folder, changed: () => list() });
  };

  const config = {
    preRun: [keepHomeFolder],
    // Called by the program.
    vandrelOffer: file => {
      download(file);
      list();
    },
    vandrelEnded: () => {
      screen.hidden = true;
      showNotice('Vandrel has ended.', true);
    },
    qt: {
      containerElements: [screen],
      entryFunction: window.vandrel_entry,
      onLoaded: () => { notice.hidden = true; },
      onExit: exit => {
        if (exit.crashed) {
          screen.hidden = true;
          showNotice(`Vandrel stopped: ${exit.text}`, true);
        }
      },
    },
  };
  program = config;
  showNotice('Loading Vandrel\u2026', false);
  // The service worker, which keeps the site for offline use, only once the
  // program runs: its copying of the site must not slow the first start.
  const keepSite = () => {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('serviceworker.js').catch(error =>
        console.warn('Vandrel: the site is not kept for offline use:', reason(error)));
    }
  };
  qtLoad(config).then(instance => {
    program = instance;
    window.vandrel = instance;
    list();
    keepSite();
  }).catch(error => showNotice(`Vandrel could not start: ${reason(error)}`, true));
})();
