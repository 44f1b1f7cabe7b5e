// The page around the program: an 80x25 terminal whose font is scaled to
// fill the window, in the console's sixteen colours, the keys it gives
// handed to the program, and the end of the program shown below it.
(function () {
  "use strict";
  var kColumns = 80;
  var kRows = 25;
  var kBaseFontSize = 20;

  // The console's palette in the terminal's ANSI order; attribute 7 (light
  // grey on black) is the terminal's default colours. Cyan is darker than
  // the console's #00aaaa, on which no colour is both 3:1 against it and
  // against black: so one white cursor stands out at the prompt and in the
  // example window alike. The widget lifts any text below 4.5:1 against
  // its background (light grey on this cyan becomes near white): 5:1, a
  // margin above the 4.5:1 legible text asks, as the lifted colour lands
  // just above the ratio asked. The cells' attributes stay the program's.
  var kMinimumContrast = 5;
  var theme = {
    foreground: "#aaaaaa", background: "#000000",
    cursor: "#ffffff", cursorAccent: "#000000",
    black: "#000000", red: "#aa0000", green: "#00aa00", yellow: "#aa5500",
    blue: "#0000aa", magenta: "#aa00aa", cyan: "#007070", white: "#aaaaaa",
    brightBlack: "#555555", brightRed: "#ff5555", brightGreen: "#55ff55",
    brightYellow: "#ffff55", brightBlue: "#5555ff", brightMagenta: "#ff55ff",
    brightCyan: "#55ffff", brightWhite: "#ffffff",
  };

  var term = new Terminal({
    cols: kColumns, rows: kRows, scrollback: 0, theme: theme,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace',
    fontSize: kBaseFontSize, drawBoldTextInBrightColors: false, minimumContrastRatio: kMinimumContrast,
  });
  window.term = term;
  var screen = document.getElementById("screen");
  var status = document.getElementById("status");
  term.open(screen);

  // The cells grow with the font, not quite in proportion (they are whole
  // pixels): the font size that fits is found in a few steps, each scaling
  // the one measured by how much room there is.
  function fit() {
    for (var step = 0; step < 4; ++step) {
      var box = screen.querySelector(".xterm-screen");
      if (!box || box.offsetWidth === 0) return;
      var size = term.options.fontSize;
      var room = Math.min(window.innerWidth / box.offsetWidth,
                          (window.innerHeight - status.offsetHeight) / box.offsetHeight);
      var next = Math.max(6, Math.floor(size * room * 2) / 2);
      if (room >= 1 && next <= size + 0.5) return;
      term.options.fontSize = room < 1 ? Math.min(next, size - 0.5) : next;
    }
  }
  fit();
  window.addEventListener("resize", fit);
  term.focus();

  // The keys are the drill's wherever the page is pressed: a press outside
  // the terminal (inside it, it selects) keeps the focus where it is, and
  // a key that comes while something else has the focus is handed to the
  // terminal as the terminal would have sent it. Pointer events are where
  // mouse, pen and touch meet; a button pressed still gets its click.
  var kKeyData = { Enter: "\r", Backspace: "\x7f", Escape: "\x1b", Tab: "\t" };
  document.addEventListener("pointerdown", function (e) {
    if (screen.contains(e.target)) return;
    e.preventDefault();
    term.focus();
  }, true);
  document.addEventListener("keydown", function (e) {
    if (e.target === term.textarea || e.isComposing) return;
    term.focus();
    var plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    var data = kKeyData[e.key] || (plain && e.key.length === 1 ? e.key : null);
    if (data === null || !plain) return;
    e.preventDefault();
    term.input(data);
  }, true);
  window.addEventListener("focus", function () { term.focus(); });

  // A program that has ended takes no keys: no cursor waits for one
  // (DECTCEM off, after everything the program wrote).
  function ended() {
    term.options.disableStdin = true;
    term.options.cursorBlink = false;
    term.write("\x1b[?25l");
  }

  window.Module = {
    term: term,
    onProgramExit: function (code) {
      window.programExit = code;
      ended();
      status.textContent = "Программа завершена, код " + code +
                           ". Обновите страницу, чтобы начать снова.";
    },
    onProgramStop: function (e) {
      ended();
      status.textContent = "Программа остановлена: " + e;
    },
  };
  term.onData(function (data) { window.Module.tabledrillKeys(data); });
})();
