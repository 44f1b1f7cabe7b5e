// The page's colours as a pupil sees them: the contrast of each text of the
// drill against its background, and of the cursor against the cell it sits
// on, read from the rendered pixels of a screenshot.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  cellPixels, commonest, contrast, fileUrl, hex, launch, open, textContrast, waitFor,
} from "./browser.mjs";

const kText = 4.5;    // the least contrast of a text against its background
const kCursor = 3;    // the least contrast of the cursor against its cell's
const kPrompt = "Ведите количество примеров ";

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

const shows = (col, row, text) => (s) => s.text(col, row, text.length) === text;
const factors = (s) => /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));

async function startedPage() {
  const page = await open(browser, url);
  await page.setViewport({ width: 1280, height: 800 });
  await waitFor(page, shows(1, 1, kPrompt), "the prompt");
  return page;
}

// The page once the program has drawn the screen named, with the texts on
// it: [what, col, row, cells] (1-based).
const kScreens = [
  {
    name: "the prompt",
    reach: async () => {},
    texts: [["the prompt on black", 1, 1, 26]],
    cursor: [["the cursor at the prompt", 28, 1, 29, 1]],
  },
  {
    name: "the example window",
    reach: async (page) => {
      await page.keyboard.type("1");
      await page.keyboard.press("Enter");
      const s = await waitFor(page, (s) => factors(s) !== null, "an example");
      const m = factors(s);
      await page.keyboard.type(String(Number(m[1]) * Number(m[2])));
      await waitFor(page, (s) => s.text(41, 8, 1) !== " ", "the answer's echo");
    },
    texts: [["the heading on the example window", 35, 6, 10],
            ["the factors on the example window", 37, 8, 4],
            ["the answer on the example window", 41, 8, 1]],
    // The cursor after the answer, beside the window's background.
    cursor: [["the cursor on the example window", null, 8, 45, 8]],
  },
  {
    name: "the verdict and the results",
    reach: async (page) => {
      await page.keyboard.type("1");
      await page.keyboard.press("Enter");
      const s = await waitFor(page, (s) => factors(s) !== null, "an example");
      const m = factors(s);
      await page.keyboard.type(String(Number(m[1]) * Number(m[2])));
      await page.keyboard.press("Enter");
      await waitFor(page, shows(37, 10, "Молодец"), "the verdict");
      await page.keyboard.press("Enter");
      await waitFor(page, shows(30, 17, "Ваша оценка 5"), "the results");
    },
    texts: [["the verdict on the example window", 37, 10, 7],
            ["the count on the results window", 30, 16, 18],
            ["the grade on the results window", 30, 17, 13]],
    cursor: [],
  },
  {
    name: "the report",
    reach: async (page) => {
      await page.keyboard.type("abc");
      await page.keyboard.press("Enter");
      await waitFor(page, (s) => s.rows.some((r) => r.startsWith("Runtime error")), "the report");
    },
    texts: [["the report's first line on black", 1, 2, 26]],
    cursor: [],
  },
];

describe("the page's colours", () => {
  for (const screen of kScreens) {
    test(`${screen.name}: every text at least ${kText}:1, the cursor at least ${kCursor}:1`, async () => {
      const page = await startedPage();
      await screen.reach(page);
      const table = [];
      for (const [what, col, row, cells] of screen.texts) {
        const m = textContrast(await cellPixels(browser, page, col, row, cells));
        table.push(`${m.ratio >= kText ? "" : "TOO LOW "}${what}: ${hex(m.fg)} on ${hex(m.bg)} ${m.ratio.toFixed(2)}:1`);
      }
      for (const [what, col, row, nextCol, nextRow] of screen.cursor) {
        const at = await page.evaluate(() => window.term.buffer.active.cursorX + 1);
        const block = commonest(await cellPixels(browser, page, col ?? at, row));
        const around = commonest(await cellPixels(browser, page, nextCol, nextRow));
        const ratio = contrast(block, around);
        table.push(`${ratio >= kCursor ? "" : "TOO LOW "}${what}: ${hex(block)} on ${hex(around)} ${ratio.toFixed(2)}:1`);
      }
      console.log(table.join("\n"));
      assert.ok(table.length === screen.texts.length + screen.cursor.length &&
                !table.some((line) => line.startsWith("TOO LOW")), table.join("\n"));
      await page.close();
    });
  }
});
