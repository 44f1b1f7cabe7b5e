// The page beside the terminal session: its size (and gzipped), the time
// from opening it to the prompt, and from a typed key to its echo in the
// terminal's buffer, each the median of several runs in headless Chromium;
// then the terminal session benchmark in the same run, as the reference.
//   TABLEDRILL_NPM_DIR=build-web/npm node bench/web_bench.mjs build-web/index.html [runs] [session_bench]
import { readFileSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { gzipSync } from "node:zlib";

const { launch, fileUrl } = await import("../tests/web/browser.mjs");

const [pagePath, runsArg, sessionBench] = process.argv.slice(2);
if (!pagePath) {
  console.error("usage: node bench/web_bench.mjs PAGE.html [runs] [session_bench]");
  process.exit(2);
}
const runs = Number(runsArg || 21);
const kPrompt = "Ведите количество примеров ";
const kCountCol = kPrompt.length;  // 0-based column of the first reply digit

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// Before the page's own scripts: the terminal is caught as the page makes
// it, and every parsed write is checked against what is waited for.
function watch() {
  window.bench = { prompt: null, wanted: null, echoed: null, keyAt: null };
  let term;
  Object.defineProperty(window, "term", {
    configurable: true,
    get: () => term,
    set: (t) => {
      term = t;
      t.onWriteParsed(() => {
        const line = t.buffer.active.getLine(0).translateToString(true);
        if (window.bench.prompt === null && line.startsWith(window.benchPrompt)) {
          window.bench.prompt = performance.now();
        }
        const w = window.bench.wanted;
        if (w !== null && line.charAt(w.col) === w.ch && window.bench.echoed === null) {
          window.bench.echoed = performance.now();
        }
      });
    },
  });
  document.addEventListener("keydown", () => { window.bench.keyAt = performance.now(); }, true);
}

const html = readFileSync(pagePath);
const browser = await launch();
const url = fileUrl(pagePath);
const toPrompt = [];
const loadToPrompt = [];
const echoes = [];
const afterKeyScript = [];
const idleScript = [];
const kIdleMs = 1000;
for (let run = 0; run < runs; ++run) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(`window.benchPrompt = ${JSON.stringify(kPrompt)}; (${watch})();`);
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.bench.prompt !== null);
  const t = await page.evaluate(() => ({
    prompt: window.bench.prompt,
    load: performance.getEntriesByType("navigation")[0].loadEventStart,
  }));
  toPrompt.push(t.prompt);
  loadToPrompt.push(t.prompt - t.load);
  // One digit typed and taken back: the time to its echo.
  const digit = String(run % 10);
  await page.evaluate((col, ch) => {
    window.bench.wanted = { col, ch };
    window.bench.echoed = null;
  }, kCountCol, digit);
  await page.keyboard.press(digit);
  await page.waitForFunction(() => window.bench.echoed !== null);
  echoes.push(await page.evaluate(() => window.bench.echoed - window.bench.keyAt));
  // The script time of the page waiting at the prompt: the program sleeps
  // until a key, the terminal draws only what changes. The second right
  // after the echo holds what a key leaves to do (the screen reader's log
  // is written a moment after the screen); the next one is the page idle.
  if (run < 5) {
    const script = async () => (await page.metrics()).ScriptDuration;
    const start = await script();
    await new Promise((done) => setTimeout(done, kIdleMs));
    const second = await script();
    await new Promise((done) => setTimeout(done, kIdleMs));
    afterKeyScript.push((second - start) * 1000);
    idleScript.push(((await script()) - second) * 1000);
  }
  await page.close();
}
await browser.close();

const kb = (n) => (n / 1024).toFixed(1) + " KB";
console.log(`page ${pagePath}: ${kb(html.length)}, gzipped ${kb(gzipSync(html, { level: 9 }).length)}`);
console.log(`headless Chromium, median of ${runs} runs:`);
console.log(`  opening the page to the prompt   ${median(toPrompt).toFixed(1)} ms`);
console.log(`  the page's load to the prompt    ${median(loadToPrompt).toFixed(1)} ms`);
console.log(`  a typed key to its echo          ${median(echoes).toFixed(2)} ms`);
console.log(`  script time the second after it  ${median(afterKeyScript).toFixed(2)} ms (median of ${afterKeyScript.length})`);
console.log(`  script time idle at the prompt   ${median(idleScript).toFixed(2)} ms a second (median of ${idleScript.length})`);
if (sessionBench) {
  console.log(`\nthe terminal session (${sessionBench}):`);
  const r = spawnSync(sessionBench, [String(runs)], { encoding: "utf8" });
  process.stdout.write(r.stdout || "");
  process.stderr.write(r.stderr || "");
}
