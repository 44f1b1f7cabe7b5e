// The process's C++ entry: everything starts in the start-up code.
#include "program/startup.h"

int main() { _mainCRTStartup(); }
