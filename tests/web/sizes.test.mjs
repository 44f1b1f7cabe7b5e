// The page whole at any size: opened at a window's size or resized to it,
// the console's frame and the status line are inside the window; where all
// 80 columns show, the font is readable, and where they cannot, the part
// shown holds the cursor's cell; and the font is the same however the
// window came to its size.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const kReadable = 12;

// Phones, tablets, Chromebooks, laptops and projectors, both ways round,
// at the device pixel ratios they have.
const kSizes = [
  [320, 480, 2], [480, 320, 2], [360, 640, 3], [640, 360, 3], [390, 844, 3], [844, 390, 3],
  [768, 1024, 2], [1024, 768, 2], [800, 1280, 1], [1280, 800, 1], [1366, 768, 1],
  [1536, 864, 1.25], [1920, 1080, 1], [1080, 1920, 1], [2560, 1440, 2], [3840, 2160, 1],
  [3840, 2160, 3], [2160, 3840, 2], [600, 600, 1], [1000, 500, 2],
];

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

const frames = (page) => page.evaluate(() => new Promise((done) =>
  requestAnimationFrame(() => requestAnimationFrame(() => done()))));

// Where the frame, the screen, the status line and the cursor's cell are.
async function layout(page) {
  await frames(page);
  return page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    };
    const screen = document.querySelector("#screen .xterm-screen").getBoundingClientRect();
    const b = window.term.buffer.active;
    const w = screen.width / window.term.cols;
    const h = screen.height / window.term.rows;
    return {
      window: { width: innerWidth, height: innerHeight },
      frame: rect(document.getElementById("frame")),
      status: rect(document.getElementById("status")),
      screen: rect(document.querySelector("#screen .xterm-screen")),
      cursor: { left: screen.left + b.cursorX * w, top: screen.top + b.cursorY * h,
                right: screen.left + (b.cursorX + 1) * w, bottom: screen.top + (b.cursorY + 1) * h },
      fontSize: window.term.options.fontSize,
    };
  });
}

const kSlack = 0.5;  // a rounding of the layout, CSS pixels
const inside = (inner, outer) => inner.left >= outer.left - kSlack && inner.top >= outer.top - kSlack &&
  inner.right <= outer.right + kSlack && inner.bottom <= outer.bottom + kSlack;

function expectWhole(at, l) {
  const where = `${at}: ${JSON.stringify(l)}`;
  const win = { left: 0, top: 0, right: l.window.width, bottom: l.window.height };
  assert.ok(inside(l.frame, win), `the frame inside the window at ${where}`);
  assert.ok(inside(l.status, win), `the status line inside the window at ${where}`);
  assert.ok(l.status.top >= l.frame.bottom - kSlack, `the status line below the frame at ${where}`);
  if (inside(l.screen, l.frame)) {
    assert.ok(l.fontSize >= kReadable, `a readable font with all 80 columns at ${where}`);
  } else {
    assert.equal(l.fontSize, kReadable, `the part shown at the readable size at ${where}`);
    assert.ok(inside(l.cursor, l.frame), `the cursor's cell in view at ${where}`);
  }
}

async function toExample(page) {
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  await waitFor(page, (s) => /^[2-9]\*[2-9]=$/.test(s.text(37, 8, 4)), "an example");
  await page.keyboard.type("1");
}

describe("the page at any size", () => {
  test("opened at each size: whole, with the cursor in view at the prompt and in the example", async () => {
    const fonts = new Map();
    for (const [width, height, deviceScaleFactor] of kSizes) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.goto(url, { waitUntil: "load" });
      await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
      const at = `${width}x${height}@${deviceScaleFactor}`;
      const l = await layout(page);
      expectWhole(`${at} at the prompt`, l);
      fonts.set(at, l.fontSize);
      await toExample(page);
      expectWhole(`${at} in the example`, await layout(page));
      await page.close();
    }
    // Resized through the same sizes, forwards and back: the same font as
    // opened at each, and whole.
    const page = await open(browser, url);
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    for (const [width, height, deviceScaleFactor] of [...kSizes, ...[...kSizes].reverse()]) {
      await page.setViewport({ width, height, deviceScaleFactor });
      const at = `${width}x${height}@${deviceScaleFactor}`;
      const l = await layout(page);
      expectWhole(`${at} resized to`, l);
      assert.equal(l.fontSize, fonts.get(at), `the font resized to ${at} as opened at it`);
    }
    await toExample(page);
    for (const [width, height, deviceScaleFactor] of kSizes) {
      await page.setViewport({ width, height, deviceScaleFactor });
      expectWhole(`${width}x${height}@${deviceScaleFactor} resized to in the example`, await layout(page));
    }
    await page.close();
  });
});
