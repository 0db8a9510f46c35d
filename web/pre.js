// Runs inside the game's module before main: the game's data unpacked, the settings store on
// IndexedDB, and the script a page address names.

// main returns at once when it has started the loop; any other status means the game could not
// start (a bad option, a script that cannot be read), and the page is told as at a run's end.
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  if (EXITSTATUS && Module['onGameEnd']) Module['onGameEnd'](EXITSTATUS);
});

// The music is no part of the first download. The game asks for a track when it is due (and
// for the next one while it plays); the page fetches it, by the name music.json gives it, once
// the first frame is drawn, and writes it where the game looks for it. Until then the track is
// silence; a track that cannot be fetched is asked for again a while later.
(function () {
  let drawn = false;
  let names = null;
  const waiting = [];
  const asked = new Set();
  function fetchTrack(name, file) {
    if (asked.has(name)) return;
    asked.add(name);
    if (!drawn) {
      waiting.push([name, file]);
      return;
    }
    if (names === null) {
      names = fetch('music.json').then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.json();
      });
      names.catch(function () {
        names = null;
      });
    }
    names
      .then(function (list) {
        if (!list[name]) throw new Error('no such track');
        return fetch(list[name]);
      })
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      })
      .then(function (body) {
        // Whole or not at all: the game never sees half a track.
        const folder = file.substring(0, file.lastIndexOf('/'));
        FS.mkdirTree(folder);
        FS.writeFile(file + '.part', new Uint8Array(body));
        FS.rename(file + '.part', file);
      })
      .catch(function (error) {
        console.warn('hexpop: no music ' + name + ' yet: ' + error.message);
        setTimeout(function () {
          asked.delete(name);
        }, 30000);
      });
  }
  Module['fetchTrack'] = fetchTrack;
  Module['postRun'].push(function () {
    // Two frames: the first has then been drawn and shown.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        drawn = true;
        for (const track of waiting.splice(0)) {
          asked.delete(track[0]);
          fetchTrack(track[0], track[1]);
        }
      });
    });
  });
})();

// A file the player chose to import (web/page.js): written where the game reads it, through
// its own capped reader and level checks.
Module['importFile'] = function (bytes) {
  FS.writeFile('/tmp/chosen.level', bytes);
  Module['_hexpop_file_chosen']();
};

Module['preRun'] = Module['preRun'] || [];

// The data packages page.js has been fetching (web/pack.py writes them): each a 32-bit
// little-endian length, that much JSON listing [path, size] of each file, then the files in
// that order. Every file is in place before the game starts; a package that cannot be had
// stops the game with the reason.
Module['preRun'].push(function () {
  const packages = Module['dataPackages'] || [];
  addRunDependency('data');
  Promise.all(packages)
    .then(function (bodies) {
      for (const body of bodies) {
        const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
        const length = view.getUint32(0, true);
        const files = JSON.parse(new TextDecoder().decode(body.subarray(4, 4 + length)));
        let at = 4 + length;
        for (const entry of files) {
          const path = entry[0];
          const size = entry[1];
          if (at + size > body.length) throw new Error('a data package ends inside ' + path);
          const slash = path.lastIndexOf('/');
          FS.mkdirTree(path.substring(0, slash));
          // The file is a view of the package, which nothing else changes.
          FS.createDataFile(path.substring(0, slash), path.substring(slash + 1), body.subarray(at, at + size), true, true, true);
          at += size;
        }
      }
      removeRunDependency('data');
    })
    .catch(function (error) {
      abort('cannot load the game\'s data: ' + error.message);
    });
});

Module['preRun'].push(function () {
  // The store's folder is IndexedDB's (IDBFS): read in before the game starts, and written
  // back after each save (Module.syncStore, called by the store once its new file is in place).
  // Tabs of one site share that database: each write-through takes a lock the tabs share,
  // reads the stored files back (another tab may have saved since this one last read them),
  // has the game merge its progress with them and writes the result, so no tab wipes what
  // another one won.
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  function syncfs(populate) {
    return new Promise(function (resolve, reject) {
      FS.syncfs(populate, function (error) {
        if (error) reject(error);
        else resolve();
      });
    });
  }
  // One holder at a time across the site's tabs; without the Web Locks API (an old browser),
  // one at a time within this tab.
  let chain = Promise.resolve();
  function locked(work) {
    if (navigator.locks && navigator.locks.request) return navigator.locks.request('hexpop-store', work);
    chain = chain.then(work, work);
    return chain;
  }
  let waiting = false;
  function writeThrough() {
    if (waiting) return;  // the pass that has not started yet carries this save too
    waiting = true;
    locked(async function () {
      waiting = false;
      try {
        await syncfs(true);
        if (!Module['_hexpop_store_merge']()) return;  // the game has said why
        await syncfs(false);
      } catch (error) {
        console.error('hexpop: cannot keep the progress in the browser: ' + error);
        Module['_hexpop_store_failed']();
      }
    });
  }
  Module['syncStore'] = writeThrough;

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
  // Folders too: the player's levels are a folder of the store.
  function removeAll(folder) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (FS.isDir(FS.lstat(path).mode)) {
        removeAll(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    }
  }
  function erase(done) {
    removeAll('/store');
    // Under the tabs' lock, as every write-through: no other tab is halfway through a save.
    locked(function () {
      return syncfs(false).catch(function (error) {
        console.error('hexpop: cannot keep the progress in the browser: ' + error);
      });
    }).then(done, done);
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
