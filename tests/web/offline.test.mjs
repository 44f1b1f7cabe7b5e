// Offline and installable once served: from a server with the files the
// build puts beside the page, the first visit keeps them, and with the
// server gone and the network off a reload plays the drill; the manifest
// parses, names icons that exist, and Chromium finds the page installable.
//   TABLEDRILL_PAGE  the built index.html, its manifest, worker and icon beside it
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";

import { launch, open, programExit, serveFolder, waitFor } from "./browser.mjs";

const kPrompt = "Ведите количество примеров ";
const pagePath = process.env.TABLEDRILL_PAGE;
const dir = dirname(pagePath);
const kFiles = [basename(pagePath), "manifest.webmanifest", "service-worker.js", "tabledrill.svg"];

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

const atPrompt = (s) => s.text(1, 1, kPrompt.length) === kPrompt;
const factors = (s) => /^([2-9])\*([2-9])=$/.exec(s.text(37, 8, 4));

async function oneExample(page) {
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  const m = factors(await waitFor(page, (s) => factors(s) !== null, "an example"));
  await page.keyboard.type(String(Number(m[1]) * Number(m[2])));
  await page.keyboard.press("Enter");
  await waitFor(page, (s) => s.text(37, 10, 7) === "Молодец", "the verdict");
  await page.keyboard.press("Enter");
  await waitFor(page, (s) => s.text(30, 17, 13) === "Ваша оценка 5", "the grade");
  await page.waitForFunction(() => document.querySelector("#screen .xterm-cursor") !== null);
  await page.keyboard.press("Enter");
  return programExit(page);
}

describe("the page served", () => {
  test("the manifest parses and names the page, standalone, and icons that exist", () => {
    const manifest = JSON.parse(readFileSync(join(dir, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "Таблица умножения");
    assert.equal(manifest.display, "standalone");
    assert.equal(manifest.start_url, basename(pagePath));
    assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.ok(manifest.icons.length > 0);
    for (const icon of manifest.icons) {
      const svg = readFileSync(join(dir, icon.src), "utf8");
      assert.equal(icon.type, "image/svg+xml");
      assert.match(svg, /<svg[^>]*xmlns="http:\/\/www.w3.org\/2000\/svg"/, icon.src);
    }
  });

  test("installable, and once opened it plays again offline after a reload", async () => {
    const { url, server } = await serveFolder(dir, kFiles);
    const page = await open(browser, url);
    await waitFor(page, atPrompt, "the prompt");
    // The worker has kept the files and controls the page.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
      new Promise((done) => navigator.serviceWorker.addEventListener("controllerchange", () => done(true))),
                               { timeout: 10000 });
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest));
    assert.equal(manifest.url, new URL("manifest.webmanifest", url).href);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);

    server.closeAllConnections();
    await new Promise((done) => server.close(done));
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await waitFor(page, atPrompt, "the prompt offline");
    assert.equal(await oneExample(page), 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
