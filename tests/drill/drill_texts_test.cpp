// The drill's texts are the code page 866 bytes of their Russian wording.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "drill/texts.h"
#include "platform/common/cp866.h"

namespace {

// UTF-8 text to code page 866 bytes; a character the page lacks fails.
std::string to_cp866(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // The lead byte tells how many continuation bytes follow: 0xD0 lies between 0x80 and 0xE0, so
    // one.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. For
    // D0 92 this gives 0x10, and the loop makes it 0x412, the letter "В".
    char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      ch = (ch << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    const int byte = platform::unicode_to_cp866(ch);
    // A negative result marks a missing character. The check does not stop the loop, so the
    // comparison of the whole text follows anyway.
    EXPECT_GE(byte, 0) << "no code page 866 byte for U+" << std::hex << static_cast<int>(ch);
    out += static_cast<char>(byte);
  }
  return out;
}

TEST(DrillTexts, StoredAsCodePage866Bytes) {
  struct Case {
    const ShortString& text;
    const char* wording;
    // One byte per character in this page, trailing blanks included: the prompt's 27 counts its
    // last blank.
    int length;
  };
  const Case cases[] = {
      {kPromptCount, "Ведите количество примеров ", 27},
      {kInstruction, "Ответь и нажми Enter для нового примера", 39},
      {kQuestion, "Чему равно", 10},
      {kRight, "Молодец", 7},
      {kWrong, "Ошибка", 6},
      {kMistakes, "Количество ошибок", 17},
      {kGrade5, "Ваша оценка 5", 13},
      {kGrade4, "Ваша оценка 4", 13},
      {kGrade3, "Ваша оценка 3", 13},
      {kGrade2, "Ваша оценка 2", 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text.len, c.length) << c.wording;
    EXPECT_EQ(std::string(c.text.view()), to_cp866(c.wording)) << c.wording;
  }
}

}  // namespace
