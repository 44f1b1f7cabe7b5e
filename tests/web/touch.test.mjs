// A touch screen: the keypad shown with keys big enough for a finger, a
// whole drill played and begun again by taps alone, the widget's input
// asking for digits, and Enter and Backspace that an on-screen keyboard
// sends as text input acting as the keys.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, programExit, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const kCountCol = kPrompt.length + 1;
const kFinger = 48;  // CSS px, the least a key may be each way

// A tablet and a phone, each way round.
const kDevices = [
  { width: 320, height: 480, deviceScaleFactor: 2 },
  { width: 768, height: 1024, deviceScaleFactor: 2 },
  { width: 1024, height: 768, deviceScaleFactor: 2 },
  { width: 390, height: 844, deviceScaleFactor: 3 },
  { width: 844, height: 390, deviceScaleFactor: 3 },
];

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

const atPrompt = (s) => s.text(1, 1, kPrompt.length) === kPrompt;
const factors = (s) => /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));
const newExample = (s) => factors(s) !== null && s.text(37, 10, 7).trim() === "";

async function touchPage(device) {
  const page = await open(browser, url, { ...device, hasTouch: true, isMobile: true });
  await waitFor(page, atPrompt, "the prompt");
  return page;
}

async function tap(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  assert.ok(box, `${selector} shown`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// A control character in a CSS string is written as its code.
const cssString = (text) => [...text].map((c) => (c < " " || c === "\x7f"
  ? `\\${c.charCodeAt(0).toString(16)} ` : c)).join("");
const key = (data) => `#keypad button[data-key="${cssString(data)}"]`;
async function tapKeys(page, text) {
  for (const ch of text) await tap(page, key(ch));
}

describe("a touch screen", () => {
  for (const device of kDevices) {
    test(`${device.width}x${device.height}: the keypad's keys at least ${kFinger} px, all of it inside the window`, async () => {
      const page = await touchPage(device);
      const keys = await page.$$eval("#keypad button", (buttons) => buttons.map((b) => {
        const r = b.getBoundingClientRect();
        return { label: b.getAttribute("aria-label") || b.textContent, data: b.dataset.key,
                 left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
      }));
      assert.deepEqual(keys.map((k) => k.data).sort(),
                       ["\r", "\x1b", "\x7f", "-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"].sort());
      for (const k of keys) {
        const at = `${k.label} ${JSON.stringify(k)}`;
        assert.ok(k.width >= kFinger && k.height >= kFinger, at);
        assert.ok(k.left >= 0 && k.top >= 0 && k.right <= device.width && k.bottom <= device.height, at);
      }
      // The console's frame, the status line and the cursor's cell beside the keys.
      const boxes = await page.evaluate(() => {
        const rect = (e) => {
          const r = e.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        };
        const screen = document.querySelector("#screen .xterm-screen").getBoundingClientRect();
        const b = window.term.buffer.active;
        const w = screen.width / 80;
        const h = screen.height / 25;
        return { frame: rect(document.getElementById("frame")), status: rect(document.getElementById("status")),
                 keypad: rect(document.getElementById("keypad")),
                 cursor: { left: screen.left + b.cursorX * w, top: screen.top + b.cursorY * h,
                           right: screen.left + (b.cursorX + 1) * w, bottom: screen.top + (b.cursorY + 1) * h } };
      });
      const within = (a, b) => a.left >= b.left - 0.5 && a.top >= b.top - 0.5 &&
                               a.right <= b.right + 0.5 && a.bottom <= b.bottom + 0.5;
      const win = { left: 0, top: 0, right: device.width, bottom: device.height };
      for (const part of ["frame", "status", "keypad"]) {
        assert.ok(within(boxes[part], win), `${part} ${JSON.stringify(boxes)}`);
      }
      assert.ok(within(boxes.cursor, boxes.frame), `the cursor in view ${JSON.stringify(boxes)}`);
      const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      assert.ok(!overlap(boxes.frame, boxes.keypad), `the keypad beside the frame ${JSON.stringify(boxes)}`);
      const input = await page.evaluate(() => [window.term.textarea.getAttribute("inputmode"),
                                               window.term.textarea.getAttribute("enterkeyhint")]);
      assert.deepEqual(input, ["numeric", "enter"]);
      await page.close();
    });
  }

  test("a whole drill and a new one by taps alone", async () => {
    const page = await touchPage(kDevices[3]);
    // A wrong digit taken back, a wrong line emptied: the line editor's keys.
    await tapKeys(page, "9\x7f7\x1b2");
    await waitFor(page, (s) => s.text(kCountCol, 1, 2) === "2 ", "2 as the count");
    await tapKeys(page, "\r");
    for (const right of [true, false]) {
      const m = factors(await waitFor(page, newExample, "an example"));
      const product = Number(m[1]) * Number(m[2]);
      await tapKeys(page, String(right ? product : product + 1) + "\r");
      await waitFor(page, (s) => s.text(37, 10, right ? 7 : 6) === (right ? "Молодец" : "Ошибка"), "the verdict");
      await tapKeys(page, "\r");
    }
    await waitFor(page, (s) => s.text(30, 17, 13) === "Ваша оценка 4", "the grade");
    await page.waitForFunction(() => document.querySelector("#screen .xterm-cursor") !== null);
    await tapKeys(page, "\r");
    assert.equal(await programExit(page), 0);
    await page.waitForFunction(() => !document.getElementById("again").hidden);
    await tap(page, "#again");
    await waitFor(page, (s) => atPrompt(s) && s.text(kCountCol, 1, 1) === " ", "the new run's prompt");
    await tapKeys(page, "-");
    await waitFor(page, (s) => s.text(kCountCol, 1, 1) === "-", "the minus");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("Enter and Backspace come as text input", async () => {
    const page = await touchPage(kDevices[1]);
    // As an on-screen keyboard sends them: no key, an input of that kind.
    const textInput = (inputType, data = null) => page.evaluate((inputType, data) => {
      const e = new InputEvent("beforeinput", { inputType, data, bubbles: true, cancelable: true });
      window.term.textarea.dispatchEvent(e);
      return e.defaultPrevented;
    }, inputType, data);
    await page.keyboard.type("15");
    assert.equal(await textInput("deleteContentBackward"), true);
    await waitFor(page, (s) => s.text(kCountCol, 1, 2) === "1 ", "5 taken back");
    assert.equal(await textInput("insertLineBreak"), true);
    await waitFor(page, newExample, "an example after a line break");
    const m = factors(await waitFor(page, newExample, "an example"));
    await page.keyboard.type(String(Number(m[1]) * Number(m[2])));
    assert.equal(await textInput("insertText", "\n"), true);
    await waitFor(page, (s) => s.text(37, 10, 7) === "Молодец", "the verdict after a newline typed");
    // Other text input stays the widget's.
    assert.equal(await textInput("insertText", "7"), false);
    await page.close();
  });
});
