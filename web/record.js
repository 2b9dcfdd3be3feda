// The answer record on the page, outside the game's canvas: "Laporan" opens
// the report for parents and teachers in a new tab (the same page the desktop
// game writes, made by the program from the answers kept in this browser) of
// the period chosen beside it, "Ringkasan" downloads its summary per child and
// fact (RINGKASAN.CSV), the next link the record itself (RIWAYAT.CSV), and
// "Hapus riwayat anak" forgets one child's answers. Nothing leaves the device:
// the tab and the download are made in the browser from its own storage.
"use strict";
(() => {
  const RECORD = 'RIWAYAT.CSV';
  const note = document.getElementById('record-note');
  const ready = () => window.Module !== undefined && Module.calledRun;
  const say = (text) => { note.textContent = text; };
  const period = document.getElementById('record-period');
  const days = () => Number(period.value) || 0;

  // A link's download made at its click from the program's bytes.
  function offer(link, bytes, type) {
    if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
  }

  // A button's click must not keep the focus: the game's Enter would press it again.
  const handle = (id, action) => document.getElementById(id).addEventListener('click', (event) => {
    event.currentTarget.blur();
    if (!ready()) {
      event.preventDefault();
      say('Permainan belum siap.');
      return;
    }
    action(event);
  });

  // A page of bytes in a tab of its own, with no hold on this page.
  function openTab(bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    const tab = window.open(url, '_blank');
    if (!tab) return false;
    tab.opener = null;
    return true;
  }

  handle('record-report', () => {
    const page = UTF8ToString(Module._numbrina_report(days()));
    if (!page) return say('Laporan tidak dapat dibuat sekarang.');
    say(openTab(page, 'text/html;charset=utf-8') ? ''
        : 'Browser menolak membuka tab baru: izinkan jendela pop-up untuk halaman ini.');
  });

  handle('record-csv', (event) => {
    const link = event.currentTarget;
    if (!FS.analyzePath(RECORD).exists) {
      event.preventDefault();
      say('Belum ada jawaban yang tersimpan.');
      return;
    }
    offer(link, FS.readFile(RECORD), 'text/csv;charset=utf-8');
    say('');
  });

  handle('record-summary', (event) => {
    const summary = UTF8ToString(Module._numbrina_summary(days()));
    if (!summary) {
      event.preventDefault();
      return say('Ringkasan tidak dapat dibuat sekarang.');
    }
    offer(event.currentTarget, summary, 'text/csv;charset=utf-8');
    say('');
  });

  handle('record-forget', () => {
    const name = (prompt('Nama anak yang semua jawabannya dihapus dari riwayat di browser ini:') || '').trim();
    if (!name) return;
    if (!confirm('Hapus semua jawaban ' + name + ' dari riwayat? Nilai di tabel tidak berubah.')) return;
    Module.numbrinaForgetName = name;
    const removed = Module._numbrina_forget();
    delete Module.numbrinaForgetName;
    say(removed < 0 ? 'Riwayat tidak dapat diubah sekarang. Muat ulang halaman, lalu coba lagi.'
        : removed + ' jawaban ' + name + ' dihapus dari riwayat.');
  });
})();
