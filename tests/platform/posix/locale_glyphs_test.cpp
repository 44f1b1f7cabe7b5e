#include "platform/posix/screen/locale_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/charset/charset.h"
#include "platform/terminal/screen/renderer.h"

namespace platform::posix {
namespace {

// "Ошибка" and "№1" in code page 866, drawn in the terminal's set: a
// character the set lacks takes one column as '?'.
TEST(LocaleGlyphs, TheRendererSendsTheGlyphsInTheTerminalsCharacterSet) {
  constexpr std::string_view kText =
      "\x8E\xE8\xA8\xA1\xAA\xA0 \xFC"
      "1";
  // One column more than the text, the cursor in it.
  constexpr int kWidth = static_cast<int>(kText.size()) + 1;
  const std::vector<Cell> shown(kWidth);
  std::vector<Cell> wanted(kWidth);
  for (std::size_t i = 0; i < kText.size(); ++i) {
    wanted[i] = Cell{static_cast<std::uint8_t>(kText[i]), Page::kCp866, true, 7};
  }
  struct Case {
    const char* set;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8",
       "\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0 \xe2\x84\x96"
       "1"},
      {"KOI8-R", "\xef\xdb\xc9\xc2\xcb\xc1 ?1"},
      {"CP1251",
       "\xce\xf8\xe8\xe1\xea\xe0 \xb9"
       "1"},
  };
  constexpr terminal::TerminalCaps kXterm{true, true, true, 256};
  for (const Case& c : cases) {
    Charset set;
    ASSERT_TRUE(set.open(c.set));
    const terminal::GlyphBytes glyphs = glyphs_in(set);
    terminal::TerminalState term{true, 0, 0, true, 7};
    std::string out;
    terminal::render({kWidth, 1, shown}, {kWidth, 1, wanted}, {kWidth - 1, 0}, term, out, {},
                     {kXterm, &glyphs});
    EXPECT_EQ(out, c.bytes) << c.set;
  }
}

}  // namespace
}  // namespace platform::posix
