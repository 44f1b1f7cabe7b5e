// Runs before the program's JavaScript: the page's state, the keys the
// terminal widget gives, and the traps, which become the program's faults.
Error.stackTraceLimit = 200;

Module.tabledrill = {
  pieces: [],   // the keys' bytes, one Uint8Array per piece the widget gave
  wake: null,   // ends the program's wait for keys
  exited: false,
  trapTrace: "",   // the trap's stack trace as the browser gave it
  trapStack: null,
  outermost: -1,  // the function index of the chain's outermost routine
  kFrameBase: 0xf0000000,
  kMostFrames: 0x10000,

  // The WebAssembly frames of a stack trace, innermost first: the
  // function's index and the code address, an offset into the module.
  wasmStack: function (trace) {
    var out = [];
    var re = /wasm-function\[(\d+)\]:0x([0-9a-f]+)/g;
    var m;
    while ((m = re.exec(String(trace || ""))) !== null) {
      out.push({ routine: Number(m[1]), address: parseInt(m[2], 16) });
    }
    return out;
  },
};

// Each call is what one key (or one paste) sent.
Module.tabledrillKeys = function (data) {
  var page = Module.tabledrill;
  if (page.exited) return;
  page.pieces.push(new TextEncoder().encode(data));
  Module.tabledrillWake();
};

// Ends the program's wait: it runs on until it waits again or ends.
Module.tabledrillWake = function () {
  var wake = Module.tabledrill.wake;
  if (wake === null) return;
  try {
    wake();
  } catch (e) {
    Module.tabledrillTrapped(e);
  }
};

// The traps by the browsers' messages, with the exception code of the
// fault each is; what is not here is no fault of the program's.
Module.tabledrillTraps = [
  [/divide by zero|remainder by zero|division by zero/i, 0xc0000094],
  [/float unrepresentable|invalid conversion to integer/i, 0xc0000090],
  [/unrepresentable|integer overflow/i, 0xc0000095],
  [/out of bounds|null function|signature mismatch/i, 0xc0000005],
  [/maximum call stack|too much recursion/i, 0xc00000fd],
  [/unreachable/i, 0xc000001d],
];

Module.tabledrillTrapCode = function (e) {
  var isTrap = e instanceof WebAssembly.RuntimeError || e instanceof RangeError ||
               (typeof InternalError !== "undefined" && e instanceof InternalError);
  if (!isTrap || /^Aborted/.test(String(e.message))) return 0;
  var traps = Module.tabledrillTraps;
  for (var i = 0; i < traps.length; ++i) {
    if (traps[i][0].test(e.message)) return traps[i][1];
  }
  return 0;
};

// A trap unwound the whole call stack: the fault is handed to the program
// on an empty stack, at the code address where the trap struck.
Module.tabledrillTrapped = function (e) {
  if (e instanceof ExitStatus || e === "unwind") return;
  var page = Module.tabledrill;
  var code = Module.tabledrillTrapCode(e);
  if (code !== 0 && !page.exited) {
    page.trapTrace = String(e.stack);
    page.trapStack = page.wasmStack(page.trapTrace);
    stackRestore(_emscripten_stack_get_base());
    try {
      var at = page.trapStack.length ? page.trapStack[0].address : 0;
      if (Module._tabledrill_fault(code, at)) return;
    } catch (x) {
      // A trap while the fault is handed over is a fault of its own, as
      // long as the filter has slots for it.
      Module.tabledrillTrapped(x);
      return;
    }
  }
  page.exited = true;
  if (Module.onProgramStop) Module.onProgramStop(e);
};

// Where the program's first run ends up with an exception; an exit throws
// to unwind the program, and so it must go on.
Module.quit = function (status, toThrow) {
  if (toThrow instanceof ExitStatus) throw toThrow;
  Module.tabledrillTrapped(toThrow);
};
