// The drill's page in headless Chromium, opened from a local server or from
// disk (TABLEDRILL_PAGE_MODE http or file): a whole drill, the replies that
// end it with a run-time error, and the line editor's keys.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  fileUrl, kAnsiBlue, kAnsiCyan, launch, open, programExit, serve, waitFor,
} from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const kInstruction = "Ответь и нажми Enter для нового примера";
const kHeading = "Чему равно";
const kExampleWindow = { left: 30, top: 5, right: 50, bottom: 11 };
const kResultWindow = { left: 30, top: 16, right: 50, bottom: 18 };
const kCountCol = kPrompt.length + 1;

const mode = process.env.TABLEDRILL_PAGE_MODE || "file";
let browser;
let server;
let url;

before(async () => {
  browser = await launch();
  if (mode === "http") {
    ({ url, server } = await serve(process.env.TABLEDRILL_PAGE));
  } else {
    url = fileUrl(process.env.TABLEDRILL_PAGE);
  }
});

after(async () => {
  await browser?.close();
  server?.close();
});

const shows = (col, row, text) => (s) => s.text(col, row, text.length) === text;

// The factors as the example window shows them at (37, 8): "a*b=".
function example(s) {
  const m = /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));
  return m ? { a: Number(m[1]), b: Number(m[2]) } : null;
}
const newExample = (s) => example(s) !== null && s.text(37, 10, 7).trim() === "";

// The terminal widget draws the cursor as a cell of this class.
const cursorDrawn = () => document.querySelector("#screen .xterm-cursor") !== null;

async function startedPage() {
  const page = await open(browser, url);
  await waitFor(page, shows(1, 1, kPrompt), "the prompt");
  return page;
}

// Nothing but the page itself was loaded (the program's module is a data
// address inside it) and, from a server, the files the build puts beside
// it for an installed page; it threw nothing.
const kBeside = ["manifest.webmanifest", "service-worker.js", "tabledrill.svg"];
function expectSelfContained(page) {
  const loaded = page.requests.filter((r) => !r.startsWith("data:"));
  assert.equal(loaded[0], url);
  const beside = mode === "http" ? kBeside.map((name) => new URL(name, url).href) : [];
  assert.deepEqual(loaded.slice(1).filter((r) => !beside.includes(r)), []);
  assert.deepEqual(page.errors, []);
}

function expectWindow(s, r, colour) {
  for (const [col, row] of [[r.left, r.top], [r.right, r.top], [r.left, r.bottom], [r.right, r.bottom]]) {
    assert.equal(s.cell(col, row).bg, colour, `cell (${col}, ${row})\n${s.dump()}`);
  }
  assert.notEqual(s.cell(r.left - 1, r.top).bg, colour, "left of the window");
  assert.notEqual(s.cell(r.right + 1, r.bottom).bg, colour, "right of the window");
}

