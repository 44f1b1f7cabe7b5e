// The module table and the start and finish of its modules.
#include "drill/modules.h"

#include "console/crt.h"
#include "drill/reset.h"
#include "runtime/fpu.h"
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

void InitializeModules() {
  // The system initialisation probes the SSE unit again.
  os_supports_sse = false;
  for (std::int32_t i = 0; i < InitFinal.count; ++i) {
    if (InitFinal.entries[i].init != nullptr) InitFinal.entries[i].init();
    InitFinal.initialized = i + 1;
  }
}

void FinalizeModules() {
  while (InitFinal.initialized > 0) {
    --InitFinal.initialized;
    const ModuleProc final = InitFinal.entries[InitFinal.initialized].final;
    if (final != nullptr) final();
  }
}

void reset_module_state() { InitFinal.initialized = 0; }
