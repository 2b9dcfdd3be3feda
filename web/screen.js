"use strict";
// The game's page on any screen:
// - fit: the part of the desktop the game's windows cover, scaled to fill the
//   window with a margin, by a whole factor of device pixels where that comes
//   close to the largest fit (crisp), otherwise by the largest factor,
//   smoothly filtered; the on-screen keys below it in portrait, beside it in
//   landscape;
// - a text field over the game's focused text box on a touch screen, which
//   brings up the screen's own keyboard and turns what is typed (also through
//   composition, as Android's keyboards do) into the game's key presses;
// - the page hidden or losing the focus deactivates the game's window;
// - the words of the screen, mirrored into an aria-live region.
(() => {
  const MARGIN = 8;          // CSS px around the game
  const CRISP_SHARE = 0.85;  // a whole factor this close to the largest fit is used
  const WORDS_EVERY_MS = 400;

  function start(Module, query) {
    const body = document.body;
    const canvas = document.getElementById('canvas');
    const keys = document.getElementById('keys');
    const field = document.getElementById('typing');
    const words = document.getElementById('words');
    let textArea = null;

    Module.numbrinaTouch = query.get('touch') === '1' ||
      (query.get('touch') !== '0' && matchMedia('(pointer: coarse)').matches);
    Module.numbrinaTextField = field;

    function fit() {
      const width = canvas.width, height = canvas.height;
      const landscape = innerWidth > innerHeight;
      body.classList.toggle('landscape', landscape);
      const strip = body.classList.contains('keys') ? keys.getBoundingClientRect() : { width: 0, height: 0 };
      const roomWidth = innerWidth - (landscape ? strip.width : 0) - 2 * MARGIN;
      // The record's bar (the report, the download) sits under the game.
      const bar = document.getElementById('record');
      const roomHeight = innerHeight - (landscape ? 0 : strip.height) - (bar ? bar.offsetHeight : 0) - 2 * MARGIN;
      const largest = Math.max(0.1, Math.min(roomWidth / width, roomHeight / height));
      const ratio = devicePixelRatio || 1;
      const whole = Math.floor(largest * ratio);
      const crisp = whole >= 1 && whole >= CRISP_SHARE * largest * ratio;
      const scale = crisp ? whole / ratio : largest;
      canvas.style.width = width * scale + 'px';
      canvas.style.height = height * scale + 'px';
      canvas.classList.toggle('smooth', !crisp);
      placeField();
    }

    // --- the text field of a touch screen's keyboard ---------------------------
    function placeField() {
      const view = Module.numbrinaView;
      const shown = Module.numbrinaTouch && textArea && view;
      body.classList.toggle('typing', Boolean(shown));
      if (!shown) {
        if (document.activeElement === field) field.blur();
        return;
      }
      const box = canvas.getBoundingClientRect();
      const scale = box.width / canvas.width;
      field.style.left = box.left + (textArea.left - view.left) * scale + 'px';
      field.style.top = box.top + (textArea.top - view.top) * scale + 'px';
      field.style.width = textArea.width * scale + 'px';
      field.style.height = Math.max(40, textArea.height * scale) + 'px';
    }
    Module.numbrinaTextArea = (area) => {
      textArea = area;
      placeField();
    };

    const key = (code) => {
      Module._numbrina_screen_key(code, 1);
      Module._numbrina_screen_key(code, 0);
    };
    // What the field holds since the last input: an edit of it (a composed
    // word rewritten, a correction) is sent as Backspaces and characters.
    let typed = '';
    field.addEventListener('input', () => {
      if (!Module.calledRun) return;
      const now = field.value;
      let same = 0;
      while (same < typed.length && same < now.length && typed[same] === now[same]) ++same;
      for (let i = same; i < typed.length; ++i) key(8);
      for (const character of now.slice(same)) Module._numbrina_text_typed(character.codePointAt(0));
      typed = now;
    });
    const NAMED = { Enter: 13, Escape: 27, Tab: 9, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
                    ArrowDown: 40, Home: 36, End: 35, Delete: 46 };
    const named = (e, down) => {
      // Keys pressed while a word is being composed belong to the
      // composition; Enter still ends the name.
      if (!Module.calledRun || (e.key !== 'Enter' && (e.isComposing || e.keyCode === 229))) return;
      let code = NAMED[e.key];
      if (!code && e.key === 'Backspace' && field.value === '') code = 8;
      if (!code) return;
      e.preventDefault();
      Module._numbrina_screen_key(code, down ? 1 : 0);
      if (code === 13 && down) field.value = typed = '';
    };
    field.addEventListener('keydown', (e) => named(e, true));
    field.addEventListener('keyup', (e) => named(e, false));
    field.addEventListener('beforeinput', (e) => {
      if (e.inputType !== 'insertLineBreak' || !Module.calledRun) return;
      e.preventDefault();
      key(13);
      field.value = typed = '';
    });

    // --- the page away --------------------------------------------------------
    const away = () => Module.calledRun && Module._numbrina_page_active(0);
    const back = () => {
      if (Module.calledRun && document.visibilityState === 'visible') Module._numbrina_page_active(1);
    };
    document.addEventListener('visibilitychange', () => (document.visibilityState === 'visible' ? back() : away()));
    addEventListener('blur', away);
    addEventListener('focus', back);

    // --- the words of the screen ----------------------------------------------
    let said = '';
    setInterval(() => {
      if (!Module.calledRun || document.visibilityState !== 'visible') return;
      const state = JSON.parse(Module.numbrinaState() || 'null');
      if (!state) return;
      const now = screenWords(state).join('. ');
      if (now !== said) words.textContent = said = now;
    }, WORDS_EVERY_MS);

    addEventListener('resize', fit);
    return fit;
  }

  // The words a child sees on the current screen.
  function screenWords(state) {
    const lines = [];
    const game = state.game;
    if (state.active === 'LoginF' && state.login) lines.push(state.login.Label1, 'Nama: ' + state.login.Edit1);
    if (game && game.Speech && game.Speech.Lines.length) lines.push(game.Speech.Lines.join(' '));
    const quiz = game && game.Quiz;
    if (quiz && quiz.State >= 2 && quiz.ShownFirst) {
      const sign = quiz.IsDivision ? 'bagi' : 'kali';
      lines.push(quiz.ShownFirst + ' ' + sign + ' ' + quiz.ShownSecond + ' sama dengan ' + (quiz.Answer || '?'));
    }
    if (quiz && quiz.Message) lines.push(quiz.Message);
    for (const box of state.boxes || []) lines.push(box);
    return lines.filter((line) => line);
  }

  window.NumbrinaScreen = { start };
})();
