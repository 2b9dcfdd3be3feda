// Starts the game in the page: loads the program and its data with a
// progress bar, keeps the scores in the browser's storage (saved at once when
// the page may go away), lets one tab of the site play at a time, and says in
// plain words what to do where the page cannot run. The page's Module object
// (index.html) is completed here.
"use strict";
(() => {
  const BUILD = '@NUMBRINA_BUILD@';
  // The sizes of the files loaded: a compressed transfer does not tell them.
  const FILES = { 'numbrina.wasm': Number('@NUMBRINA_WASM_SIZE@'), 'numbrina.data': Number('@NUMBRINA_DATA_SIZE@') };
  const body = document.body;
  const Module = window.Module;

  // The names of what is kept for the site's folder (index.html).
  const { folder: sitePath, store } = window.NumbrinaSite;
  const siteKey = 'numbrina:' + sitePath;
  Module.numbrinaStore = store;
  Module.numbrinaBuild = BUILD;

  // --- Notices -------------------------------------------------------------

  const noticeText = document.getElementById('notice-text');
  const noticeButton = document.getElementById('notice-button');
  let stopped = false;

  // A notice instead of the game; with a button when action is given.
  function notice(text, label, action) {
    noticeText.textContent = text;
    noticeButton.hidden = !action;
    noticeButton.textContent = label || '';
    noticeButton.onclick = action || null;
    body.classList.add('notice');
    if (action) noticeButton.focus();
  }

  // Hides the notice of another tab playing; one saying the page cannot run stays.
  function hideNotice() {
    if (!stopped) body.classList.remove('notice');
  }

  // The page cannot run: the reason, and what to do (a reload, after what the
  // text says, when one can help).
  function cannotRun(text, detail, reload = true) {
    stopped = true;
    if (detail) console.error('numbrina:', detail);
    if (reload) notice(text, 'Muat ulang', () => location.reload()); else notice(text);
  }

  const MESSAGES = {
    file: 'Numbrina tidak bisa berjalan dari berkas yang dibuka langsung (file://). ' +
          'Buka Numbrina lewat alamat web (http:// atau https://): pasang folder ini di server web ' +
          'sekolah, atau jalankan server web di komputer ini (misalnya perintah ' +
          '"python3 -m http.server 8080" di folder ini) lalu buka http://127.0.0.1:8080/.',
    wasm: 'Browser ini tidak bisa menjalankan Numbrina karena WebAssembly tidak tersedia atau dimatikan. ' +
          'Pakai Chrome, Edge, Firefox atau Safari versi terbaru.',
    storage: 'Browser menolak menyimpan data untuk situs ini, jadi nilai tidak bisa disimpan. ' +
             'Izinkan situs ini menyimpan data (pengaturan "cookie dan data situs"), jangan pakai ' +
             'jendela penyamaran (incognito), lalu muat ulang halaman ini.',
    network: 'Permainan gagal dimuat karena sambungan ke server terputus. ' +
             'Periksa sambungan internet, lalu muat ulang halaman ini.',
    otherTab: 'Numbrina sudah terbuka di tab lain. Satu browser memainkan satu permainan ' +
              'sekaligus, supaya nilai tidak saling menimpa.',
    waiting: 'Menunggu tab lain menyimpan nilai\u2026',
    noAnswer: 'Tab lain tidak menjawab. Tutup tab itu; permainan di sini mulai dengan sendirinya.',
    storageFull: 'Penyimpanan penuh atau ditolak browser: nilai belum tersimpan. Permainan berjalan terus ' +
                 'dan nilai disimpan lagi setiap kali bertambah; kosongkan ruang di perangkat ini supaya tersimpan.',
    endedUnstored: 'Permainan sudah selesai, tetapi nilai terakhir belum tersimpan: penyimpanan browser penuh.',
  };

  if (location.protocol === 'file:') return cannotRun(MESSAGES.file, null, false);
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    return cannotRun(MESSAGES.wasm, null, false);
  if (typeof indexedDB === 'undefined' || indexedDB === null) return cannotRun(MESSAGES.storage);

  // --- One game per site in this browser ----------------------------------

  // The tab that plays holds the site's lock until its game ends; another tab
  // waits for it and may ask the playing one (on the site's channel) to save
  // and end. Where the browser offers no lock (a page not served over HTTPS)
  // the tabs ask each other on the channel: a starting tab asks who plays and
  // waits for the playing one to say it has ended.
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel(siteKey) : null;
  const TAKE_OVER = 'take-over', WHO_PLAYS = 'who-plays', PLAYING = 'playing', ENDED = 'ended';
  const TAKE_OVER_AT_START = 'numbrina-take-over';
  const ANSWER_MS = 250;
  // While this tab plays: ends its hold on the game.
  let releaseGame = null;

  function askToPlayHere() {
    notice(MESSAGES.waiting);
    if (channel) channel.postMessage(TAKE_OVER);
    setTimeout(() => { if (!releaseGame && !stopped) notice(MESSAGES.noAnswer); }, 5000);
  }

  // The tab's own note (a browser refusing storage refuses it too).
  function tabNote(change) {
    try {
      return change(sessionStorage);
    } catch (error) {
      console.warn('numbrina: no note in the tab:', error);
      return null;
    }
  }

  // A tab whose game was taken over, asked to play again, takes it back.
  const takeOverAtStart = tabNote((notes) => {
    const noted = notes.getItem(TAKE_OVER_AT_START) !== null;
    notes.removeItem(TAKE_OVER_AT_START);
    return noted;
  });

  function anotherTabPlays() {
    if (takeOverAtStart) askToPlayHere();
    else notice(MESSAGES.otherTab, 'Main di sini saja', askToPlayHere);
  }

  function claimWithLock(play) {
    const hold = () => {
      hideNotice();
      play();
      return new Promise((release) => { releaseGame = release; });
    };
    navigator.locks.request(siteKey, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      anotherTabPlays();
      navigator.locks.request(siteKey, hold);
      return undefined;
    });
  }

  function claimWithChannel(play) {
    let answered = false;
    const start = () => {
      if (releaseGame) return;
      releaseGame = () => channel.postMessage(ENDED);
      hideNotice();
      play();
    };
    channel.addEventListener('message', (event) => {
      if (releaseGame) return;
      if (event.data === PLAYING && !answered) {
        answered = true;
        anotherTabPlays();
      } else if (event.data === ENDED && answered) {
        start();
      }
    });
    channel.postMessage(WHO_PLAYS);
    setTimeout(() => { if (!answered) start(); }, ANSWER_MS);
    // A closed tab has ended its game, once its scores are on their way to the storage.
    addEventListener('pagehide', () => {
      if (!releaseGame) return;
      saveNow();
      releaseGame();
    });
  }

  const gameClaimed = new Promise((play) => {
    if (navigator.locks) claimWithLock(play);
    else if (channel) claimWithChannel(play);
    else play();
  });

  // Runs when the program runs (at once if it does).
  const whenRunning = [];
  function onceRunning(call) {
    if (Module.calledRun) call(); else whenRunning.push(call);
  }

  if (channel) channel.addEventListener('message', (event) => {
    // Only the tab that plays answers.
    if (!releaseGame || body.classList.contains('ended')) return;
    if (event.data === WHO_PLAYS) channel.postMessage(PLAYING);
    if (event.data !== TAKE_OVER) return;
    // It saves and ends as a closed program does.
    Module.numbrinaEndReason = 'other-tab';
    onceRunning(() => Module._numbrina_end_session());
  });

  // --- The end notice ------------------------------------------------------

  const again = document.getElementById('again');
  again.addEventListener('click', () => {
    if (Module.numbrinaEndReason === 'other-tab') tabNote((notes) => notes.setItem(TAKE_OVER_AT_START, '1'));
    location.reload();
  });

  // Called by the program when the game has ended: the site's lock is free for
  // another tab, and Enter or a tap on the focused button plays again.
  Module.numbrinaEnded = () => {
    const endedText = document.getElementById('ended-text');
    if (Module.numbrinaEndReason === 'other-tab') {
      endedText.textContent = 'Permainan dilanjutkan di tab lain. Nilai sudah disimpan.';
      again.textContent = 'Main di sini';
    }
    body.classList.add('ended');
    again.focus();
    // Another tab reads the storage only after this one's last write.
    const stored = Module.numbrinaStored ? Module.numbrinaStored() : Promise.resolve(true);
    stored.then((all) => {
      if (!all) endedText.textContent = MESSAGES.endedUnstored;
      if (releaseGame) releaseGame();
      releaseGame = null;
    });
  };

  // A write the browser refused is said once; the game plays on and writes
  // the files again with its next save.
  let storageFailureSaid = false;
  Module.numbrinaStorageFailed = () => {
    if (storageFailureSaid || stopped || body.classList.contains('ended')) return;
    storageFailureSaid = true;
    notice(MESSAGES.storageFull, 'Lanjut main', () => {
      hideNotice();
      Module.canvas.focus();
    });
  };

  // --- Saving when the page may vanish ------------------------------------

  // The program's urgent save: the files are written to IndexedDB in a
  // transaction started and committed at once (Module.numbrinaUrgent), with
  // any file whose write was still to come.
  function saveNow() {
    if (!Module.calledRun || body.classList.contains('ended')) return;
    Module.numbrinaUrgent = true;
    try {
      Module._numbrina_save_now();
    } finally {
      Module.numbrinaUrgent = false;
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveNow();
  });
  addEventListener('pagehide', saveNow);
  document.addEventListener('freeze', saveNow);

  // --- The stored scores --------------------------------------------------

  Module.preRun = (Module.preRun || []).concat([() => {
    // The scores live in the browser's IndexedDB, mounted at the site's folder.
    // They are read when this tab may play, not before: a tab that played
    // meanwhile has stored its last answers by then. The game starts with them.
    FS.mkdirTree(store);
    FS.mount(IDBFS, {}, store);
    Module.addRunDependency('numbrina-store');
    gameClaimed.then(() => FS.syncfs(true, (error) => {
      if (error) return cannotRun(MESSAGES.storage, error);
      Module.removeRunDependency('numbrina-store');
    }));
  }]);

  const pageReady = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    performance.mark('numbrina-runtime-ready');
    // The working folder holds the package's data and the saved files.
    for (const name of FS.readdir(store)) {
      const path = store + '/' + name;
      if (name === '.' || name === '..' || !FS.isFile(FS.stat(path).mode)) continue;
      FS.writeFile('/data/' + name, FS.readFile(path));
    }
    if (pageReady) pageReady();
    FS.chdir('/data');
  };

  Module.postRun = (Module.postRun || []).concat([() => {
    performance.mark('numbrina-running');
    body.classList.add('running');
    // The scores should outlast the browser's clean-ups of a full disk.
    // Asked until granted, so that a browser asking its user asks no more after a yes.
    if (navigator.storage && navigator.storage.persist && navigator.storage.persisted)
      navigator.storage.persisted().then((kept) => kept || navigator.storage.persist())
        .catch((error) => console.warn('numbrina: storage not kept:', error));
    for (const call of whenRunning.splice(0)) call();
    // The site is kept for playing offline (its files fetched and stored by
    // the service worker) once the name entry is on the screen, so that this
    // work does not hold up the game's start.
    if (!('serviceWorker' in navigator)) return;
    const keepOffline = () => navigator.serviceWorker.register('sw.js')
      .catch((error) => console.warn('numbrina: no offline copy:', error));
    if (document.hidden) keepOffline();
    else requestAnimationFrame(() => setTimeout(keepOffline));
  }]);

  // --- Loading -------------------------------------------------------------

  const statusText = document.getElementById('status-text');
  const progress = document.getElementById('progress');
  const total = FILES['numbrina.wasm'] + FILES['numbrina.data'];
  let loaded = 0;
  // Megabytes with one decimal, as Indonesian writes them ("2,5"); written
  // by hand: the browser's number formats load their locale data first,
  // which held up the page's start by 40-70 ms on a busy machine. The files
  // are far below a thousand megabytes (no grouping of thousands).
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1).replace('.', ',');
  let progressFrame = 0;

  function drawProgress() {
    progressFrame = 0;
    progress.max = total;
    progress.value = Math.min(loaded, total);
    statusText.textContent = 'Memuat permainan\u2026 ' + megabytes(Math.min(loaded, total)) +
                             ' dari ' + megabytes(total) + ' MB';
  }

  // The bytes come in many small parts: the bar is drawn once a frame, so
  // that the page's thread stays free for the files and the program's start.
  function showProgress(bytes) {
    loaded += bytes;
    if (!progressFrame) progressFrame = requestAnimationFrame(drawProgress);
  }

  // A file of the site, its bytes counted as they come. The browser puts the
  // file together itself and tells how much has come a few times a second
  // (the bytes after decompressing), which leaves the page's thread free.
  function download(name) {
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      let counted = 0;
      const count = (bytes) => {
        showProgress(bytes - counted);
        counted = bytes;
      };
      request.open('GET', name);
      request.responseType = 'arraybuffer';
      request.onprogress = (event) => count(event.loaded);
      request.onload = () => {
        if (request.status !== 200) return reject(new Error(name + ': HTTP ' + request.status));
        count(request.response.byteLength);
        return resolve(request.response);
      };
      request.onerror = () => reject(new Error(name + ': no answer from the server'));
      request.send();
    });
  }

  // A response's bytes counted as they come (into one buffer of the size the
  // build gave, grown if the file is larger).
  async function countedBytes(name, response) {
    if (!response.body) {
      const whole = await response.arrayBuffer();
      showProgress(whole.byteLength);
      return whole;
    }
    const reader = response.body.getReader();
    let whole = new Uint8Array(FILES[name]);
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (size + value.length > whole.length) {
        const larger = new Uint8Array(Math.max(size + value.length, whole.length * 2));
        larger.set(whole.subarray(0, size));
        whole = larger;
      }
      whole.set(value, size);
      size += value.length;
      showProgress(value.length);
    }
    return size === whole.length ? whole.buffer : whole.slice(0, size).buffer;
  }

  // The program, compiled by the browser as its bytes come (which also lets
  // the browser keep the compiled code for the next visit); the bar counts
  // the bytes of a copy of the stream. A server that does not name the file
  // application/wasm, or a browser without streams, has it compiled once
  // all its bytes are in.
  async function compileProgram(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    const type = response.headers.get('Content-Type') || '';
    if (!type.startsWith('application/wasm') || !response.body || typeof WebAssembly.compileStreaming !== 'function')
      return WebAssembly.compile(await countedBytes(name, response));
    const counting = response.clone().body.getReader();
    const count = async () => {
      for (let part = await counting.read(); !part.done; part = await counting.read()) showProgress(part.value.length);
    };
    const [compiled] = await Promise.all([WebAssembly.compileStreaming(response), count()]);
    return compiled;
  }

  drawProgress();
  // The program is compiled while it and its data still come.
  const program = compileProgram('numbrina.wasm');
  Promise.all([program, download('numbrina.data')]).then(([compiled, data]) => {
    if (stopped) return;
    performance.mark('numbrina-files-loaded');
    cancelAnimationFrame(progressFrame);
    drawProgress();
    statusText.textContent = 'Menyiapkan permainan\u2026';
    Module.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled),
        (error) => cannotRun(MESSAGES.wasm, error));
      return {};
    };
    Module.getPreloadedPackage = (name) => (name.endsWith('numbrina.data') ? data : null);
    const script = document.createElement('script');
    script.src = 'numbrina.js';
    script.onerror = () => cannotRun(MESSAGES.network, 'numbrina.js did not load');
    body.appendChild(script);
  }, (error) => cannotRun(error instanceof WebAssembly.CompileError ? MESSAGES.wasm : MESSAGES.network, error));
})();
