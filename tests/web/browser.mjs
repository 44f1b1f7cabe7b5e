// The browser tests' harness: headless Chromium driven by puppeteer-core,
// a page opened from a local server on 127.0.0.1 or straight from disk, and
// the page's terminal read back through xterm.js's buffer.
//   TABLEDRILL_NPM_DIR  the folder npm ci installed puppeteer-core into
//   TABLEDRILL_CHROMIUM the browser (default: chromium on the PATH)
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import { basename, delimiter, dirname, join } from "node:path";
import { pathToFileURL } from "node:url";

const npmDir = process.env.TABLEDRILL_NPM_DIR;
if (!npmDir) throw new Error("TABLEDRILL_NPM_DIR is not set");
const puppeteer = createRequire(join(npmDir, "package.json"))("puppeteer-core");

export const kColumns = 80;
export const kRows = 25;

function findChromium() {
  const named = process.env.TABLEDRILL_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  throw new Error("no chromium on the PATH (set TABLEDRILL_CHROMIUM)");
}

// A fresh profile each time, nothing the browser would fetch by itself,
// and the sandbox off only where Chromium refuses it, as root.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "tabledrill-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync",
                // A container's small /dev/shm would crash the renderer.
                "--disable-dev-shm-usage"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(), userDataDir: profile, args, headless: true,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Serves the one file on 127.0.0.1 at a free port; its URL.
export async function serve(file) {
  const body = readFileSync(file);
  const server = createServer((req, res) => {
    if (req.url !== "/" + basename(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "content-type": "text/html; charset=utf-8" }).end(body);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/${basename(file)}`, server };
}

export function fileUrl(file) {
  return pathToFileURL(file).href + "";
}

// Opens url in a new tab; every request that leaves the page's own origin
// fails the test, and so does an error the page throws.
export async function open(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.requests = [];
  page.on("pageerror", (e) => page.errors.push(String(e)));
  page.on("request", (r) => page.requests.push(r.url()));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// The terminal as text and colours: rows[r] (0-based) and cell(col, row)
// 1-based, as the console counts.
export async function screen(page) {
  const grid = await page.evaluate(() => {
    const b = window.term.buffer.active;
    const rows = [];
    const bg = [];
    const fg = [];
    for (let y = 0; y < window.term.rows; ++y) {
      const line = b.getLine(b.viewportY + y);
      rows.push(line.translateToString(false));
      const bgRow = [];
      const fgRow = [];
      for (let x = 0; x < window.term.cols; ++x) {
        const c = line.getCell(x);
        bgRow.push(c.isBgDefault() ? -1 : c.getBgColor());
        fgRow.push(c.isFgDefault() ? -1 : c.getFgColor());
      }
      bg.push(bgRow);
      fg.push(fgRow);
    }
    return { rows, bg, fg, cursor: { x: b.cursorX + 1, y: b.cursorY + 1 } };
  });
  return {
    ...grid,
    text(col, row, len) { return grid.rows[row - 1].substr(col - 1, len); },
    cell(col, row) { return { bg: grid.bg[row - 1][col - 1], fg: grid.fg[row - 1][col - 1] }; },
    dump() { return grid.rows.map((r) => "|" + r.trimEnd()).join("\n"); },
  };
}

// Waits until the screen meets the condition; the screen it met it on.
export async function waitFor(page, condition, what, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  let s;
  for (;;) {
    s = await screen(page);
    if (condition(s)) return s;
    if (Date.now() > until) {
      throw new Error(`timed out waiting for ${what}; the screen:\n${s.dump()}`);
    }
    await new Promise((done) => setTimeout(done, 10));
  }
}

export async function programExit(page, timeoutMs = 5000) {
  await page.waitForFunction(() => window.programExit !== undefined, { timeout: timeoutMs });
  return page.evaluate(() => window.programExit);
}

export const kAnsiBlue = 4;
export const kAnsiCyan = 6;
