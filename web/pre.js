// Runs inside the game's module before main: the settings store on IndexedDB, and the script
// a page address names.

// main returns at once when it has started the loop; any other status means the game could not
// start (a bad option, a script that cannot be read), and the page is told as at a run's end.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (EXITSTATUS && Module['onGameEnd']) Module['onGameEnd'](EXITSTATUS);
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The store's folder is IndexedDB's (IDBFS): read in before the game starts, written back
  // after each save (Module.syncStore, called by the store once its new file is in place).
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  let syncing = false;
  let again = false;
  function sync() {
    if (syncing) {
      again = true;  // one more pass once this one is done: the newest save is written last
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('hexpop: cannot keep the progress in the browser: ' + error);
      if (again) {
        again = false;
        sync();
      }
    });
  }
  Module['syncStore'] = sync;

  // A script is fetched only from the page's own site; the game reads it from its own file
  // system, and says plainly when it is missing. True once a script file (NAME.script) is in
  // place: any other file of the site (the page itself, say) is no test's script.
  function fetchScript(script) {
    FS.mkdir('/scripts');
    let url = null;
    try {
      url = new URL(script, location.href);
    } catch (error) {
      url = null;
    }
    if (url === null || url.origin !== location.origin) {
      console.error('hexpop: a script is read only from beside the page: ' + script);
      return Promise.resolve(false);
    }
    addRunDependency('script');
    return fetch(url.href, { cache: 'no-store' })
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.text();
      })
      .then(function (text) {
        FS.writeFile('/scripts/page.script', text);
        return url.pathname.endsWith('.script');
      })
      .catch(function (error) {
        console.error('hexpop: cannot fetch the script ' + script + ': ' + error.message);
        return false;
      })
      .finally(function () {
        removeRunDependency('script');
      });
  }
  const script = Module['pageScript'];
  const scriptReady = script === null || script === undefined ? Promise.resolve(true) : fetchScript(script);

  // A fresh start empties the store, and has written the empty store back, before the game
  // reads it. With a script, only once the script is in place: a run that cannot start erases
  // nothing.
  function erase(done) {
    for (const name of FS.readdir('/store')) {
      if (name !== '.' && name !== '..') FS.unlink('/store/' + name);
    }
    FS.syncfs(false, function (error) {
      if (error) console.error('hexpop: cannot keep the progress in the browser: ' + error);
      done();
    });
  }

  addRunDependency('store');
  FS.syncfs(true, function (error) {
    if (error) console.error('hexpop: cannot read the progress kept in the browser: ' + error);
    if (!Module['freshStore']) {
      removeRunDependency('store');
      return;
    }
    scriptReady.then(function (fetched) {
      if (fetched) {
        erase(function () {
          removeRunDependency('store');
        });
      } else {
        removeRunDependency('store');
      }
    });
  });
});
