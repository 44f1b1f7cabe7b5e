// Writes the one self-contained page: the template with the terminal
// widget's style sheet and script, the page's own script and the program
// (its WebAssembly inside) put in where the template marks them.
//   node assemble.mjs TEMPLATE XTERM_CSS XTERM_JS PAGE_JS PROGRAM_JS OUT
import { readFileSync, writeFileSync } from "node:fs";

const [template, css, xterm, page, program, out] = process.argv.slice(2);
const read = (path) => readFileSync(path, "utf8");
// Inside a script element only "</script" could end it early.
const script = (text) => text.replace(/<\/(script)/gi, "<\\/$1");
const parts = {
  "@XTERM_CSS@": read(css).replace(/<\/(style)/gi, "<\\/$1"),
  "@XTERM_JS@": script(read(xterm)),
  "@PAGE_JS@": script(read(page)),
  "@PROGRAM_JS@": script(read(program)),
};
// A function as the replacement, so that "$" in the parts stays as it is.
const html = read(template).replace(/@[A-Z_]+@/g, (mark) => {
  if (!(mark in parts)) throw new Error(`no part for ${mark}`);
  return parts[mark];
});
writeFileSync(out, html);
