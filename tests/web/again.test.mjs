// Again without a reload: after the end the page says in words how the
// drill ended, and "Начать заново", pressed by Enter or by a tap, starts a
// new run of the program in the same page, which plays to its own end.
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

const atPrompt = (s) => s.text(1, 1, kPrompt.length) === kPrompt && s.text(kCountCol, 1, 1) === " ";
const factors = (s) => /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));
const newExample = (s) => factors(s) !== null && s.text(37, 10, 7).trim() === "";

// A drill of the examples given, right or wrong, to its end: the status
// line's words and the exit code.
async function drill(page, rights) {
  await page.keyboard.type(String(rights.length));
  await page.keyboard.press("Enter");
  for (const right of rights) {
    const m = factors(await waitFor(page, newExample, "an example"));
    const product = Number(m[1]) * Number(m[2]);
    await page.keyboard.type(String(right ? product : product + 1));
    await page.keyboard.press("Enter");
    await waitFor(page, (s) => /Молодец|Ошибка/.test(s.text(37, 10, 7)), "the verdict");
    await page.keyboard.press("Enter");
  }
  await waitFor(page, (s) => s.text(30, 17, 11) === "Ваша оценка", "the results");
  await page.waitForFunction(() => document.querySelector("#screen .xterm-cursor") !== null);
  await page.keyboard.press("Enter");
  return programExit(page);
}

async function status(page) {
  await page.waitForFunction(() => !document.getElementById("again").hidden, { timeout: 5000 });
  return page.evaluate(() => ({
    verdict: document.getElementById("verdict").textContent,
    detail: document.getElementById("detail").textContent,
  }));
}

const kPresses = [
  ["Enter", async (page) => { await page.keyboard.press("Enter"); }],
  ["a tap", async (page) => {
    const box = await (await page.$("#again")).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  }],
];

// How the first run ends: the keys, the exit code and the words.
const kFirstRuns = [
  { name: "a drill with one mistake in two", play: (page) => drill(page, [true, false]),
    code: 0, words: "Тренировка окончена. Оценка: 4." },
  { name: "a reply that is not a number", code: 106,
    play: async (page) => {
      await page.keyboard.type("abc");
      await page.keyboard.press("Enter");
      return programExit(page);
    },
    words: "Тренировка окончена: ответ — не число." },
  { name: "a count too big", code: 201,
    play: async (page) => {
      await page.keyboard.type("40000");
      await page.keyboard.press("Enter");
      return programExit(page);
    },
    words: "Тренировка окончена: число слишком большое." },
];

describe("again without a reload", () => {
  for (const first of kFirstRuns) {
    for (const [how, press] of kPresses) {
      test(`after ${first.name}, "Начать заново" by ${how} plays a new drill to its own grade`, async () => {
        const page = await open(browser, url, { width: 1024, height: 768, hasTouch: true });
        await waitFor(page, atPrompt, "the prompt");
        assert.equal(await page.evaluate(() => document.getElementById("again").hidden), true,
                     "no button while the drill runs");
        assert.equal(await first.play(page), first.code);
        const end = await status(page);
        assert.equal(end.verdict, first.words);
        assert.equal(end.detail, `Код завершения: ${first.code}.`);
        // The run that ended is marked: the new one is another instance.
        await page.evaluate(() => { window.Module.endedRun = true; });
        await press(page);
        await waitFor(page, atPrompt, "the prompt of the new run");
        assert.equal(await page.evaluate(() => window.programExit), undefined);
        assert.equal(await page.evaluate(() => window.Module.endedRun), undefined, "a new instance");
        assert.equal(await page.evaluate(() => document.getElementById("verdict").textContent), "");
        assert.equal(await page.evaluate(() => document.getElementById("again").hidden), true);
        // The new run's own keys, screen and end.
        assert.equal(await drill(page, [true]), 0);
        assert.equal((await status(page)).verdict, "Тренировка окончена. Оценка: 5.");
        assert.deepEqual(page.errors, []);
        assert.deepEqual(page.requests.filter((r) => !r.startsWith("data:")), [url], "no reload");
        await page.close();
      });
    }
  }

  test("Ctrl+C and a new run: the words say the drill was broken off", async () => {
    const page = await open(browser, url);
    await waitFor(page, atPrompt, "the prompt");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    assert.equal(await programExit(page), 0xc000013a);
    assert.equal((await status(page)).verdict, "Тренировка прервана клавишами Ctrl+C.");
    await page.keyboard.press("Enter");
    await waitFor(page, atPrompt, "the prompt of the new run");
    await page.close();
  });
});
