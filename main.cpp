/*
 * Enters the program through _mainCRTStartup; main does no other work.
 */
#include "runtime/entry.h"

int main() { _mainCRTStartup(); }
