// The fault child's page: the traps WebAssembly has become the run-time
// errors of their faults, with the report a terminal shows; the faults it
// does not have leave the program running on; a fault the filter declines
// stops the page as a browser stops at a trap.
//   TABLEDRILL_FAULT_PAGE  the built fault_child.html
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { fileUrl, launch, open, programExit, screen } from "./browser.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function run(kind) {
  const page = await open(browser, `${fileUrl(process.env.TABLEDRILL_FAULT_PAGE)}?kind=${kind}`);
  return page;
}

// The routine that the trap's stack trace names at a code address.
async function routineAt(page, hex) {
  const trace = await page.evaluate(() => window.Module.tabledrill.trapTrace);
  const at = "0x" + hex.replace(/^0+/, "").toLowerCase();
  const line = trace.split("\n").find((l) => l.trimEnd().endsWith(":" + at + ")"));
  assert.ok(line, `no frame at ${at} in\n${trace}`);
  const name = /at (.*) \(wasm:/.exec(line.trim())[1];
  return name.replace(/^\(anonymous namespace\)::/, "").replace(/\(.*\)$/, "");
}

// The report of a fault: the error line and the repeated address of the
// faulting instruction, the fault routine's caller, the return into the
// entry's outermost routine, and the empty line. A stack exhausted by
// recursion has the routine itself for its callers.
const kTraps = [
  { kind: "intdiv", error: 200, routine: "divide_integer_by_zero", caller: "child_main" },
  { kind: "intovf", error: 215, routine: "divide_integer_with_overflow", caller: "child_main" },
  { kind: "wildwrite", error: 216, routine: "write_out_of_bounds", caller: "child_main" },
  { kind: "nullcall", error: 216, routine: "call_through_null", caller: "child_main" },
  { kind: "illegal", error: 216, routine: "run_illegal_instruction", caller: "child_main" },
  { kind: "stack", error: 202, routine: "recurse_without_end", caller: "recurse_without_end" },
];

describe("faults in the page", () => {
  for (const c of kTraps) {
    test(`${c.kind}: run-time error ${c.error} at the faulting routine`, async () => {
      const page = await run(c.kind);
      assert.equal(await programExit(page), c.error);
      const s = await screen(page);
      const lines = s.rows.map((r) => r.trimEnd());
      const first = lines.findIndex((l) => l.startsWith("Runtime error"));
      const m = /^Runtime error (\d+) at \$([0-9A-F]{8})$/.exec(lines[first] || "");
      assert.ok(m, s.dump());
      assert.equal(Number(m[1]), c.error);
      assert.equal(lines[first + 1], `  $${m[2]}`);
      assert.equal(await routineAt(page, m[2]), c.routine);
      assert.match(lines[first + 2], /^ {2}\$[0-9A-F]{8}$/);
      assert.equal(await routineAt(page, lines[first + 2].slice(3)), c.caller);
      if (c.caller !== c.routine) {
        assert.match(lines[first + 3], /^ {2}\$[0-9A-F]{8}$/);
        assert.equal(await routineAt(page, lines[first + 3].slice(3)), "call_outermost");
        assert.equal(lines[first + 4], "");
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  // WebAssembly has no floating-point traps, and address 0 is memory like
  // any other: these run on to the normal end.
  for (const kind of ["nullwrite", "fltdiv", "fltovf"]) {
    test(`${kind}: no fault in WebAssembly, the program ends normally`, async () => {
      const page = await run(kind);
      assert.equal(await programExit(page), 0);
      const s = await screen(page);
      assert.ok(!s.rows.some((r) => r.includes("Runtime error")), s.dump());
      await page.close();
    });
  }

  test("a plain Halt ends with its code and no report", async () => {
    const page = await run("halt");
    assert.equal(await programExit(page), 7);
    assert.ok(!(await screen(page)).rows.some((r) => r.includes("Runtime error")));
    await page.close();
  });

  // With every slot taken, or with the filter removed, the fault is the
  // browser's: the page stops with the trap and no exit code.
  for (const kind of ["declined", "removed"]) {
    test(`${kind}: the trap stops the page`, async () => {
      const page = await run(kind);
      await page.waitForFunction(() => /остановлена/.test(document.getElementById("status").textContent),
                                 { timeout: 5000 });
      assert.equal(await page.evaluate(() => window.programExit), undefined);
      const s = await screen(page);
      assert.ok(!s.rows.some((r) => r.includes("Runtime error")), s.dump());
      await page.close();
    });
  }
});
