#include "program/module_table.h"

#include "console/crt.h"
#include "runtime/sysinit.h"

namespace {

// The program keeps no resources in its image, so there is no manager to
// install.
void SetResourceManager() {}

// The program has no resource-string tables whose texts need releasing.
void FinalizeResourceTables() {}

}  // namespace

InitFinalTable InitFinal = {4,
                            0,
                            {
                                {SysInit, nullptr},
                                {SetResourceManager, nullptr},
                                {nullptr, FinalizeResourceTables},
                                {InitCrt, nullptr},
                            }};
