// The drill routine: the whole session of examples. Never returns.
#pragma once

[[noreturn]] void drill_main();
