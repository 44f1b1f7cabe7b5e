// The SVG writer against screens made by feeding libvterm escape sequences:
// where each run of cells lands, in which colours, and what is escaped.
#include "tools/screen-svg/svg_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace screen_svg {
namespace {

// With cells of 9 by 18 pixels this makes a picture of 90 by 54, the size that the cases expect.
constexpr int kCols = 10;
constexpr int kRows = 3;

struct SvgCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* bytes;                  // fed to a fresh 10x3 screen
  std::vector<std::string> expected;  // each must be in the SVG
};

// Cursor sequences give the row first and count from 1: "\x1b[2;3H" is row 2, column 3, so x is 2
// * 9 = 18 and y is 18. The bar for row 3, column 4 starts at x 27 and at y 3 * 18 - 2 = 52.
// textLength counts cells and not bytes, so four Cyrillic letters of two bytes each give 36. Lines
// end in CR LF because a bare LF would keep the column.
const SvgCase kCases[] = {
    {"BackgroundRun",
     "\x1b[46m   \x1b[0m",
     {R"(<rect x="0" y="0" width="27" height="18" fill="#00aaaa"/>)"}},
    {"RunsBelowEachOtherJoin",
     "\x1b[46m  \r\n  \x1b[0m",
     {R"(<rect x="0" y="0" width="18" height="36" fill="#00aaaa"/>)"}},
    {"RunsOfOtherWidthsStayApart",
     "\x1b[46m  \r\n \x1b[0m",
     {R"(<rect x="0" y="0" width="18" height="18" fill="#00aaaa"/>)",
      R"(<rect x="0" y="18" width="9" height="18" fill="#00aaaa"/>)"}},
    {"BackgroundRunAtItsCell",
     "\x1b[2;3H\x1b[44m  ",
     {R"(<rect x="18" y="18" width="18" height="18" fill="#0000aa"/>)"}},
    {"DefaultColoursLightGreyOnBlack",
     "ab",
     {R"(<rect width="90" height="54" fill="#000000"/>)",
      R"(<text x="0" y="14" textLength="18" fill="#aaaaaa">ab</text>)"}},
    {"InnerBlanksKeptOuterOnesLeft",
     "  a b",
     {R"(<text x="18" y="14" textLength="27" fill="#aaaaaa">a b</text>)"}},
    {"CyrillicOneCellEach",
     "\xd0\xa7\xd0\xb5\xd0\xbc\xd1\x83",
     {"textLength=\"36\" fill=\"#aaaaaa\">\xd0\xa7\xd0\xb5\xd0\xbc\xd1\x83</text>"}},
    {"BrightIndexed", "\x1b[97mW", {R"(fill="#ffffff">W</text>)"}},
    {"RgbColour", "\x1b[38;2;1;2;3mR", {R"(fill="#010203">R</text>)"}},
    {"ReverseVideoSwaps",
     "\x1b[7mX",
     {R"(<rect x="0" y="0" width="9" height="18" fill="#aaaaaa"/>)", R"(fill="#000000">X</text>)"}},
    {"BoldKept", "\x1b[1mB", {R"(font-weight="bold">B</text>)"}},
    {"ColourChangeSplitsRun",
     "\x1b[31mr\x1b[32mg",
     {R"(<text x="0" y="14" textLength="9" fill="#aa0000">r</text>)",
      R"(<text x="9" y="14" textLength="9" fill="#00aa00">g</text>)"}},
    {"MarkupEscaped", "a<&>\"", {R"(>a&lt;&amp;&gt;&quot;</text>)"}},
    {"CursorBarUnderItsCell",
     "\x1b[3;4H",
     {R"(<rect x="27" y="52" width="9" height="2" fill="#aaaaaa"/>)"}},
};

// GoogleTest finds this through the namespace of SvgCase, so it has to stay beside the struct;
// otherwise failures would show the raw bytes of the case.
void PrintTo(const SvgCase& c, std::ostream* out) { *out << c.name; }

class SvgScreenTest : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgScreenTest, DrawsTheCells) {
  e2e::VtermScreen screen(kCols, kRows);
  screen.feed(GetParam().bytes);
  const std::string svg = screen_svg(screen, "t");
  // Only the presence of each part is checked; further elements in the picture do not fail a case.
  for (const std::string& part : GetParam().expected) {
    EXPECT_NE(svg.find(part), std::string::npos) << part << "\nin\n" << svg;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SvgScreenTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SvgScreen, BlankScreenIsOnlyItsFrame) {
  e2e::VtermScreen screen(kCols, kRows);
  const std::string svg = screen_svg(screen, "a <title>");
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(svg.rfind(R"(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="54")", 0), 0u)
      << svg;
  EXPECT_NE(svg.find("<title>a &lt;title&gt;</title>"), std::string::npos) << svg;
  // A row of blanks has no last inked cell, so no text element is written for it.
  EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace screen_svg
