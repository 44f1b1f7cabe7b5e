// The page around the program: an 80x25 terminal whose font is scaled to
// fill the window, in the console's sixteen colours, the keys it gives
// handed to the program, and the end of the program shown below it.
(function () {
  "use strict";
  var kColumns = 80;
  var kRows = 25;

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

  var screen = document.getElementById("screen");
  var frame = document.getElementById("frame");
  var keypad = document.getElementById("keypad");
  var status = document.getElementById("status");
  var verdict = document.getElementById("verdict");
  var detailLine = document.getElementById("detail");
  var again = document.getElementById("again");
  // Where the main pointer is a finger, the keypad is there from the start.
  if (window.matchMedia("(pointer: coarse)").matches) {
    keypad.hidden = false;
    document.body.classList.add("touch");
  }
  var kFontFamily = '"DejaVu Sans Mono", "Liberation Mono", Consolas, Menlo, monospace';

  // The cell's size in proportion to the font, measured once as the
  // widget measures it (the advance and the font's box of a "W"). The
  // widget's cells are that width exactly and that height rounded up to a
  // whole device pixel, the ascent and descent each rounded to whole
  // pixels before: a row is at most a pixel more than in proportion, and
  // a device pixel on top. The size does not hang on the pixel ratio (a
  // window moved to another screen may not be resized), so the device
  // pixel is taken at its largest, a CSS pixel: kRowSlack in all.
  var kMeasureSize = 100;
  var kRowSlack = 2;
  var kReadable = 12;  // the least font size, CSS pixels, a pupil reads
  var cell = (function () {
    var canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(1, 1)
                                                       : document.createElement("canvas");
    var ctx = canvas.getContext("2d");
    ctx.font = kMeasureSize + "px " + kFontFamily;
    var m = ctx.measureText("W");
    return { width: m.width / kMeasureSize,
             height: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / kMeasureSize };
  })();

  // The room the console has: the visible part of the window (an
  // on-screen keyboard takes the rest), less the status line and the
  // keypad where it is shown.
  function room() {
    var vv = window.visualViewport;
    var width = vv ? vv.width : window.innerWidth;
    var height = vv ? vv.height : window.innerHeight;
    document.body.style.height = height + "px";
    var keypadShown = !keypad.hidden;
    var beside = keypadShown && width > height;
    document.body.classList.toggle("keypad-beside", beside);
    return {
      width: width - (beside ? keypad.offsetWidth : 0),
      height: height - status.offsetHeight - (keypadShown && !beside ? keypad.offsetHeight : 0),
    };
  }

  // The font size is computed from the room, the same whatever sizes the
  // window had before. Where 80 columns would be under a readable size,
  // the font is readable and the frame shows the part of the console
  // around the cursor.
  function fontFor(r) {
    var across = (r.width - 1) / (kColumns * cell.width);
    var down = ((r.height - 1) / kRows - kRowSlack) / cell.height;
    var size = Math.floor(Math.min(across, down) * 2) / 2;
    return size >= kReadable ? { size: size, whole: true } : { size: kReadable, whole: false };
  }
  function fit() {
    var r = room();
    var font = fontFor(r);
    var size = font.size;
    var whole = font.whole;
    if (term.options.fontSize !== size) term.options.fontSize = size;
    frame.classList.toggle("part", !whole);
    frame.style.width = whole ? "" : Math.floor(r.width) + "px";
    frame.style.height = whole ? "" : Math.floor(Math.max(0, r.height)) + "px";
    view = { left: 0, top: 0 };
    follow();
  }

  var term = new Terminal({
    cols: kColumns, rows: kRows, scrollback: 0, theme: theme,
    fontFamily: kFontFamily,
    // Made at the size it is to have, so that it is laid out once.
    fontSize: fontFor(room()).size,
    drawBoldTextInBrightColors: false, minimumContrastRatio: kMinimumContrast,
  });
  window.term = term;
  term.open(screen);

  // The part shown keeps its place while the cursor is in it, and moves
  // just far enough to take the cursor in when it is not, as a terminal
  // smaller than the console shows it.
  var view = { left: 0, top: 0 };
  function follow() {
    var box = screen.querySelector(".xterm-screen");
    if (!box || box.offsetWidth === 0) return;
    var cellWidth = box.offsetWidth / kColumns;
    var cellHeight = box.offsetHeight / kRows;
    var b = term.buffer.active;
    function axis(first, shown, at, count) {
      shown = Math.max(1, Math.min(count, shown));
      if (at < first) first = at;
      if (at >= first + shown) first = at - shown + 1;
      return Math.max(0, Math.min(count - shown, first));
    }
    view.left = axis(view.left, Math.floor(frame.clientWidth / cellWidth), b.cursorX, kColumns);
    view.top = axis(view.top, Math.floor(frame.clientHeight / cellHeight), b.cursorY, kRows);
    screen.style.transform = view.left === 0 && view.top === 0 ? "" :
        "translate(" + -view.left * cellWidth + "px," + -view.top * cellHeight + "px)";
  }
  term.onCursorMove(follow);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);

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

  // A screen reader hears the drill from the screen: once the program has
  // written, each row that changed is said, as it reads now (an example,
  // the reply as typed, a verdict, the results, a report). The widget's
  // own rows are hidden from the accessibility tree.
  var kSpokenKept = 12;  // the lines the log keeps for a reader to go back over
  var kSpeakAfterMs = 30;  // a screen's update comes in a few writes
  var spoken = document.getElementById("spoken");
  var heard = [];
  var speaking = null;
  function speak() {
    speaking = null;
    var b = term.buffer.active;
    var said = [];
    for (var y = 0; y < kRows; ++y) {
      var text = b.getLine(b.viewportY + y).translateToString(true).replace(/\s+/g, " ").trim();
      if (text === heard[y]) continue;
      heard[y] = text;
      if (text !== "") said.push(text);
    }
    if (said.length === 0) return;
    var line = document.createElement("p");
    line.textContent = said.join(". ");
    spoken.append(line);
    while (spoken.childNodes.length > kSpokenKept) spoken.firstChild.remove();
  }
  term.onWriteParsed(function () {
    if (speaking === null) speaking = setTimeout(speak, kSpeakAfterMs);
  });
  term.textarea.setAttribute("aria-label", "Ответ");

  // A touch screen gets a keypad of the drill's keys, shown where the
  // main pointer is a finger, or once a finger touches the page; each key
  // goes through the terminal as the keyboard's would. The widget's input
  // asks for a keyboard of digits with an Enter key.
  term.textarea.setAttribute("inputmode", "numeric");
  term.textarea.setAttribute("enterkeyhint", "enter");
  function showKeypad() {
    if (!keypad.hidden) return;
    keypad.hidden = false;
    document.body.classList.add("touch");
    fit();
  }
  document.addEventListener("pointerdown", function (e) {
    if (e.pointerType === "touch") showKeypad();
  }, true);
  keypad.addEventListener("click", function (e) {
    var key = e.target.closest("button");
    if (!key) return;
    if (!running && !again.hidden && key.dataset.key === "\r") {
      start();  // Enter after the end is the button's
    } else {
      term.input(key.dataset.key, true);
    }
  });
  // An on-screen keyboard may send Enter and Backspace as text input,
  // not as keys: they are the keys all the same.
  term.textarea.addEventListener("beforeinput", function (e) {
    var data = null;
    if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph" ||
        (e.inputType === "insertText" && e.data === "\n")) {
      data = "\r";
    } else if (e.inputType === "deleteContentBackward") {
      data = "\x7f";
    }
    if (data === null) return;
    e.preventDefault();
    term.input(data, true);
  });

  // Ctrl+C (and the Chromebook's copy key, which sends it) with text
  // selected copies it: the widget leaves the key to the browser, whose
  // copy the widget fills with the selection. With nothing selected it is
  // the drill's Ctrl+C.
  term.attachCustomKeyEventHandler(function (e) {
    var copy = (e.ctrlKey || e.metaKey) && !e.altKey && (e.code === "KeyC" || e.key === "c");
    return !(copy && term.hasSelection());
  });

  // A program that has ended takes no keys: no cursor waits for one
  // (DECTCEM off, after everything the program wrote). The page says how
  // it ended, in words, and offers a new drill.
  var kHideCursor = "\x1b[?25l";  // DECTCEM off
  var kShowCursor = "\x1b[?25h";  // DECTCEM on: the widget's reset keeps it off
  var running = false;
  function ended(words, detail) {
    running = false;
    term.options.disableStdin = true;
    term.options.cursorBlink = false;
    term.write(kHideCursor);
    verdict.textContent = words;
    detailLine.textContent = detail;
    again.hidden = false;
    fit();
  }

  // The grade as the results window shows it.
  function grade() {
    var b = term.buffer.active;
    for (var y = 0; y < kRows; ++y) {
      var m = /Ваша оценка\s*(\d+)/.exec(b.getLine(b.viewportY + y).translateToString(true));
      if (m) return m[1];
    }
    return null;
  }

  // The exit codes a pupil meets, in words; the code itself is the detail.
  var kStatusControlCExit = 0xc000013a;
  var kEnds = {
    106: "Тренировка окончена: ответ — не число.",
    201: "Тренировка окончена: число слишком большое.",
  };
  kEnds[kStatusControlCExit] = "Тренировка прервана клавишами Ctrl+C.";
  function endWords(code) {
    if (code === 0) {
      var g = grade();
      return g === null ? "Тренировка окончена." : "Тренировка окончена. Оценка: " + g + ".";
    }
    return kEnds[code] || "Тренировка окончена ошибкой " + code + ".";
  }

  // Each run is a new instance of the program's module, on a terminal put
  // back to the start (RIS): nothing of the last run is kept.
  var runs = 0;
  function start() {
    if (runs++ > 0) {
      term.reset();
      term.write(kShowCursor);
    }
    heard = [];
    term.options.disableStdin = false;
    window.programExit = undefined;
    verdict.textContent = "";
    detailLine.textContent = "";
    again.hidden = true;
    running = true;
    var module = {
      term: term,
      onProgramExit: function (code) {
        window.programExit = code;
        ended(endWords(code), "Код завершения: " + code + ".");
      },
      onProgramStop: function (e) {
        ended("Программа остановлена.", String(e));
      },
    };
    window.Module = module;
    term.focus();
    tabledrillProgram(module);
  }
  term.onData(function (data) {
    if (running) window.Module.tabledrillKeys(data);
  });
  again.addEventListener("click", start);
  // Enter after the end is the button's, wherever the focus is.
  document.addEventListener("keydown", function (e) {
    if (running || again.hidden || e.key !== "Enter" || e.repeat) return;
    e.preventDefault();
    e.stopPropagation();
    start();
  }, true);
  // Served over http(s), the page has its manifest and its service worker
  // beside it (from disk it needs neither): it opens again offline and
  // can be installed. A server of the page alone just answers 404.
  if (/^https?:$/.test(location.protocol) && "serviceWorker" in navigator) {
    var manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "manifest.webmanifest";
    document.head.append(manifest);
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("service-worker.js").catch(function () {});
    });
  }

  // The program's script comes after this one; the page's last script
  // starts the first run as soon as it is there.
  window.tabledrillStart = start;
})();
