// The browser tests' harness: headless Chromium driven by puppeteer-core,
// a page opened from a local server on 127.0.0.1 or straight from disk, and
// the page's terminal read back through xterm.js's buffer.
//   TABLEDRILL_NPM_DIR  the folder npm ci installed puppeteer-core into
//   TABLEDRILL_CHROMIUM the browser (default: chromium on the PATH)
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import { basename, delimiter, dirname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const npmDir = process.env.TABLEDRILL_NPM_DIR;
if (!npmDir) throw new Error("TABLEDRILL_NPM_DIR is not set");
// A folder named from where the command runs, as README's commands name it.
const puppeteer = createRequire(join(resolve(npmDir), "package.json"))("puppeteer-core");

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

// Serves the files named, from their folder, on 127.0.0.1 at a free port,
// as a web server serves a built page with what the build put beside it;
// the URL of the first, and the server (closeAllConnections() and close()
// take the network away).
const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
                 ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };
export async function serveFolder(dir, names) {
  const server = createServer((req, res) => {
    const name = new URL(req.url, "http://x").pathname.slice(1);
    if (!names.includes(name)) {
      res.writeHead(404).end();
      return;
    }
    const type = kTypes[name.slice(name.lastIndexOf("."))];
    res.writeHead(200, { "content-type": type, "cache-control": "no-cache" })
       .end(readFileSync(join(dir, name)));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/${names[0]}`, server };
}

export function fileUrl(file) {
  return pathToFileURL(file).href + "";
}

// Opens url in a new tab, at the viewport given (set before, as touch
// emulation set later reloads the page); every request that leaves the
// page's own origin fails the test, and so does an error the page throws.
export async function open(browser, url, viewport = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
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

// Where the terminal's cells are on the page, in CSS pixels: the box of
// the 80x25 screen and one cell's size.
export async function cellBox(page) {
  return page.evaluate((cols, rows) => {
    const r = document.querySelector("#screen .xterm-screen").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width / cols, height: r.height / rows };
  }, kColumns, kRows);
}

// The rendered pixels of the cells from (col, row) on, count cells wide
// (1-based, as the console counts), as a screenshot shows them: an array
// of 0xRRGGBB. The screenshot is decoded by a canvas in a blank tab.
export async function cellPixels(browser, page, col, row, count = 1) {
  const c = await cellBox(page);
  const left = Math.ceil(c.left + (col - 1) * c.width);
  const top = Math.ceil(c.top + (row - 1) * c.height);
  const clip = { x: left, y: top, width: Math.floor(c.left + (col - 1 + count) * c.width) - left,
                 height: Math.floor(c.top + row * c.height) - top };
  const png = await page.screenshot({ clip, encoding: "base64", captureBeyondViewport: false });
  const decoder = await browser.newPage();
  try {
    return await decoder.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const canvas = document.createElement("canvas");
      canvas.width = img.width;
      canvas.height = img.height;
      const ctx = canvas.getContext("2d");
      ctx.drawImage(img, 0, 0);
      const d = ctx.getImageData(0, 0, img.width, img.height).data;
      const out = [];
      for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return out;
    }, png);
  } finally {
    await decoder.close();
  }
}

// Relative luminance and contrast ratio of sRGB colours, as WCAG defines them.
export function luminance(rgb) {
  const lin = (c) => {
    const s = c / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(rgb >> 16) + 0.7152 * lin((rgb >> 8) & 0xff) + 0.0722 * lin(rgb & 0xff);
}

export function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The colour most pixels have: a text's background.
export function commonest(pixels) {
  const counts = new Map();
  for (const p of pixels) counts.set(p, (counts.get(p) || 0) + 1);
  return [...counts].sort((a, b) => b[1] - a[1])[0][0];
}

// A text's contrast as a reader meets it: its background against the
// pixel of its glyphs that stands out the most.
export function textContrast(pixels) {
  const bg = commonest(pixels);
  let best = 1;
  let fg = bg;
  for (const p of pixels) {
    const r = contrast(p, bg);
    if (r > best) [best, fg] = [r, p];
  }
  return { bg, fg, ratio: best };
}

export const hex = (rgb) => "#" + rgb.toString(16).padStart(6, "0");
