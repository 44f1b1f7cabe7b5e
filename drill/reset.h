// Puts the drill layer's static state back to its start values (for tests).
#pragma once

void reset_error_state();
void reset_module_state();
void reset_drill_state();
