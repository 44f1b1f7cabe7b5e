// The JavaScript side of platform/web/page_calls.h and of the wasm
// caller_frame: what the program asks of the page. The page's state is
// Module.tabledrill, made in pre.js.
mergeInto(LibraryManager.library, {
  tabledrill_page_write: function (bytes, count) {
    // The terminal parses later; the program's buffer changes before then.
    Module.term.write(HEAPU8.slice(bytes, bytes + count));
  },

  // Asyncify: the program sleeps here, nothing runs until a key comes
  // (or the time given is up; 0xffffffff: no limit).
  tabledrill_page_wait_for_keys: function (waitMs) {
    Asyncify.handleSleep(function (wakeUp) {
      var page = Module.tabledrill;
      if (page.pieces.length > 0) {
        wakeUp();
        return;
      }
      runtimeKeepalivePush();
      var timer = null;
      page.wake = function () {
        if (timer !== null) clearTimeout(timer);
        page.wake = null;
        runtimeKeepalivePop();
        wakeUp();
      };
      if (waitMs >>> 0 !== 0xffffffff) {
        timer = setTimeout(function () { Module.tabledrillWake(); }, waitMs >>> 0);
      }
    });
  },

  tabledrill_page_take_keys: function (bytes, room, ended) {
    var pieces = Module.tabledrill.pieces;
    if (pieces.length === 0) return 0;
    var piece = pieces[0];
    var n = Math.min(room, piece.length);
    HEAPU8.set(piece.subarray(0, n), bytes);
    if (n === piece.length) {
      pieces.shift();
    } else {
      pieces[0] = piece.subarray(n);
    }
    HEAP32[ended >> 2] = n === piece.length ? 1 : 0;
    return n;
  },

  tabledrill_page_now: function () {
    return performance.now();
  },

  tabledrill_page_exit: function (code) {
    Module.tabledrill.exited = true;
    if (Module.onProgramExit) Module.onProgramExit(code >>> 0);
  },

  // The caller of the routine at address: the next frame outwards in the
  // browser's stack trace now, or else in the trap's. A frame is labelled
  // by its distance from the outermost frame, which stays the same however
  // deep the code is that asks; *frame is 0 or such a label on the way in,
  // and 0 on the way out for the caller inside the outermost routine.
  tabledrill_page_caller: function (address, framePtr) {
    var page = Module.tabledrill;
    var label = HEAPU32[framePtr >> 2];
    var labelled = label > page.kFrameBase - page.kMostFrames && label <= page.kFrameBase;
    var stacks = [page.wasmStack(new Error().stack), page.trapStack];
    for (var s = 0; s < stacks.length; ++s) {
      var stack = stacks[s];
      if (!stack) continue;
      var n = stack.length;
      for (var i = 0; i + 1 < n; ++i) {
        if (stack[i].address !== address >>> 0) continue;
        if (labelled && label !== page.kFrameBase - (n - 1 - i)) continue;
        var caller = stack[i + 1];
        HEAPU32[framePtr >> 2] =
            caller.routine === page.outermost ? 0 : page.kFrameBase - (n - 2 - i);
        return caller.address;
      }
    }
    return 0;
  },

  // A function pointer is an index into the table, whose functions are
  // named by their index in the module, as the stack traces name them.
  tabledrill_page_set_outermost: function (routine) {
    Module.tabledrill.outermost = Number(wasmTable.get(routine).name);
  },
});
