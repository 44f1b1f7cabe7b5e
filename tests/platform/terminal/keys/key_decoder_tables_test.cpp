// Every entry of the key tables is reachable through the decoder by its
// sequence, and no entry hides another.
#include <set>
#include <string>

#include "platform/common/key_tables.h"
#include "tests/platform/terminal/keys/key_decoder_test_util.h"

namespace key_decoder_test {
namespace {

namespace keys = platform::keys;

// The expected records come from the table itself, so the test proves that an entry is reached,
// not that its codes are right.
std::vector<Rec> tap_of(const keys::KeyCode& k) { return tap(k.vk, k.scan, k.ch, k.state); }

// Each sequence goes to a new decoder, so no held byte or flag carries over from one entry to the
// next.
TEST(KeyDecoderTables, EveryEntryDecodesFromItsSequence) {
  for (const keys::FinalKey& e : keys::kCsiLetterKeys) {
    if (e.final == 'R') continue;  // F3 needs the 1; form (see the cursor report test)
    EXPECT_EQ(decode(std::string("\x1b[") + e.final), tap_of(e.key)) << "CSI " << e.final;
  }
  for (const keys::FinalKey& e : keys::kSs3Keys) {
    EXPECT_EQ(decode(std::string("\x1bO") + e.final), tap_of(e.key)) << "SS3 " << e.final;
  }
  for (const keys::FinalKey& e : keys::kLinuxConsoleKeys) {
    EXPECT_EQ(decode(std::string("\x1b[[") + e.final), tap_of(e.key)) << "CSI [" << e.final;
  }
  for (const keys::NumberKey& e : keys::kCsiTildeKeys) {
    EXPECT_EQ(decode("\x1b[" + std::to_string(e.number) + "~"), tap_of(e.key)) << e.number << "~";
  }
  // No kitty flags are set, so a sequence without an event field makes a press and a release, the
  // pair tap_of builds.
  for (const keys::NumberKey& e : keys::kKittyKeys) {
    EXPECT_EQ(decode("\x1b[" + std::to_string(e.number) + "u"), tap_of(e.key)) << e.number << "u";
  }
  for (const keys::ModifierKey& e : keys::kKittyModifierKeys) {
    // Without event reports nothing counts as held, so AltGr adds no bits.
    EXPECT_EQ(decode("\x1b[" + std::to_string(e.code) + "u"), tap_of(e.key)) << e.code << "u";
  }
}

// Key is a callable that picks the field to compare; decltype takes the set's element type from
// its result without calling it. A repeated value makes insert return false in second, so each
// duplicate fails on its own, labelled with name.
template <typename Table, typename Key>
void expect_unique(const Table& table, Key key, const char* name) {
  std::set<decltype(key(*std::begin(table)))> seen;
  for (const auto& e : table) EXPECT_TRUE(seen.insert(key(e)).second) << name;
}

// A lookup that stops at its first match would never reach a second entry with the same key.
TEST(KeyDecoderTables, NoEntryHidesAnother) {
  expect_unique(
      keys::kCsiLetterKeys, [](const keys::FinalKey& e) { return e.final; }, "CSI");
  expect_unique(
      keys::kSs3Keys, [](const keys::FinalKey& e) { return e.final; }, "SS3");
  expect_unique(
      keys::kCsiTildeKeys, [](const keys::NumberKey& e) { return e.number; }, "~");
  expect_unique(
      keys::kKittyKeys, [](const keys::NumberKey& e) { return e.number; }, "kitty");
  expect_unique(
      keys::kUsKeys, [](const keys::UsKey& e) { return e.base; }, "US");
  // The same table a second time: two US keys may share neither a base nor a scan code.
  expect_unique(
      keys::kUsKeys, [](const keys::UsKey& e) { return e.scan; }, "US scan");
  expect_unique(
      keys::kRussianKeys, [](const keys::CyrillicKey& e) { return e.base; }, "JCUKEN");
}

}  // namespace
}  // namespace key_decoder_test
