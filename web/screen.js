"use strict";
// The game's page on any screen:
// - fit: the part of the desktop the game's windows cover, scaled to fill the
//   room screen.css's grid leaves it, by a whole factor of device pixels where
//   the game then fills most of the space the keys leave (crisp), otherwise
//   by the largest factor, smoothly filtered;
// - the record's panel for parents and teachers on a touch screen;
// - a text field over the game's focused text box on a touch screen, which
//   brings up the screen's own keyboard and turns what is typed (also through
//   composition, as Android's keyboards do) into the game's key presses;
// - the page hidden or losing the focus deactivates the game's window;
// - the words of the screen, mirrored into an aria-live region.
(() => {
  const MARGIN = 8;          // CSS px around the game
  const CRISP_SHARE = 0.85;  // a whole factor filling this share of the space is used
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

    const adults = document.getElementById('adults');
    // The size of an element as laid out, nothing for one not shown.
    const shown = (element) => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 ? box : null;
    };

    function fit() {
      const width = canvas.width, height = canvas.height;
      const landscape = innerWidth > innerHeight;
      body.classList.toggle('landscape', landscape);
      // The room the grid of screen.css leaves the game: the page's margins,
      // and the record and keys beside it (landscape) or above and under it.
      const parts = [shown(adults), shown(keys)].filter((box) => box);
      const strip = shown(keys);
      let roomWidth = innerWidth - 2 * MARGIN, roomHeight = innerHeight - 2 * MARGIN;
      let spaceWidth = innerWidth, spaceHeight = innerHeight;
      if (landscape && parts.length) {
        roomWidth -= Math.max(...parts.map((box) => box.width)) + MARGIN;
        if (strip) spaceWidth -= strip.width;
      } else {
        for (const box of parts) roomHeight -= box.height + MARGIN;
        if (strip) spaceHeight -= strip.height;
      }
      const largest = Math.max(0.1, Math.min(roomWidth / width, roomHeight / height));
      // A whole number of device pixels for each of the game's, where the
      // game then still fills most of the space left by the keys.
      const ratio = devicePixelRatio || 1;
      const whole = Math.floor(largest * ratio) / ratio;
      const fill = (scale) => Math.max(width * scale / spaceWidth, height * scale / spaceHeight);
      const crisp = whole > 0 && fill(whole) >= CRISP_SHARE;
      const scale = crisp ? whole : largest;
      canvas.style.width = width * scale + 'px';
      canvas.style.height = height * scale + 'px';
      canvas.classList.toggle('smooth', !crisp);
      placeField();
    }

    // The grid changes with the page's state (the game running, a notice):
    // the game is fitted again.
    let classes = body.className;
    new MutationObserver(() => {
      if (body.className === classes) return;
      classes = body.className;
      fit();
    }).observe(body, { attributes: true, attributeFilter: ['class'] });

    // --- the record's panel on a touch screen ---------------------------------
    const openAdults = document.getElementById('adults-open');
    const showAdults = (open) => {
      body.classList.toggle('adults-open', open);
      openAdults.setAttribute('aria-expanded', String(open));
      // The game's Enter must not press a page button kept focused.
      document.activeElement.blur();
    };
    openAdults.addEventListener('click', () => showAdults(true));
    document.getElementById('adults-close').addEventListener('click', () => showAdults(false));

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
    if (state.active === 'MainF' && state.windows.MainF) lines.push(state.windows.MainF.title);
    if (game && game.Speech && game.Speech.Lines.length) lines.push(game.Speech.Lines.join(' '));
    const quiz = game && game.Quiz;
    if (quiz && quiz.State >= 2 && quiz.ShownFirst) {
      const sign = quiz.IsDivision ? 'bagi' : 'kali';
      lines.push(quiz.ShownFirst + ' ' + sign + ' ' + quiz.ShownSecond + ' sama dengan ' + (quiz.Answer || '?'));
    }
    if (quiz && quiz.Message) lines.push(quiz.Message);
    // The message box on the screen now (the boxes shown before are gone).
    const box = state.windows && state.windows.Dialog;
    if (box && box.visible) lines.push(box.text);
    return lines.filter((line) => line);
  }

  window.NumbrinaScreen = { start };
})();
