// Calls a routine as the outermost frame of the chain of saved frame
// pointers: its saved frame link is nil and its return address points into
// the caller below. Returns when the routine returns.
#pragma once

extern "C" void call_outermost(void (*routine)());
