/*
 * Defines the one driver state that the console functions share.
 */
#include "console/crt.h"

CrtState Crt;
