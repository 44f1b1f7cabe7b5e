// The system initialisation: the first entry of the module table.
#pragma once

void SysInit();
