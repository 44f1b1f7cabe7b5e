/*
 * Checks the conversion between short strings and 32-bit integers in both directions. Tables of
 * texts go through val_sint_shortstr, which returns the number and reports through its second
 * argument either 0 or the position where the text stopped being one. InitVal is checked on its
 * own for the sign, base and starting position it finds, and Int_Str for the text it produces. The
 * last test feeds Int_Str's output back into the parser.
 */
#include "streams/numconv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct ValCase {
  const char* text;
  // Decimal text must fit the signed range, but a prefixed number may fill all 32 bits: $FFFFFFFF
  // is -1, and a minus in front negates that to 1.
  std::int32_t value;
  // Counted from 1; when the text ends too early it is one past the end, so "$" gives 2 and the
  // empty text 1.
  std::int32_t err;
};

// Every number reply the drill can meet, grouped by the rule they exercise.
constexpr ValCase kValCases[] = {
    // Plain decimal, signs and leading zeros.
    {"7", 7, 0},
    {"+7", 7, 0},
    {"-0", 0, 0},
    {"007", 7, 0},
    {"0", 0, 0},
    {"00", 0, 0},
    {"-5", -5, 0},
    {"40000", 40000, 0},
    // Base prefixes and hexadecimal case.
    {"$1F", 31, 0},
    {"x1F", 31, 0},
    {"X1F", 31, 0},
    {"0x1F", 31, 0},
    {"0X1f", 31, 0},
    {"$1f", 31, 0},
    {"-$10", -16, 0},
    {"%101", 5, 0},
    {"&17", 15, 0},
    {"$0001", 1, 0},
    // Limits of the decimal and the prefixed forms.
    {"2147483647", 2147483647, 0},
    {"-2147483648", INT32_MIN, 0},
    {"2147483648", 0, 10},
    {"-2147483649", 0, 11},
    {"999999999999", 0, 10},
    {"$FFFFFFFF", -1, 0},
    {"$80000000", INT32_MIN, 0},
    {"$100000000", 0, 10},
    {"-$FFFFFFFF", 1, 0},
    {"%11111111111111111111111111111111", -1, 0},
    {"%111111111111111111111111111111111", 0, 34},
    {"&37777777777", -1, 0},
    {"&40000000000", 0, 12},
    // Invalid digits.
    {"12abc", 0, 3},
    {"1F", 0, 2},
    {"12.5", 0, 3},
    {"%102", 0, 4},
    {"&8", 0, 2},
    // A sign or prefix with nothing behind it.
    {"+", 0, 2},
    {"-", 0, 2},
    {"$", 0, 2},
    {"0x", 0, 3},
    {"-0x", 0, 4},
    // Signs in the wrong place.
    {"+-5", 0, 2},
    {"-+5", 0, 2},
    {"$-5", 0, 2},
    // Blanks and tabs in front are skipped; behind they are no digit.
    {"  \t12", 12, 0},
    {" -3", -3, 0},
    {"   ", 0, 4},
    {"12 ", 0, 3},
    {"", 0, 1},
};

TEST(NumconvVal, NumberSyntax) {
  for (const ValCase& c : kValCases) {
    // Starts at -1 so that an expected 0 must come from the call.
    std::int32_t err = -1;
    const std::int32_t value = val_sint_shortstr(make_shortstring(c.text), err);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(err, c.err) << '"' << c.text << '"';
  }
}

// 255 characters is the longest a short string holds. Nine nines still fit in 32 bits; the tenth
// makes 9999999999, so the error is at 10 and not at the end.
TEST(NumconvVal, FullLengthTokenOfNinesFailsAtTenthDigit) {
  std::int32_t err = 0;
  EXPECT_EQ(val_sint_shortstr(make_shortstring(std::string(255, '9')), err), 0);
  EXPECT_EQ(err, 10);
}

TEST(NumconvInitVal, ReportsPositionSignAndBase) {
  struct Case {
    const char* text;
    // Position of the first character left to convert, after blanks, sign, prefix and leading
    // zeros. A zero that ends the text is kept, so "000" gives 3, while "0x00A" gives 5, the A.
    std::int32_t pos;
    bool negative;
    int base;
  };
  constexpr Case kCases[] = {
      {"", 1, false, 10},        {"12", 1, false, 10},  {"-$1F", 3, true, 16},
      {"0x00A", 5, false, 16},   {"%0", 2, false, 2},   {"+&7", 3, false, 8},
      {" \t0009", 6, false, 10}, {"000", 3, false, 10}, {"-", 2, true, 10},
  };
  for (const Case& c : kCases) {
    const ValPrefix p = InitVal(make_shortstring(c.text));
    EXPECT_EQ(p.pos, c.pos) << '"' << c.text << '"';
    EXPECT_EQ(p.negative, c.negative) << '"' << c.text << '"';
    EXPECT_EQ(p.base, c.base) << '"' << c.text << '"';
  }
}

TEST(NumconvIntStr, DecimalText) {
  EXPECT_EQ(Int_Str(std::int32_t{0}).view(), "0");
  EXPECT_EQ(Int_Str(std::int32_t{-1}).view(), "-1");
  EXPECT_EQ(Int_Str(std::int32_t{42}).view(), "42");
  EXPECT_EQ(Int_Str(std::int32_t{-5}).view(), "-5");
  EXPECT_EQ(Int_Str(INT32_MAX).view(), "2147483647");
  // The magnitude 2147483648 has no positive signed counterpart, so plain negation would overflow
  // here.
  EXPECT_EQ(Int_Str(INT32_MIN).view(), "-2147483648");
  EXPECT_EQ(Int_Str(std::uint32_t{0}).view(), "0");
  EXPECT_EQ(Int_Str(std::uint32_t{4294967295u}).view(), "4294967295");
  EXPECT_EQ(Int_Str(std::uint32_t{1000000000u}).view(), "1000000000");
}

TEST(NumconvIntStr, RoundTripsThroughVal) {
  constexpr std::int32_t kValues[] = {0,     1,      -1,    9,         10,        -10,
                                      32767, -32768, 99999, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (std::int32_t v : kValues) {
    std::int32_t err = -1;
    EXPECT_EQ(val_sint_shortstr(Int_Str(v), err), v);
    EXPECT_EQ(err, 0) << v;
  }
}

}  // namespace
