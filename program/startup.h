// The program's start-up code: hands the module table and the drill routine
// to the process entry.
#pragma once

[[noreturn]] void _mainCRTStartup();
