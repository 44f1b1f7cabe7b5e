// The program's module table: the system, its resources, object support and
// the console driver, started in this order.
#pragma once

#include "runtime/modules.h"

extern InitFinalTable InitFinal;
