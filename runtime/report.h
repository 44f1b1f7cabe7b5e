// The run-time error report on the raw standard output stream.
#pragma once

void write_error_report();
