// Scripted files behind handles.
#pragma once

#include <array>
#include <cstdint>

#include "platform/headless/testing.h"
#include "platform/types.h"

namespace platform::headless {

// A fake and how far its reads have got; the test's chunks stay untouched.
struct FakeSlot {
  testing::FakeFile* file = nullptr;
  std::size_t chunk = 0;
  std::size_t offset = 0;
};

class FakeFiles {
 public:
  void clear() { count_ = 0; }
  Handle add(testing::FakeFile& file);
  FakeSlot* find(Handle h);
  const FakeSlot* find(Handle h) const { return const_cast<FakeFiles*>(this)->find(h); }

 private:
  // Far above any descriptor number, so a fake never shadows a real file.
  static constexpr Handle kFirstHandle = 0x40000000u;
  std::array<FakeSlot, 64> slots_{};
  std::size_t count_ = 0;
};

// The fakes' side of ReadFile and WriteFile. On failure they return the
// error number to report, else 0.
std::uint32_t fake_read(FakeSlot& slot, void* buffer, std::uint32_t count, std::uint32_t* read);
std::uint32_t fake_write(testing::FakeFile& file, const void* buffer, std::uint32_t count,
                         std::uint32_t* written);

}  // namespace platform::headless
