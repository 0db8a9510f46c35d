// The page around the game: the options from the address, the loading bar, sound unlocked by
// the first touch, the browser's back gesture as the back key, and the offline cache.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.getElementById('bar');
  const message = document.getElementById('message');

  // ?script=FILE plays FILE, fetched from beside the page, as --script does; ?seed=N seeds the
  // random source; ?fresh=1 starts from an empty store; ?renderer, ?scene and #level=CODE
  // below. Nothing else of the address reaches the game. The seed is passed as it stands: the
  // game's own option check refuses a bad one.
  const args = [];
  const script = params.get('script');
  if (script !== null) args.push('--script', '/scripts/page.script');
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  // #level=CODE plays a shared level at once, as --level does; the game checks the code and,
  // on the web, tells a bad one in the console and starts as usual.
  const hash = new URLSearchParams(location.hash.slice(1));
  if (hash.has('level')) args.push('--level', hash.get('level'));
  // ?renderer=software draws without WebGL (the game checks the value, as for --renderer).
  if (params.has('renderer')) args.push('--renderer', params.get('renderer'));
  // ?scene=Editor starts in the level editor, as --scene does (the game refuses an unknown name).
  if (params.has('scene')) args.push('--scene', params.get('scene'));

  // A fresh start is for tests, which always play a script. Any other link that asks for one
  // (anyone can send such a link) erases the progress only when the player agrees, and the
  // option leaves the address, so that a reload does not ask again.
  let fresh = false;
  if (params.get('fresh') === '1') {
    if (script !== null) {
      fresh = true;
    } else {
      fresh = window.confirm('Erase all your progress in Hexpop and start again from the first level?');
      params.delete('fresh');
      const query = params.toString();
      history.replaceState(history.state, '', location.pathname + (query ? '?' + query : '') + location.hash);
    }
  }

  // The progress lives in IndexedDB, which a browser short of space may clear unless the site
  // asked to keep it.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persisted()
      .then((kept) => kept || navigator.storage.persist())
      .then((kept) => {
        if (!kept) console.warn('hexpop: the browser may clear the progress when it runs short of space');
      })
      .catch(() => {});
  }

  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  function show(text) {
    loading.style.display = 'none';
    message.textContent = text;
    message.style.display = 'block';
  }

  // Browsers start audio suspended until the player touches the page: every audio context
  // the game makes is resumed by the first touch, click or key.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    window[name] = class extends Base {
      constructor(...rest) {
        super(...rest);
        contexts.push(this);
      }
    };
  }
  function unlockSound() {
    for (const context of contexts) {
      if (context.state !== 'running') context.resume().catch(() => {});
    }
  }
  for (const type of ['touchend', 'pointerup', 'keydown', 'mousedown']) {
    window.addEventListener(type, unlockSound, { capture: true, passive: true });
  }

  // The browser's back gesture (or button) is the game's back key, as a phone's is: a page
  // state is kept pushed, and going back from it sends Escape down and up.
  function sendBack() {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
      // SDL reads the key from the legacy keyCode, which a made event leaves at 0.
      Object.defineProperty(event, 'keyCode', { get: () => 27 });
      Object.defineProperty(event, 'which', { get: () => 27 });
      window.dispatchEvent(event);
    }
  }
  let backArmed = false;
  function armBack() {
    if (backArmed) return;
    history.pushState({ hexpop: true }, '');
    backArmed = true;
  }
  window.addEventListener('popstate', () => {
    if (!backArmed) return;
    backArmed = false;
    sendBack();
    armBack();
  });

  // The player's levels travel as files: the game hands one to download (a Blob link, named
  // by the game) and asks for one to import (the file picker); the chosen file is written into
  // the game's memory and read there through its own checks, as any level file.
  function offerDownload(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  const picker = document.createElement('input');
  picker.type = 'file';
  picker.accept = '.level,text/plain';
  picker.hidden = true;
  document.body.appendChild(picker);
  picker.addEventListener('change', () => {
    const file = picker.files && picker.files[0];
    picker.value = '';
    if (!file) return;
    // No more than the game reads of a level file: a bigger one is refused there too.
    if (file.size > 64 * 1024) {
      console.error('hexpop: cannot import ' + file.name + ': it is larger than 64 KiB');
      return;
    }
    file.arrayBuffer().then((bytes) => {
      if (window.Module.importFile) window.Module.importFile(new Uint8Array(bytes));
    }).catch((error) => console.error('hexpop: cannot read ' + file.name + ': ' + error));
  });

  // The game's data packages, named by their digest in the page (NAME.DIGEST.data:SIZE), are
  // fetched at once, beside the game's code; pre.js unpacks them before the game starts. The
  // bar shows how much of them has come.
  const packages = document.querySelector('meta[name="hexpop-data"]').content.split(' ').map((entry) => {
    const [file, size] = entry.split(':');
    return { file: file, size: Number(size), received: 0 };
  });
  const dataSize = packages.reduce((sum, item) => sum + item.size, 0);
  function fetchPackage(item) {
    return fetch(item.file).then(async (response) => {
      if (!response.ok) throw new Error(item.file + ': ' + response.status + ' ' + response.statusText);
      const body = new Uint8Array(item.size);
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (item.received + value.length > item.size) throw new Error(item.file + ': longer than the page says');
        body.set(value, item.received);
        item.received += value.length;
        bar.style.width = (100 * packages.reduce((sum, each) => sum + each.received, 0) / Math.max(1, dataSize)) + '%';
      }
      if (item.received !== item.size) throw new Error(item.file + ': shorter than the page says');
      return body;
    });
  }
  const wasm = document.querySelector('meta[name="hexpop-wasm"]').content;

  window.Module = {
    offerDownload: offerDownload,
    chooseFile: () => picker.click(),
    canvas: canvas,
    dataPackages: packages.map(fetchPackage),
    // The game's code asks for hexpop.wasm by the name it was linked with.
    locateFile: (name, prefix) => (name === 'hexpop.wasm' ? wasm : prefix + name),
    arguments: args,
    pageScript: script,
    freshStore: fresh,
    // Each line the game writes, a report line among them, is one console line.
    print: (line) => console.log(line),
    // The game's warnings are the console's warnings; the rest of stderr is its errors.
    printErr: (line) => (line.startsWith('warning: ') ? console.warn(line) : console.error(line)),
    onRuntimeInitialized: () => {
      bar.style.width = '100%';
      loading.style.display = 'none';
      canvas.focus();
      armBack();
      keepOffline();
    },
    // The run ended: a script played to its end, the player left from the map, or the game
    // could not start (a bad option, a missing script).
    onGameEnd: (status) => {
      window.hexpopEnded = { status: status };
      if (status !== 0) {
        show('The game stopped (status ' + status + '); the console says why.');
      } else if (script === null) {
        show('Thanks for playing. Reload the page to play again.');
      }
    },
    onAbort: (what) => show('The game stopped: ' + what),
  };

  // Every file of the game is cached by the service worker, so the game starts offline. It is
  // installed once the game has its files: its copies then come from the browser's cache
  // instead of a second download beside the first.
  function keepOffline() {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('hexpop: no offline cache: ' + error));
    }
  }
})();
