// Code page 866 both ways, held to the C library's own converter for every
// byte that is a character, and to the console's glyphs for the control
// bytes, so that a wrong entry anywhere in the table shows.
#include "platform/common/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

constexpr int kFirstGraphic = 0x20;
constexpr int kDelete = 0x7F;
constexpr int kBytes = 0x100;

class Cp866 : public ::testing::Test {
 protected:
  void SetUp() override {
    to_utf32_ = iconv_open("UTF-32LE", "CP866");
    if (to_utf32_ == reinterpret_cast<iconv_t>(-1)) {
      GTEST_SKIP() << "the C library here converts no CP866";
    }
  }
  void TearDown() override {
    if (to_utf32_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_utf32_);
  }

  // The character the C library makes of the byte; 0 when it makes none.
  char32_t system_character(int byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* in_at = &in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    if (iconv(to_utf32_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      return 0;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
  }

  iconv_t to_utf32_ = reinterpret_cast<iconv_t>(-1);
};

TEST_F(Cp866, EachCharacterIsTheSystemsOwnBothWays) {
  for (int byte = kFirstGraphic; byte < kBytes; ++byte) {
    if (byte == kDelete) continue;
    SCOPED_TRACE(byte);
    const char32_t expected = system_character(byte);
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(cp866_to_unicode(static_cast<std::uint8_t>(byte)), expected);
    EXPECT_EQ(unicode_to_cp866(expected), byte);
  }
}

// The control bytes show the glyphs of a PC console (byte 0 a blank), and
// the control characters themselves map back to their own bytes.
TEST(Cp866Glyphs, ControlBytesShowTheConsolesGlyphs) {
  const std::u32string glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(kFirstGraphic));
  for (int byte = 0; byte < kFirstGraphic; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(cp866_to_unicode(static_cast<std::uint8_t>(byte)),
              glyphs[static_cast<std::size_t>(byte)]);
    EXPECT_EQ(unicode_to_cp866(static_cast<char32_t>(byte)), byte);
  }
  EXPECT_EQ(cp866_to_unicode(kDelete), U'⌂');
  EXPECT_EQ(unicode_to_cp866(U'☺'), -1);
}

}  // namespace
}  // namespace platform