describe(`the drill's page (${mode})`, () => {
  test("two examples, one right and one wrong: the verdicts, one mistake, grade 4", async () => {
    const page = await startedPage();
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await waitFor(page, shows(22, 14, kInstruction), "the instruction");
    for (const right of [true, false]) {
      const s = await waitFor(page, newExample, "an example");
      assert.equal(s.text(35, 6, kHeading.length), kHeading);
      expectWindow(s, kExampleWindow, kAnsiCyan);
      // Light grey, as the terminal's default or as the palette's colour.
      assert.ok([-1, 7].includes(s.cell(37, 8).fg), "the factors keep the start foreground");
      const { a, b } = example(s);
      await page.keyboard.type(String(right ? a * b : a * b + 1));
      await page.keyboard.press("Enter");
      await waitFor(page, shows(37, 10, right ? "Молодец" : "Ошибка"), "the verdict");
      await page.keyboard.press("Enter");
    }
    const end = await waitFor(page, (s) => shows(30, 16, "Количество ошибок1")(s) &&
                                           shows(30, 17, "Ваша оценка 4")(s), "the results");
    expectWindow(end, kResultWindow, kAnsiBlue);
    assert.equal(end.cell(30, 5).bg, kAnsiCyan, "the last example stays visible");
    // The drill ends only on the last Enter.
    await new Promise((done) => setTimeout(done, 100));
    assert.equal(await page.evaluate(() => window.programExit), undefined);
    await page.waitForFunction(cursorDrawn, { timeout: 5000 });
    await page.keyboard.press("Enter");
    assert.equal(await programExit(page), 0);
    // A program that has ended waits for no key: its cursor is gone.
    await page.waitForFunction(() => !document.querySelector("#screen .xterm-cursor"),
                               { timeout: 5000 });
    expectSelfContained(page);
    await page.close();
  });

  // The report: "Runtime error N at $XXXXXXXX", the same address again, the
  // return into the start-up code, and an empty line.
  for (const bad of [
    { reply: "abc", asAnswer: false, code: 106 },
    { reply: "x", asAnswer: true, code: 106 },
    { reply: "40000", asAnswer: false, code: 201 },
  ]) {
    test(`"${bad.reply}" as the ${bad.asAnswer ? "answer" : "count"}: run-time error ${bad.code}`, async () => {
      const page = await startedPage();
      if (bad.asAnswer) {
        await page.keyboard.type("1");
        await page.keyboard.press("Enter");
        await waitFor(page, newExample, "an example");
      }
      await page.keyboard.type(bad.reply);
      await page.keyboard.press("Enter");
      assert.equal(await programExit(page), bad.code);
      const s = await waitFor(page, (s) => s.rows.some((r) => r.includes("Runtime error")), "the report");
      const row = s.rows.findIndex((r) => r.includes("Runtime error"));
      const m = new RegExp(`Runtime error ${bad.code} at \\$([0-9A-F]{8})$`).exec(s.rows[row].trimEnd());
      assert.ok(m, s.dump());
      if (!bad.asAnswer) assert.equal(s.rows[row].indexOf("Runtime"), 0, "at the line's start");
      assert.equal(s.rows[row + 1].trimEnd(), `  $${m[1]}`);
      assert.match(s.rows[row + 2].trimEnd(), /^ {2}\$[0-9A-F]{8}$/);
      assert.equal(s.rows[row + 3].trim(), "");
      assert.notEqual(m[1], "00000000", "the report names the place of the check");
      const status = await page.$eval("#status", (e) => e.textContent);
      assert.match(status, new RegExp(`\\b${bad.code}\\b`));
      expectSelfContained(page);
      await page.close();
    });
  }

  test("Backspace takes the last character back, Escape the whole line", async () => {
    const page = await startedPage();
    await page.keyboard.type("5");
    await waitFor(page, shows(kCountCol, 1, "5"), "the echo");
    await page.keyboard.press("Backspace");
    await waitFor(page, (s) => s.text(kCountCol, 1, 1) === " " &&
                               s.cursor.x === kCountCol && s.cursor.y === 1, "5 taken back");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    const s = await waitFor(page, newExample, "an example");
    const { a, b } = example(s);
    await page.keyboard.type("99");
    await waitFor(page, shows(41, 8, "99"), "the answer's echo");
    await page.keyboard.press("Escape");
    await waitFor(page, (s) => s.text(41, 8, 2) === "  " && s.cursor.x === 41 && s.cursor.y === 8,
                  "the line emptied");
    // Escape and the keys right after it are separate keys, however fast
    // they come: no Alt+digit.
    await page.keyboard.type("88");
    await page.keyboard.press("Escape");
    await page.keyboard.type(String(a * b));
    await waitFor(page, (s) => s.text(41, 8, 3).trimEnd() === String(a * b), "the answer after Escape");
    await page.keyboard.press("Enter");
    await waitFor(page, shows(37, 10, "Молодец"), "the verdict on the answer typed after Escape");
    await page.close();
  });

  // As a console's own handling of Ctrl+C: the end, with no report.
  test("Ctrl+C ends the drill with the console's exit code for it", async () => {
    const page = await startedPage();
    await page.keyboard.type("3");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    assert.equal(await programExit(page), 0xc000013a);
    const s = await waitFor(page, shows(kCountCol, 1, "3"), "the reply as it was");
    assert.equal(s.text(kCountCol + 1, 1, 1), " ", "no character for Ctrl+C");
    assert.ok(!s.rows.some((r) => r.includes("Runtime error")), s.dump());
    await page.close();
  });

  // Where 80 columns would be too small to read (480x320), the frame shows
  // the part around the cursor: the frame is what stays inside.
  test("the 80x25 console fills a window of any size and stays inside it", async () => {
    const page = await startedPage();
    for (const [width, height] of [[480, 320], [1920, 1080], [800, 1200], [1280, 720]]) {
      await page.setViewport({ width, height });
      await page.waitForFunction(() => new Promise((done) => requestAnimationFrame(() => done(true))));
      const fit = await page.evaluate(() => {
        const box = document.getElementById("frame").getBoundingClientRect();
        return { cols: window.term.cols, rows: window.term.rows, left: box.left, top: box.top,
                 right: box.right, bottom: box.bottom, width: innerWidth, height: innerHeight };
      });
      const at = `${width}x${height}: ${JSON.stringify(fit)}`;
      assert.equal(fit.cols, 80, at);
      assert.equal(fit.rows, 25, at);
      assert.ok(fit.left >= 0 && fit.top >= 0 && fit.right <= fit.width && fit.bottom <= fit.height, at);
      assert.ok(fit.right - fit.left >= 0.8 * fit.width || fit.bottom - fit.top >= 0.8 * fit.height, at);
    }
    await page.close();
  });

  test("a reload starts the drill again", async () => {
    const page = await startedPage();
    await page.keyboard.type("7");
    await waitFor(page, shows(kCountCol, 1, "7"), "the echo");
    await page.reload({ waitUntil: "load" });
    const s = await waitFor(page, shows(1, 1, kPrompt), "the prompt again");
    assert.equal(s.text(kCountCol, 1, 1), " ");
    await page.close();
  });
});
