/*
 * Checks how scan_query_replies picks terminal replies out of a byte stream that may also hold
 * typed keys. The function edits the string in place, removing the replies it recognises and
 * recording their values in a QueryScan, while other bytes stay in order. Each table therefore
 * compares both the remaining bytes and the recorded fields.
 */
#include "platform/posix/screen/ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::posix::ansi {
namespace {

TEST(CursorQuery, RepliesAreCutOutAndKeysStayInOrder) {
  struct Case {
    const char* bytes;
    const char* left;
    bool done;
    bool have_position;
    int x, y;
  };
  // Reports give row then column, counted from 1, while x and y count from 0: 12;40 becomes x 39,
  // y 11. A zero or absent row is thus no position. The literal is split after \x1b where an a
  // follows, since the hex escape would otherwise take that letter as a digit.
  const Case cases[] = {
      {"\x1b[12;40R\x1b[?64;1c", "", true, true, 39, 11},
      {"ab\x1b[3;4Rc\x1b[?6c", "abc", true, true, 3, 2},
      {"\x1b[?6c", "", true, false, 0, 0},                     // no cursor report
      {"\x1b[A\x1b[5;5R", "\x1b[A", false, true, 4, 4},        // arrow key kept; DA1 pending
      {"\x1b[5;", "\x1b[5;", false, false, 0, 0},              // incomplete: kept for later
      {"\x1b[0;5R\x1b[;5R", "\x1b[0;5R\x1b[;5R", false, false, 0, 0},  // not positions
      {"\x1b" "a\x1b[2~", "\x1b" "a\x1b[2~", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The scan edits its argument, so each case works on a copy, with a fresh QueryScan so that no
    // result carries over.
    std::string bytes = c.bytes;
    QueryScan scan;
    scan_query_replies(bytes, scan);
    EXPECT_EQ(bytes, c.left) << c.bytes;
    EXPECT_EQ(scan.done, c.done) << c.bytes;
    EXPECT_EQ(scan.have_position, c.have_position) << c.bytes;
    if (c.have_position) {
      EXPECT_EQ(scan.x, c.x) << c.bytes;
      EXPECT_EQ(scan.y, c.y) << c.bytes;
    }
  }
}

// The first call must leave the partial report in the string, because the second finds it only by
// scanning old and new bytes joined. Row 7, column 9 then gives x 8, y 6.
TEST(CursorQuery, AReplySplitAcrossReadsIsFoundOnceComplete) {
  std::string bytes = "\x1b[7;";
  QueryScan scan;
  scan_query_replies(bytes, scan);
  EXPECT_FALSE(scan.have_position);
  bytes += "9R\x1b[?1;2c";
  scan_query_replies(bytes, scan);
  EXPECT_TRUE(scan.done);
  EXPECT_EQ(scan.x, 8);
  EXPECT_EQ(scan.y, 6);
  EXPECT_EQ(bytes, "");
}

TEST(CursorQuery, KittyFlagsReplyIsTakenOnlyWithItsNumber) {
  struct Case {
    const char* bytes;
    const char* left;
    bool have_kitty_flags;
    unsigned flags;
  };
  // A reply of 0 still counts as a reply, which is why the flag is checked apart from the number.
  const Case cases[] = {
      {"\x1b[?0u\x1b[3;4R\x1b[?62c", "", true, 0},
      {"\x1b[?31u", "", true, 31},
      {"\x1b[?u", "\x1b[?u", false, 0},      // a query, not a reply
      {"\x1b[97;5u", "\x1b[97;5u", false, 0},  // a kitty key: kept as typed
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    QueryScan scan;
    scan_query_replies(bytes, scan);
    EXPECT_EQ(bytes, c.left) << c.bytes;
    EXPECT_EQ(scan.have_kitty_flags, c.have_kitty_flags) << c.bytes;
    // Compared in every case, so the number has to stay 0 when no reply was found.
    EXPECT_EQ(scan.kitty_flags, c.flags) << c.bytes;
  }
}

// The answers that name the terminal are replies too, never typed keys.
TEST(CursorQuery, IdentificationAnswersAreCutOut) {
  struct Case {
    const char* bytes;
    const char* left;
    const char* version;  // null: none
    int secondary[3];     // kind -1: none
  };
  // The version is the text between the >| and the closing escape and backslash, without either. A
  // secondary answer needs three numbers; with an x among them it stays in the bytes.
  const Case cases[] = {
      {"\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?64c", "", "XTerm(379)", {41, 379, 0}},
      {"a\x1b[>85;95;0cb\x1b[?1;2c", "ab", nullptr, {85, 95, 0}},
      {"\x1b[>1;4000;29c", "", nullptr, {1, 4000, 29}},
      {"\x1bP>|kitty(0.26.5)\x1b\\", "", "kitty(0.26.5)", {-1}},
      {"\x1bP>|XTe", "\x1bP>|XTe", nullptr, {-1}},  // incomplete: kept for later
      {"\x1b[>1;x;0c", "\x1b[>1;x;0c", nullptr, {-1}},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    QueryScan scan;
    scan_query_replies(bytes, scan);
    EXPECT_EQ(bytes, c.left) << c.bytes;
    EXPECT_EQ(scan.have_version, c.version != nullptr) << c.bytes;
    // Comparing a string with a null pointer is undefined, so cases without a version stop at the
    // flag.
    if (c.version != nullptr) {
      EXPECT_EQ(scan.version, c.version) << c.bytes;
    }
    // Only the first number marks a case as having none; {-1} leaves the other two at 0.
    EXPECT_EQ(scan.have_secondary, c.secondary[0] >= 0) << c.bytes;
    if (c.secondary[0] >= 0) {
      EXPECT_EQ(scan.secondary[0], c.secondary[0]) << c.bytes;
      EXPECT_EQ(scan.secondary[1], c.secondary[1]) << c.bytes;
      EXPECT_EQ(scan.secondary[2], c.secondary[2]) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace platform::posix::ansi
