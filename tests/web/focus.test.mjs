// The page never deaf to the keys: wherever a pupil clicks or taps, and
// whatever had the focus, the keys typed next reach the reply.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const kCountCol = kPrompt.length + 1;

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

// What takes the keyboard away from the terminal, as a pupil does it.
const kAways = [
  ["a click on the margin", async (page) => { await page.mouse.click(3, 400); }],
  ["a click on the status line", async (page) => {
    const { x, y } = centre(await (await page.$("#status")).boundingBox());
    await page.mouse.click(x, y);
  }],
  ["a tap outside the box", async (page) => {
    await page.touchscreen.tap(640, 795);
  }],
  ["the focus moved off the terminal", async (page) => {
    await page.evaluate(() => {
      const other = document.createElement("button");
      other.textContent = "elsewhere";
      document.body.append(other);
      other.focus();
    });
  }],
  ["the window left and come back to", async (page) => {
    await page.evaluate(() => {
      document.activeElement.blur();
      window.dispatchEvent(new Event("blur"));
      window.dispatchEvent(new Event("focus"));
    });
  }],
];

describe("the page keeps the keys for the drill", () => {
  for (const [what, away] of kAways) {
    test(`after ${what}, digits, Backspace, Escape and Enter reach the reply`, async () => {
      const page = await open(browser, url, { width: 1280, height: 800, hasTouch: true });
      await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
      await away(page);
      await page.keyboard.type("7");
      await page.keyboard.press("Escape");
      await page.keyboard.type("13");
      await page.keyboard.press("Backspace");
      await page.keyboard.type("2");
      await waitFor(page, (s) => s.text(kCountCol, 1, 3) === "12 ", "12 as the count");
      await page.keyboard.press("Enter");
      await waitFor(page, (s) => /^[2-9]\*[2-9]=$/.test(s.text(37, 8, 4)), "the first example");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});
