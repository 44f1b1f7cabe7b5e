// The drill routine: the whole session of examples. Never returns.
#pragma once

[[noreturn]] void drill_main();

// Puts the drill's variables back to their start values (for tests).
void reset_drill_state();
