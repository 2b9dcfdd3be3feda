// The class folder: this browser's answer record also goes to the school's
// WebDAV folder of the class, as the desktop game's --kelas does, so that the
// teacher's report ("Laporan kelas", kelas.html) sees every device.
//
// A teacher sets a device up once, by opening the site with
//   #kelas=<folder URL>&akun=<user>:<password>[&nama=<device name>]
// (the part after # never reaches a server) or through "Atur kelas"; the
// setting is kept in this browser's storage for this site folder. After
// answers (at most every few seconds) and when the page is hidden, the
// device's newest month file ("<device>-<YYYY-MM>.csv", and the month before)
// is put whole into the folder with the device account. Offline or refused,
// the record stays here and goes later; a quiet line under the game says how
// it stands. Every request carries the account and no browser credentials,
// so no child ever meets a login box.
"use strict";
(() => {
  const RECORD = 'RIWAYAT.CSV';
  const HEADER = 'id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout,timed,practice';
  const KEY = 'numbrina-kelas:' + location.pathname.replace(/[^/]*$/, '');
  const FORGOTTEN_KEY = KEY + ':lupakan';
  const FORGET_LIST = 'lupakan.txt';
  const INTERVAL = 5000, LONGEST_WAIT = 300000, LOOK = 2000;
  const nav = document.getElementById('record');

  const status = document.createElement('span');
  status.id = 'kelas-status';
  status.setAttribute('role', 'status');
  const setUp = document.createElement('button');
  setUp.type = 'button';
  setUp.id = 'kelas-setup';
  setUp.textContent = 'Atur kelas';
  // The teacher's page, for a device of a class.
  const teacherPage = document.createElement('a');
  teacherPage.id = 'kelas-report';
  teacherPage.target = '_blank';
  teacherPage.rel = 'noopener';
  teacherPage.textContent = 'Laporan kelas';
  // Among the record's buttons, before the panel's close button on a touch screen.
  const close = document.getElementById('adults-close');
  if (close) close.before(setUp, teacherPage, status); else nav.append(setUp, teacherPage, status);

  const load = () => { try { return JSON.parse(localStorage.getItem(KEY)) || null; } catch (e) { return null; } };
  const store = (setting) => {
    if (setting) localStorage.setItem(KEY, JSON.stringify(setting)); else localStorage.removeItem(KEY);
  };
  let setting = load();

  // The link's setting: taken, kept, and taken out of the address (and the
  // browser's history) at once.
  function fromLink() {
    if (!location.hash.startsWith('#kelas=')) return;
    const fields = {};
    for (const part of location.hash.slice(1).split('&')) {
      const at = part.indexOf('=');
      if (at > 0) {
        try { fields[part.slice(0, at)] = decodeURIComponent(part.slice(at + 1)); } catch (e) { /* left out */ }
      }
    }
    history.replaceState(null, '', location.pathname + location.search);
    if (!/^https?:\/\//.test(fields.kelas || '') || !(fields.akun || '').includes(':')) return;
    setting = { folder: withSlash(fields.kelas), account: fields.akun, name: fields.nama || (setting && setting.name) || '' };
    store(setting);
  }
  const withSlash = (url) => url.endsWith('/') ? url : url + '/';

  // "Kelas 5A" from the folder's last part.
  const label = () => {
    const parts = new URL(setting.folder, location.href).pathname.split('/').filter((p) => p);
    return 'Kelas ' + decodeURIComponent(parts[parts.length - 1] || '').toUpperCase();
  };
  const say = (text) => {
    status.textContent = setting ? label() + (text ? ' · ' + text : '') : '';
    teacherPage.hidden = !setting;
    if (setting) teacherPage.href = 'kelas.html?kelas=' + encodeURIComponent(setting.folder);
  };

  // The record's end, read back until it holds the months wanted: the
  // device's newest month and the one before (all months: whole).
  function recordTail(whole) {
    if (!window.FS || !FS.analyzePath(RECORD).exists) return null;
    const size = FS.stat(RECORD).size;
    for (let want = 256 * 1024; ; want *= 2) {
      const start = whole ? 0 : Math.max(0, size - want);
      const bytes = new Uint8Array(size - start);
      const stream = FS.open(RECORD, 'r');
      try { FS.read(stream, bytes, 0, bytes.length, start); } finally { FS.close(stream); }
      const text = new TextDecoder().decode(bytes);
      const lines = text.split('\n');
      lines.pop();  // cut short, or the empty rest after the last line break
      if (start > 0) lines.shift();  // may be a part
      const months = monthsOf(lines);
      if (start === 0 || (months.newest && months.oldest < monthBefore(months.newest))) return months;
    }
  }

  function monthsOf(lines) {
    const parsed = [];
    let device = '', newest = '', oldest = '';
    for (const raw of lines) {
      const line = raw.endsWith('\r') ? raw.slice(0, -1) : raw;
      if (line.startsWith('"')) continue;
      const fields = line.split(',', 3);
      if (fields.length < 3 || !/^\d{4}-(0[1-9]|1[0-2])(?!\d)/.test(fields[2])) continue;
      const month = fields[2].slice(0, 7);
      parsed.push({ line, device: fields[1], month });
      if (!oldest) oldest = month;
    }
    if (parsed.length) {
      device = parsed[parsed.length - 1].device;
      for (let i = parsed.length - 1; i >= 0 && !newest; --i) if (parsed[i].device === device) newest = parsed[i].month;
    }
    return { device, newest, oldest, lines: parsed.filter((p) => p.device === device) };
  }

  function monthBefore(month) {
    let year = Number(month.slice(0, 4)), number = Number(month.slice(5, 7)) - 1;
    if (number === 0) { number = 12; --year; }
    return String(year).padStart(4, '0') + '-' + String(number).padStart(2, '0');
  }

  // The month files to put: {name: text}.
  function monthFiles(whole) {
    const tail = recordTail(whole);
    if (!tail || !tail.newest) return null;
    const wanted = whole ? null : new Set([tail.newest, monthBefore(tail.newest)]);
    const files = {};
    for (const { line, month } of tail.lines) {
      if (wanted && !wanted.has(month)) continue;
      const name = tail.device + '-' + month + '.csv';
      files[name] = (files[name] || HEADER + '\r\n') + line + '\r\n';
    }
    return { device: tail.device, files };
  }

  // The account as HTTP basic authentication (UTF-8, then base64).
  const authorization = () =>
    'Basic ' + btoa(String.fromCharCode(...new TextEncoder().encode(setting.account)));

  class Refused extends Error {}
  async function request(method, name, body, keepalive) {
    const options = {
      method, cache: 'no-store', credentials: 'omit', keepalive: !!keepalive,
      headers: { Authorization: authorization() },
    };
    if (body !== undefined) {
      options.body = body;
      options.headers['Content-Type'] = name.endsWith('.csv') ? 'text/csv; charset=utf-8' : 'text/plain; charset=utf-8';
    }
    const response = await fetch(setting.folder + encodeURIComponent(name), options);
    if (response.status === 401 || response.status === 403) throw new Refused();
    return response;
  }

  // The forget list of the class folder: each line "time,name" a child the
  // teacher asked to forget. An entry not taken yet removes the child's lines
  // from this browser's record; every month of it is then put again.
  async function takeForgetList() {
    const response = await request('GET', FORGET_LIST);
    if (!response.ok) return false;
    const taken = new Set(JSON.parse(localStorage.getItem(FORGOTTEN_KEY) || '[]'));
    let changed = false;
    for (const raw of (await response.text()).split('\n')) {
      const entry = raw.trim();
      const comma = entry.indexOf(',');
      if (comma < 0 || taken.has(entry)) continue;
      const name = entry.slice(comma + 1).replace(/^"(.*)"$/, '$1').replace(/""/g, '"');
      if (!window.Module || !Module.calledRun || !Module._numbrina_forget) return changed;
      Module.numbrinaForgetName = name;
      const removed = Module._numbrina_forget();
      delete Module.numbrinaForgetName;
      if (removed < 0) continue;
      taken.add(entry);
      localStorage.setItem(FORGOTTEN_KEY, JSON.stringify([...taken]));
      changed = true;
    }
    return changed;
  }

  let sentStamp = '', nameSent = false, busy = false, lastTry = 0, wait = INTERVAL, wholeDue = false;
  const stamp = () => {
    if (!window.FS || !FS.analyzePath(RECORD).exists) return '';
    const s = FS.stat(RECORD);
    return s.size + ':' + new Date(s.mtime).getTime();
  };
  const timeText = (d) => String(d.getHours()).padStart(2, '0') + '.' + String(d.getMinutes()).padStart(2, '0');

  async function sendRound(keepalive) {
    if (!setting || busy || !window.Module || !Module.calledRun) return;
    busy = true;
    lastTry = Date.now();
    const before = stamp();
    try {
      if (!keepalive && await takeForgetList()) wholeDue = true;
      const month = monthFiles(wholeDue);
      if (month) {
        for (const [name, text] of Object.entries(month.files)) {
          const response = await request('PUT', name, text, keepalive && text.length < 60000);
          if (!response.ok) throw new Error('server menjawab ' + response.status);
        }
        if (!nameSent && setting.name) {
          const response = await request('PUT', month.device + '-nama.txt', setting.name + '\n', keepalive);
          if (!response.ok) throw new Error('server menjawab ' + response.status);
          nameSent = true;
        }
        say('terkirim ' + timeText(new Date()));
      }
      wholeDue = false;
      sentStamp = before;
      wait = INTERVAL;
    } catch (error) {
      say(error instanceof Refused ? 'akun kelas ditolak'
          : error instanceof TypeError ? 'belum terkirim: tidak ada jaringan'
          : 'belum terkirim: ' + error.message);
      wait = Math.min(LONGEST_WAIT, wait * 2);
    } finally {
      busy = false;
    }
  }

  // New answers are looked for every two seconds; a round goes when the
  // record changed and the interval (or the wait after a failure) has passed.
  setInterval(() => {
    if (!setting || document.hidden) return;
    const due = stamp() !== sentStamp || wholeDue;
    if (due && Date.now() - lastTry >= wait) sendRound(false);
  }, LOOK);
  const leaving = () => { if (setting && stamp() !== sentStamp) sendRound(true); };
  document.addEventListener('visibilitychange', () => { if (document.hidden) leaving(); });
  addEventListener('pagehide', leaving);
  addEventListener('online', () => { wait = INTERVAL; lastTry = 0; });

  // "Atur kelas": the same setting by hand.
  function openForm() {
    const dialog = document.createElement('dialog');
    dialog.id = 'kelas-form';
    dialog.innerHTML = '<form method="dialog"><h2>Atur kelas</h2>' +
      '<label>Alamat folder kelas <input name="folder" type="url" placeholder="https://sekolah.example/kelas/5a/"></label>' +
      '<label>Akun perangkat <input name="user" autocomplete="off"></label>' +
      '<label>Sandi <input name="password" type="password" autocomplete="off"></label>' +
      '<label>Nama perangkat <input name="name" placeholder="Komputer 3"></label>' +
      '<p><button value="save">Simpan</button> <button value="clear">Hapus pengaturan</button> ' +
      '<button value="cancel" formnovalidate>Batal</button></p></form>';
    const form = dialog.querySelector('form');
    if (setting) {
      form.folder.value = setting.folder;
      form.user.value = setting.account.slice(0, setting.account.indexOf(':'));
      form.name.value = setting.name || '';
    }
    dialog.addEventListener('close', () => {
      if (dialog.returnValue === 'save' && /^https?:\/\//.test(form.folder.value) && form.user.value) {
        const password = form.password.value || (setting ? setting.account.slice(setting.account.indexOf(':') + 1) : '');
        setting = { folder: withSlash(form.folder.value), account: form.user.value + ':' + password, name: form.name.value };
        store(setting);
        nameSent = false;
        sentStamp = '';
        lastTry = 0;
      } else if (dialog.returnValue === 'clear') {
        setting = null;
        store(null);
      }
      say('');
      dialog.remove();
    });
    document.body.append(dialog);
    dialog.showModal();
  }
  setUp.addEventListener('click', (event) => { event.currentTarget.blur(); openForm(); });
  // Keys typed into the form are the form's, not the game's (whose listener
  // on the window comes after this one).
  for (const type of ['keydown', 'keyup', 'keypress']) {
    addEventListener(type, (event) => {
      if (event.target instanceof Element && event.target.closest('#kelas-form')) event.stopImmediatePropagation();
    }, true);
  }

  fromLink();
  addEventListener('hashchange', () => { fromLink(); say(''); sentStamp = ''; lastTry = 0; });
  say('');
})();
