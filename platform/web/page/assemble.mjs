// Writes the one self-contained page: the template with the terminal
// widget's style sheet and script, the page's own script and the program
// (its WebAssembly inside) put in where the template marks them.
//   node assemble.mjs TEMPLATE XTERM_CSS XTERM_MJS PAGE_JS PROGRAM_JS OUT
import { readFileSync, writeFileSync } from "node:fs";

const [template, css, xterm, page, program, out] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");
// Inside a script element only "</script" could end it early.
const script = (text) => text.replace(/<\/(script)/gi, "<\\/$1");
// The widget's ES-module build, the smaller one, as a plain script: its
// one export becomes window.Terminal, its top level a function's (a page
// from disk may not import, and an inline module would run after the
// program's script).
function moduleAsScript(text) {
  const exported = /export\s*\{\s*([\w$]+)\s+as\s+Terminal\s*\}\s*;?/;
  if (!exported.test(text)) throw new Error("the widget's module exports no Terminal");
  const body = text.replace(exported, "window.Terminal=$1;").replace(/^\/\/# sourceMappingURL=.*$/m, "");
  return `(function(){"use strict";${body}\n})();`;
}
// The page's own script and the widget's style sheet without what only
// their readers need: the script's whole-line comments and indentation
// (no string of it spans lines), the sheet's comments.
const lean = (text) => text.split("\n").map((line) => line.trim())
  .filter((line) => line !== "" && !line.startsWith("//")).join("\n");
const leanCss = (text) => text.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\n\s*/g, "\n");
const parts = {
  "@XTERM_CSS@": leanCss(read(css)).replace(/<\/(style)/gi, "<\\/$1"),
  "@XTERM_JS@": script(moduleAsScript(read(xterm))),
  "@PAGE_JS@": script(lean(read(page))),
  "@PROGRAM_JS@": script(read(program)),
};
// A function as the replacement, so that "$" in the parts stays as it is.
const html = read(template).replace(/@[A-Z_]+@/g, (mark) => {
  if (!(mark in parts)) throw new Error(`no part for ${mark}`);
  return parts[mark];
});
writeFileSync(out, html);
