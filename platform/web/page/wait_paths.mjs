// The functions on the paths into the page's wait for keys, for Asyncify to
// instrument those alone. Asyncify's own analysis takes every call through
// the function table for a way into the wait, and so instruments most of
// the program for nothing; here only the indirect calls named are: by the
// function they are in, or (*) anywhere, with the type of a function the
// table holds. A function is on a path when it calls the wait or such a
// function directly, or makes a named indirect call whose type a function
// on a path has in the table. The module is read as wasm-dis writes it
// (names from --profiling-funcs); the names go out as its name section
// has them, one a line.
//   node wait_paths.mjs MODULE.wat OUT WAIT_IMPORT WAY...
//   WAY: CALLER (every indirect call in it) or CALLER=FUNCTION (the calls
//        of FUNCTION's type in it), CALLER * for any function
import { readFileSync, writeFileSync } from "node:fs";

const [watPath, outPath, waitImport, ...wayArgs] = process.argv.slice(2);
const wat = readFileSync(watPath, "utf8");

const unescape = (name) => name.slice(1).replace(/\\([0-9a-f]{2})/g, (_, h) => String.fromCharCode(parseInt(h, 16)));
// A type as its parameters and results: "i32,i32->i32".
const words = (text, what) => [...text.matchAll(new RegExp(`\\(${what} (?:\\$[^\\s()]+ )?([a-z0-9 ]+)\\)`, "g"))]
  .flatMap((m) => m[1].split(" "));
const typeOf = (text) => `${words(text, "param").join(",")}->${words(text, "result").join(",")}`;

const types = new Map();     // type name -> type
for (const m of wat.matchAll(/^ \(type (\$\S+) \(func(.*)\)\)$/gm)) types.set(m[1], typeOf(m[2]));
const funcType = new Map();  // function (unescaped) -> type
const direct = new Map();    // function -> the functions it calls
const indirect = new Map();  // function -> the types it calls through the table
let current = null;
for (const line of wat.split("\n")) {
  const imported = /^ \(import "[^"]*" "[^"]*" \(func (\$[^\s()]+)(.*)\)\)$/.exec(line);
  if (imported) {
    funcType.set(unescape(imported[1]), typeOf(imported[2]));
    continue;
  }
  const func = /^ \(func (\$[^\s()]+)(.*)$/.exec(line);
  if (func) {
    current = unescape(func[1]);
    funcType.set(current, typeOf(func[2]));
    direct.set(current, new Set());
    indirect.set(current, new Set());
    continue;
  }
  if (current === null) continue;
  for (const c of line.matchAll(/\((?:return_)?call (\$[^\s()]+)/g)) direct.get(current).add(unescape(c[1]));
  for (const c of line.matchAll(/\((?:return_)?call_indirect (?:\$[^\s()]+ )?\(type (\$[^\s()]+)\)/g)) {
    if (!types.has(c[1])) throw new Error(`no type ${c[1]}`);
    indirect.get(current).add(types.get(c[1]));
  }
}
const table = new Set();
for (const m of wat.matchAll(/^ \(elem [^$]*(\$.*)\)$/gm)) {
  for (const name of m[1].split(" ")) table.add(unescape(name));
}
if (!funcType.has(waitImport)) throw new Error(`no function ${waitImport}`);

// The ways: a caller (or null for any) and a type (or null for any). A way
// by a function the module does not have is no way at all.
const ways = [];
for (const arg of wayArgs) {
  const [caller, target] = arg.split("=");
  if (target !== undefined && !funcType.has(target)) continue;
  ways.push({ caller: caller === "*" ? null : caller, type: target === undefined ? null : funcType.get(target) });
}
const named = (f, type) => ways.some((w) => (w.caller === null || w.caller === f) && (w.type === null || w.type === type));

const onPath = new Set([waitImport]);
for (let grown = true; grown;) {
  grown = false;
  const tableTypes = new Set([...table].filter((f) => onPath.has(f)).map((f) => funcType.get(f)));
  for (const [f, callees] of direct) {
    if (onPath.has(f)) continue;
    if ([...callees].some((c) => onPath.has(c)) ||
        [...indirect.get(f)].some((type) => tableTypes.has(type) && named(f, type))) {
      onPath.add(f);
      grown = true;
    }
  }
}
writeFileSync(outPath, [...onPath].filter((f) => direct.has(f)).map((f) => f + "\n").join(""));
