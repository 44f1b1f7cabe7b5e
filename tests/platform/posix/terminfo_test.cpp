/*
 * Checks terminfo lookup and parsing against three kinds of input: the system's compiled entries,
 * an entry assembled in memory, and entry files written into a temporary tree. The in-memory Entry
 * starts with all the tested capabilities set; a test changes one part, serialises it with bytes()
 * and either parses the result or writes it to a folder for find_terminal_caps to search. The
 * folder tests tell which file answered by giving one entry a distinct value, such as bce off or
 * 88 colours. Tests of the system's entries need the database installed, and the last test changes
 * the process environment that terminal_caps_from_environment reads.
 */
#include "platform/posix/terminfo/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::posix {
namespace {

// The search list when all three inputs are null. FoldersInTheSearchOrder expects these same
// folders wherever a directory list has an empty element, and again at the end.
const std::vector<std::string> kSystem = terminfo_folders(nullptr, nullptr, nullptr);

// Reads the raw file from the first folder that has it, looking only under a folder named by the
// first letter, such as x/xterm-256color.
std::vector<std::uint8_t> system_entry(const std::string& name) {
  for (const std::string& folder : kSystem) {
    std::ifstream in(folder + "/" + name.substr(0, 1) + "/" + name, std::ios::binary);
    if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Empty means not found; callers assert on the size before they look at any byte.
  return {};
}

// Low byte first: 0x1A 0x01 gives 0432 (0x11A), and 0x1E 0x02 gives 01036 (0x21E). The entry must
// hold at least two bytes.
int magic(const std::vector<std::uint8_t>& entry) { return entry[0] | (entry[1] << 8); }

// The system's own compiled entries, in both formats: xterm-256color needs
// 32-bit numbers (pairs#0x10000), screen and linux are in the legacy one.
TEST(Terminfo, ReadsTheSystemsEntries) {
  struct Case {
    const char* term;
    int magic;
    TerminalCaps caps;
  };
  // The values in caps stand for bce, ech, rep and the number of colours, then cup and rev, which
  // are left out for terminals that have both.
  const Case cases[] = {
      {"xterm-256color", 01036, {true, true, true, 256}},
      {"screen", 0432, {false, false, false, 8}},
      {"linux", 0432, {true, true, false, 8}},
      // No colours, but reverse video; and a teletype with neither.
      {"vt100", 0432, {false, false, false, 0, true, true}},
      {"dumb", 0432, {false, false, false, 0, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const std::vector<std::uint8_t> entry = system_entry(c.term);
    // The header alone takes 12 bytes, so stopping here also keeps magic() from indexing an empty
    // vector.
    ASSERT_GT(entry.size(), 12u) << "the terminfo database has no " << c.term;
    EXPECT_EQ(magic(entry), c.magic);
    EXPECT_EQ(find_terminal_caps(c.term, kSystem), c.caps);
  }
}

TEST(Terminfo, ANameWithNoEntryOrNoSafeNameGetsTheAssumptions) {
  // "dumb/" is here because only the exact name "dumb" may give kDumbCaps; with the slash it is
  // just another refused name.
  for (const char* term : {"no-such-terminal", "", "../x/xterm", "x/xterm", ".", "..", "dumb/"}) {
    SCOPED_TRACE(term);
    EXPECT_EQ(find_terminal_caps(term, kSystem), kAssumedCaps);
  }
  EXPECT_EQ(find_terminal_caps(nullptr, kSystem), kAssumedCaps);
  // The comparisons above would pass whatever kAssumedCaps held, so its main values are pinned
  // here.
  EXPECT_TRUE(kAssumedCaps.back_color_erase);
  EXPECT_TRUE(kAssumedCaps.erase_chars);
  EXPECT_TRUE(kAssumedCaps.cursor_address);
}

// TERM=dumb is a teletype also where the system has no entry for it, or a
// broken one; only the exact name counts.
TEST(Terminfo, ADumbTerminalWithoutItsEntryIsStillATeletype) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("terminfo-dumb-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "d");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // first lookup.
  std::ofstream(dir / "d" / "dumb") << "not an entry";
  const std::vector<std::string> broken{dir.string()};
  const std::vector<std::string> none{(dir / "missing").string()};
  EXPECT_EQ(find_terminal_caps("dumb", none), kDumbCaps);
  EXPECT_EQ(find_terminal_caps("dumb", broken), kDumbCaps);
  EXPECT_EQ(find_terminal_caps("dumber", none), kAssumedCaps);
  EXPECT_EQ(find_terminal_caps("Dumb", none), kAssumedCaps);
  EXPECT_FALSE(kDumbCaps.cursor_address);
  EXPECT_EQ(kDumbCaps.colors, 0);
  std::filesystem::remove_all(dir);
}

// Every prefix of a real entry either is no entry or reads as the whole
// one (its extended section cut off); none reads past its end.
TEST(Terminfo, ATruncatedEntryIsNoEntry) {
  for (const char* term : {"xterm-256color", "screen"}) {
    SCOPED_TRACE(term);
    const std::vector<std::uint8_t> entry = system_entry(term);
    ASSERT_FALSE(entry.empty());
    const TerminalCaps whole = parse_terminfo(entry).value();
    std::size_t entries = 0;
    // Starts with an empty input and stops one byte short of the whole entry, so each cut really
    // lacks something.
    for (std::size_t n = 0; n < entry.size(); ++n) {
      // A copy of exactly n bytes, so that a read past them is caught.
      const std::vector<std::uint8_t> cut(entry.begin(), entry.begin() + static_cast<long>(n));
      const std::optional<TerminalCaps> caps = parse_terminfo(cut);
      if (caps) {
        EXPECT_EQ(*caps, whole) << n << " bytes";
        ++entries;
      }
    }
    EXPECT_FALSE(parse_terminfo(std::span(entry).first(entry.size() / 2)));
    // Cuts that lose part of a required section must be refused, so a parser that accepts most
    // lengths fails here even if the values it returns are right.
    EXPECT_LT(entries, entry.size() / 2);
  }
}

// A small entry of the legacy format, laid out by hand: every section,
// bce, colors, cup, rev, ech and rep set, so that a fault in one shows alone.
struct Entry {
  std::string names = "t|test";
  std::vector<std::uint8_t> bools = std::vector<std::uint8_t>(29, 0);
  // In numbers and offsets, -1 marks a capability as absent and -2 as cancelled.
  std::vector<int> numbers = std::vector<int>(14, -1);
  std::vector<int> offsets = std::vector<int>(122, -1);
  std::string table;
  bool number32 = false;

  // Each array is just long enough for its highest index used here, so dropping the last element
  // removes bce, colors or rep alone. The strings land at offsets 0, 17, 22 and 31; rep has to be
  // added last, because one case cuts the table's final byte to leave it unterminated.
  Entry() {
    bools[28] = 1;
    numbers[13] = 8;
    offsets[10] = add("\x1b[%i%p1%d;%p2%dH");
    offsets[34] = add("\x1b[7m");
    offsets[37] = add("\x1b[%p1%dX");
    offsets[121] = add("%p1%c\x1b[%p2%{1}%-%db");
  }
  // Returns where the string starts in the table, which is what offsets holds. Adding "" gives the
  // offset of a lone terminator: a capability that is present but empty.
  int add(const std::string& s) {
    const int at = static_cast<int>(table.size());
    table += s;
    table.push_back('\0');
    return at;
  }
  // Little-endian whatever the host. Negative marks come out in two's complement: -1 as FF FF, -2
  // as FE FF.
  static void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out;
    put16(out, number32 ? 01036 : 0432);
    // The sizes follow the magic in this fixed order. Numbers and offsets are counted in elements,
    // the others in bytes; the unchanged entry gives 7, 29, 14, 122 and 51.
    for (std::size_t n :
         {names.size() + 1, bools.size(), numbers.size(), offsets.size(), table.size()}) {
      put16(out, static_cast<int>(n));
    }
    out.insert(out.end(), names.begin(), names.end());
    // The terminator is written and counted even when names is cleared, so that case still has a
    // names section of size 1. A size of 0 is tested as a corrupt header instead.
    out.push_back(0);
    out.insert(out.end(), bools.begin(), bools.end());
    // Numbers must start at an even offset. With 28 booleans the sections so far take 12 + 7 + 28
    // = 47 bytes, so one zero is added.
    if (out.size() % 2) out.push_back(0);
    for (int n : numbers) {
      put16(out, n);
      // The upper half of a 32-bit number; a negative mark is extended with ones, so -1 becomes
      // four FF bytes.
      if (number32) put16(out, n < 0 ? 0xFFFF : n >> 16);
    }
    // Offsets stay 16 bits wide in both formats.
    for (int o : offsets) put16(out, o);
    out.insert(out.end(), table.begin(), table.end());
    return out;
  }
};

TEST(Terminfo, ReadsEachCapabilityOfAHandMadeEntry) {
  struct Case {
    const char* name;
    void (*change)(Entry&);
    std::optional<TerminalCaps> caps;
  };
  const Case cases[] = {
      {"all set", [](Entry&) {}, TerminalCaps{true, true, true, 8}},
      {"32-bit numbers",
       [](Entry& e) {
         e.number32 = true;
         // The low 16 bits are all zero, so reading only half of the number would give 0 colours.
         e.numbers[13] = 0x1000000;
       },
       TerminalCaps{true, true, true, 0x1000000}},
      {"bce off", [](Entry& e) { e.bools[28] = 0; }, TerminalCaps{false, true, true, 8}},
      {"booleans end before bce", [](Entry& e) { e.bools.resize(28); },
       TerminalCaps{false, true, true, 8}},
      {"odd names and booleans are padded", [](Entry& e) { e.names = "ab"; },
       TerminalCaps{true, true, true, 8}},
      {"colors absent", [](Entry& e) { e.numbers[13] = -1; }, TerminalCaps{true, true, true, 0}},
      {"colors cancelled", [](Entry& e) { e.numbers[13] = -2; }, TerminalCaps{true, true, true, 0}},
      {"numbers end before colors", [](Entry& e) { e.numbers.resize(13); },
       TerminalCaps{true, true, true, 0}},
      {"ech cancelled", [](Entry& e) { e.offsets[37] = -2; }, TerminalCaps{true, false, true, 8}},
      {"ech past the table", [](Entry& e) { e.offsets[37] = 5000; },
       TerminalCaps{true, false, true, 8}},
      {"ech empty", [](Entry& e) { e.offsets[37] = e.add(""); },
       TerminalCaps{true, false, true, 8}},
      {"rep not terminated",
       [](Entry& e) {
         // Without its last terminator the table shrinks from 51 to 50 bytes. Offset 47 then
         // points at "%db", which runs to the end of the table with nothing to close it.
         e.table.pop_back();
         e.offsets[121] = static_cast<int>(e.table.size()) - 3;
       },
       TerminalCaps{true, true, false, 8}},
      {"strings end before rep", [](Entry& e) { e.offsets.resize(121); },
       TerminalCaps{true, true, false, 8}},
      {"no names", [](Entry& e) { e.names.clear(); }, TerminalCaps{true, true, true, 8}},
      {"no booleans", [](Entry& e) { e.bools.clear(); }, TerminalCaps{false, true, true, 8}},
      {"no strings",
       [](Entry& e) {
         e.offsets.clear();
         e.table.clear();
       },
       TerminalCaps{true, false, false, 8, false, false}},
      {"cup absent", [](Entry& e) { e.offsets[10] = -1; },
       TerminalCaps{true, true, true, 8, false, true}},
      {"cup empty", [](Entry& e) { e.offsets[10] = e.add(""); },
       TerminalCaps{true, true, true, 8, false, true}},
      {"rev cancelled", [](Entry& e) { e.offsets[34] = -2; },
       TerminalCaps{true, true, true, 8, true, false}},
      {"strings end before rev", [](Entry& e) { e.offsets.resize(34); },
       TerminalCaps{true, false, false, 8, true, false}},
      {"strings end before cup", [](Entry& e) { e.offsets.resize(10); },
       TerminalCaps{true, false, false, 8, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entry e;
    c.change(e);
    EXPECT_EQ(parse_terminfo(e.bytes()), c.caps);
  }
}

TEST(Terminfo, ACorruptHeaderIsNoEntry) {
  struct Case {
    const char* name;
    // An index into the header's six 16-bit fields, where an odd index is a high byte: 0x40 at 9
    // turns the 122 strings into 0x407A, or 16506.
    std::size_t at;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"wrong magic", 0, 0x1B},
      {"byte-swapped magic", 1, 0x1A},
      {"no names", 2, 0},
      {"negative names", 3, 0x80},
      {"negative booleans", 5, 0xFF},
      {"numbers past the end", 6, 0x7F},
      {"strings past the end", 9, 0x40},
      {"table past the end", 10, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes = Entry().bytes();
    bytes[c.at] = c.value;
    if (std::string(c.name) == "no names") bytes[3] = 0;
    EXPECT_EQ(parse_terminfo(bytes), std::nullopt);
  }
}

TEST(Terminfo, FoldersInTheSearchOrder) {
  const std::vector<std::string> sys = kSystem;
  ASSERT_FALSE(sys.empty());
  // The entry folder comes first, then the one under home, then the list; the empty element
  // between /a and /b stands for the system's folders.
  std::vector<std::string> want = {"/ti", "/home/u/.terminfo", "/a"};
  want.insert(want.end(), sys.begin(), sys.end());
  want.push_back("/b");
  want.insert(want.end(), sys.begin(), sys.end());
  EXPECT_EQ(terminfo_folders("/ti", "/home/u", "/a::/b"), want);
  // Empty strings count as unset: no "/.terminfo" from an empty home, and the system's folders
  // appear once, not twice.
  EXPECT_EQ(terminfo_folders("", "", ""), sys);
}

// Entries written into folders of a temporary tree.
class TerminfoFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp replaces the Xs in place.
    char pattern[] = "/tmp/terminfo-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Makes one level only, so a parent must be made first. The result of mkdir is ignored, which
  // lets a test name a folder that already exists.
  std::string folder(const std::string& name) {
    const std::string path = root_ + "/" + name;
    mkdir(path.c_str(), 0700);
    return path;
  }
  // Creates the letter folder if needed and replaces the contents of an existing file, so a test
  // can write the same entry again.
  void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::size_t slash = path.rfind('/');
    mkdir(path.substr(0, slash).c_str(), 0700);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  std::string root_;
};

TEST_F(TerminfoFolders, TheFirstEntryFoundAnswersInEitherLayout) {
  const std::string first = folder("first");
  const std::string second = folder("second");
  Entry no_bce;
  no_bce.bools[28] = 0;
  write(second + "/t/test", Entry().bytes());
  // The two folders use different layouts, so swapping their order below shows that the folder
  // order decides and not the layout.
  write(first + "/74/test", no_bce.bytes());  // 0x74 is 't'
  EXPECT_FALSE(find_terminal_caps("test", {first, second}).back_color_erase);
  EXPECT_TRUE(find_terminal_caps("test", {second, first}).back_color_erase);
  EXPECT_EQ(find_terminal_caps("test", {root_ + "/none", second}), parse_terminfo(Entry().bytes()));
}

TEST_F(TerminfoFolders, ABrokenFirstEntryGivesTheAssumptions) {
  const std::string first = folder("first");
  const std::string second = folder("second");
  Entry no_bce;
  no_bce.bools[28] = 0;
  write(second + "/t/test", no_bce.bytes());
  std::vector<std::uint8_t> cut = no_bce.bytes();
  // One byte less makes the table shorter than its header says. The good entry in the second
  // folder has bce off, so falling through to it would show in the result.
  cut.resize(cut.size() - 1);
  write(first + "/t/test", cut);
  EXPECT_EQ(find_terminal_caps("test", {first, second}), kAssumedCaps);
  write(first + "/t/test", {});
  EXPECT_EQ(find_terminal_caps("test", {first, second}), kAssumedCaps);
  write(first + "/t/test", std::vector<std::uint8_t>(40000, 0));
  EXPECT_EQ(find_terminal_caps("test", {first, second}), kAssumedCaps);
  // A folder where the file would be is passed over.
  std::filesystem::remove_all(first + "/t");
  folder("first/t");
  folder("first/t/test");
  EXPECT_FALSE(find_terminal_caps("test", {first, second}).back_color_erase);
}

// Regression: a FIFO as the entry blocked the start for good, waiting for
// a writer, with the terminal already without echo.
TEST_F(TerminfoFolders, AnEntryThatIsNoRegularFileIsPassedOverUnwaited) {
  const std::string first = folder("first");
  const std::string second = folder("second");
  Entry no_bce;
  no_bce.bools[28] = 0;
  write(second + "/t/test", no_bce.bytes());
  folder("first/t");
  // No writer ever opens this FIFO, so a lookup that opened it in blocking mode would hang here
  // rather than fail.
  ASSERT_EQ(mkfifo((first + "/t/test").c_str(), 0600), 0);
  EXPECT_FALSE(find_terminal_caps("test", {first, second}).back_color_erase);
  EXPECT_EQ(find_terminal_caps("test", {first}), kAssumedCaps);
}

TEST_F(TerminfoFolders, TheEnvironmentNamesTheTerminalAndTheFolders) {
  const char* old_term = std::getenv("TERM");
  // A copy, because the setenv calls below may invalidate what getenv returned; old_term serves
  // afterwards only to tell whether TERM was set.
  const std::string kept = old_term ? old_term : "";
  const std::string mine = folder("mine");
  Entry e;
  e.numbers[13] = 88;
  write(mine + "/t/test", e.bytes());
  setenv("TERM", "test", 1);
  setenv("TERMINFO", mine.c_str(), 1);
  EXPECT_EQ(terminal_caps_from_environment().colors, 88);
  // The folder in TERMINFO has no screen entry, so the search must go on to the system's, which
  // has bce off.
  setenv("TERM", "screen", 1);
  EXPECT_FALSE(terminal_caps_from_environment().back_color_erase);
  unsetenv("TERMINFO");
  // The leading colon is an empty element: the system's folders are searched before this one,
  // which still has to be reached.
  setenv("TERMINFO_DIRS", (":" + mine).c_str(), 1);
  setenv("TERM", "test", 1);
  EXPECT_EQ(terminal_caps_from_environment().colors, 88);
  unsetenv("TERMINFO_DIRS");
  unsetenv("TERM");
  EXPECT_EQ(terminal_caps_from_environment(), kAssumedCaps);
  if (old_term) setenv("TERM", kept.c_str(), 1);
}

}  // namespace
}  // namespace platform::posix
