// Ctrl+C with text selected copies it and the drill goes on; with nothing
// selected it ends the drill as a console's Ctrl+C does.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, programExit, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const kCountCol = kPrompt.length + 1;

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

async function ctrlC(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Control");
}

// A selection made with the mouse, as a pupil makes one: a drag across
// the first cells of the prompt.
async function dragOverPrompt(page, cells) {
  const c = await page.evaluate(() => {
    const r = document.querySelector("#screen .xterm-screen").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width / 80, height: r.height / 25 };
  });
  const y = c.top + c.height / 2;
  await page.mouse.move(c.left + 2, y);
  await page.mouse.down();
  await page.mouse.move(c.left + c.width * (cells - 0.5), y, { steps: 5 });
  await page.mouse.move(c.left + c.width * cells - 1, y, { steps: 2 });
  await page.mouse.up();
}

describe("Ctrl+C", () => {
  test("with a selection: the selection copied, and the drill goes on", async () => {
    const page = await open(browser, url);
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    await page.evaluate(() => {
      window.copied = [];
      window.addEventListener("copy", (e) => window.copied.push(e.clipboardData.getData("text/plain")));
    });
    await page.keyboard.type("4");
    await dragOverPrompt(page, 6);
    assert.equal(await page.evaluate(() => window.term.getSelection()), "Ведите");
    await ctrlC(page);
    await page.waitForFunction(() => window.copied.length > 0, { timeout: 5000 });
    assert.deepEqual(await page.evaluate(() => window.copied), ["Ведите"]);
    await new Promise((done) => setTimeout(done, 100));
    assert.equal(await page.evaluate(() => window.programExit), undefined, "the drill goes on");
    await page.keyboard.type("2");
    await waitFor(page, (s) => s.text(kCountCol, 1, 3) === "42 ", "the reply going on");
    await page.close();
  });

  test("without a selection: the drill ends with the console's code for it", async () => {
    const page = await open(browser, url);
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    // A selection made and gone again.
    await dragOverPrompt(page, 3);
    assert.equal(await page.evaluate(() => window.term.getSelection()), "Вед");
    await page.evaluate(() => window.term.clearSelection());
    await ctrlC(page);
    assert.equal(await programExit(page), 0xc000013a);
    await page.close();
  });
});
