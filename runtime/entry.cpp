#include "runtime/entry.h"

#include "platform/exceptions.h"
#include "runtime/exitpath.h"
#include "runtime/fault_filter.h"
#include "runtime/outermost.h"
#include "runtime/process_state.h"

EntryInformation_t EntryInformation;

const void* stack_top = nullptr;
const void* stack_bottom = nullptr;
std::size_t stack_length = 0;
std::uintptr_t main_instance = 0;
std::uint16_t cmd_show = 0;
bool is_console = false;

void Exe_Entry(const EntryInformation_t& info) {
  EntryInformation = info;
  Install_Exception_Handlers();
  stack_top = __builtin_frame_address(0);
  program_stack_segment = platform::GetStackSegment();
  call_outermost(EntryInformation.PascalMain);
  System_Exit();
}
