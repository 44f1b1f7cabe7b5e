// A screen reader hears the drill: the accessibility tree holds each
// example, the reply as typed, the verdict, the results and a report as
// they come, in Russian, and the keypad's keys have names.
//   TABLEDRILL_PAGE  the built index.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";

let browser;
let url;
before(async () => {
  browser = await launch();
  url = fileUrl(process.env.TABLEDRILL_PAGE);
});
after(async () => { await browser?.close(); });

const factors = (s) => /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));
const newExample = (s) => factors(s) !== null && s.text(37, 10, 7).trim() === "";

// The accessibility tree's nodes, flat: role and name.
function nodes(tree, out = []) {
  if (!tree) return out;
  out.push({ role: tree.role, name: tree.name || "" });
  for (const child of tree.children || []) nodes(child, out);
  return out;
}

// Waits until the log of what was said holds the text.
async function heard(page, text) {
  const until = Date.now() + 5000;
  for (;;) {
    const all = nodes(await page.accessibility.snapshot());
    const said = all.filter((n) => n.role === "StaticText").map((n) => n.name).join("\n");
    if (said.includes(text)) return all;
    if (Date.now() > until) assert.fail(`"${text}" never said; the tree's texts:\n${said}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

describe("a screen reader", () => {
  test("hears each example, the reply, the verdict and the results as they come", async () => {
    const page = await open(browser, url);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "ru");
    assert.equal(await page.$eval("#spoken", (e) => e.getAttribute("aria-live")), "polite");
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    await heard(page, kPrompt.trim());
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    for (const right of [true, false]) {
      const m = factors(await waitFor(page, newExample, "an example"));
      await heard(page, `${m[1]}*${m[2]}=`);
      const reply = String(Number(m[1]) * Number(m[2]) + (right ? 0 : 1));
      await page.keyboard.type(reply);
      await heard(page, `${m[1]}*${m[2]}=${reply}`);
      await page.keyboard.press("Enter");
      await heard(page, right ? "Молодец" : "Ошибка");
      await page.keyboard.press("Enter");
    }
    await heard(page, "Количество ошибок1");
    await heard(page, "Ваша оценка 4");
    await page.waitForFunction(() => document.querySelector("#screen .xterm-cursor") !== null);
    await page.keyboard.press("Enter");
    const end = nodes(await page.accessibility.snapshot());
    await page.waitForFunction(() => document.getElementById("verdict").textContent !== "");
    const after = nodes(await page.accessibility.snapshot());
    assert.ok(after.some((n) => n.name === "Тренировка окончена. Оценка: 4."),
              JSON.stringify({ end, after }));
    assert.ok(after.some((n) => n.role === "button" && n.name === "Начать заново"));
    await page.close();
  });

  test("hears the report of a run-time error", async () => {
    const page = await open(browser, url);
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    await page.keyboard.type("abc");
    await page.keyboard.press("Enter");
    await heard(page, "Runtime error 106 at $");
    await page.close();
  });

  test("the keypad's keys have names", async () => {
    const page = await open(browser, url, { width: 768, height: 1024, hasTouch: true, isMobile: true });
    await waitFor(page, (s) => s.text(1, 1, kPrompt.length) === kPrompt, "the prompt");
    const buttons = nodes(await page.accessibility.snapshot()).filter((n) => n.role === "button")
      .map((n) => n.name);
    for (const name of ["0", "1", "9", "Стереть", "Стереть строку", "Минус", "Ввод"]) {
      assert.ok(buttons.includes(name), `${name} among ${JSON.stringify(buttons)}`);
    }
    await page.close();
  });
});
