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

  const say = text => { status.textContent = text; };
  const showNotice = (text, offerRestart) => {
    noticeText.textContent = text;
    restart.hidden = !offerRestart;
    notice.hidden = false;
  };
  restart.addEventListener('click', () => location.reload());

  const reason = error => (error && (error.message || error.name)) || String(error);
  const keep = () => new Promise((resolve, reject) =>
    program.FS.syncfs(false, error => error ? reject(error) : resolve()));
  const home = () => program.vandrelHome;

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
      program.FS.unlink(`${home()}/${relative}`);
      await keep();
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

  const list = () => {
    if (!program)
      return;
    document.getElementById('home').textContent = home();
    stored.replaceChildren();
    let files = [];
    try {
      files = storedFiles();
    } catch (error) {
      say(`The stored files cannot be listed: ${reason(error)}`);
    }
    for (const relative of files) {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.textContent = relative;
      item.append(name,
                  button('Download', `Download ${relative}`, () => download(`${home()}/${relative}`)),
                  button('Delete', `Delete ${relative}`, () => remove(relative)));
      stored.appendChild(item);
    }
    if (files.length === 0) {
      const item = document.createElement('li');
      item.textContent = 'Nothing yet.';
      stored.appendChild(item);
    }
  };

  // Brings files from the computer into the home folder; a name that is
  // stored already is replaced only when the user says so.
  const bringIn = async files => {
    if (!program)
      return;
    if (program.vandrelStorageError) {
      say(`This browser keeps no files here: ${program.vandrelStorageError}`);
      return;
    }
    const said = [];
    for (const file of files) {
      if (!/\.83b$/i.test(file.name)) {
        said.push(`${file.name} is not an .83B file, so it was not brought in.`);
        continue;
      }
      if (file.size > largestImport) {
        said.push(`${file.name} is too large for a sprite file, so it was not brought in.`);
        continue;
      }
      const path = `${home()}/${file.name}`;
      if (program.FS.analyzePath(path).exists
          && !confirm(`"${file.name}" is stored already. Replace it?`)) {
        said.push(`${file.name} was kept as it was.`);
        continue;
      }
      try {
        program.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
        await keep();
        said.push(`Brought in ${file.name}.`);
      } catch (error) {
        said.push(`${file.name} was not kept: ${reason(error)}`);
      }
    }
    say(said.join(' '));
    list();
  };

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

  // Before the program starts: the home folder in the browser's own storage
  // (IndexedDB), its files read in. Where the browser keeps no storage
  // (private browsing, say) the folder still works for this visit, and every
  // save says that it could not be kept: vandrelStorageError holds the reason.
  // The home folder is emscripten's, the one Qt names as the user's home.
  const keepHomeFolder = module => {
    const folder = '/home/web_user';
    module.vandrelHome = folder;
    module.vandrelStorageError = '';
    const failed = error => {
      module.vandrelStorageError = reason(error);
      console.warn('Vandrel: the browser keeps no files:', module.vandrelStorageError);
    };
    try {
      module.FS.mkdirTree(folder);
      module.FS.mount(module.FS.filesystems.IDBFS, {}, folder);
    } catch (error) {
      failed(error);
      return;
    }
    module.addRunDependency('vandrel-storage');
    try {
      module.FS.syncfs(true, error => {
        if (error)
          failed(error);
        module.removeRunDependency('vandrel-storage');
      });
    } catch (error) {
      failed(error);
      module.removeRunDependency('vandrel-storage');
    }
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
