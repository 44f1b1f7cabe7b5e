#include "platform/posix/screen/way_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::posix {
namespace {

struct EndCase {
  const char* name;
  std::vector<std::string> pieces;  // as they come
  int ends_at;                      // the byte (counted over all pieces) that ends it; -1: none
};

TEST(AnswersEnd, FoundAtThePrimaryAttributesFinalByteWhateverCameBefore) {
  const EndCase cases[] = {
      {"alone", {"\x1b[?1;2c"}, 6},
      {"after the other answers", {"\x1b[?0u\x1b[1;1R\x1b[>0;10;1c\x1b[?62;22c"}, 29},
      {"split byte by byte", {"\x1b", "[", "?", "6", "4", ";", "1", "c"}, 7},
      {"a dozen features", {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"}, 34},
      {"secondary attributes are not the end", {"\x1b[>1;2c"}, -1},
      {"a plain CSI c is not an answer", {"\x1b[c"}, -1},
      {"a letter between breaks it", {"\x1b[?1x2c"}, -1},
      {"an ESC starts again", {"\x1b[?1\x1b[?2c"}, 8},
      {"typed text ending in c", {"abc"}, -1},
  };
  for (const EndCase& c : cases) {
    AnswersEnd end;
    int at = 0;
    int found = -1;
    for (const std::string& piece : c.pieces) {
      for (char byte : piece) {
        if (end.take(static_cast<std::uint8_t>(byte)) && found < 0) found = at;
        ++at;
      }
    }
    EXPECT_EQ(found, c.ends_at) << c.name;
  }
}

// A handler that interrupts a publish still reads whole bytes: the last
// ones published.
TEST(PublishedLeave, TheLastBytesPublishedWhole) {
  const std::string_view steps[] = {"\x1b[15H", "\x1b[25H\r\n", "", "\x1b[2H"};
  for (std::string_view bytes : steps) {
    publish_leave(bytes);
    EXPECT_EQ(published_leave(), bytes);
  }
  publish_leave({});
}

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  std::string read_all() const {
    const int flags = fcntl(fds[0], F_GETFL);
    fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
      got.append(buf, static_cast<std::size_t>(n));
    fcntl(fds[0], F_SETFL, flags);
    return got;
  }
};

TEST(WriteBounded, WritesWhatFitsAndGivesUpOnAReaderThatTakesNothing) {
  Pipe p;
  // The descriptor's flags are shared with the shell: they stay as they were.
  const int flags = fcntl(p.fds[1], F_GETFL);
  ASSERT_EQ(flags & O_NONBLOCK, 0);
  EXPECT_TRUE(write_bounded(p.fds[1], "reset"));
  EXPECT_EQ(p.read_all(), "reset");
  EXPECT_EQ(fcntl(p.fds[1], F_GETFL), flags);
  // Fill the pipe: nobody reads it any more.
  fcntl(p.fds[1], F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(p.fds[1], block.data(), block.size()) > 0) {
  }
  fcntl(p.fds[1], F_SETFL, flags);
  EXPECT_FALSE(write_bounded(p.fds[1], "reset"));
  EXPECT_EQ(fcntl(p.fds[1], F_GETFL), flags);
}

struct OwedCase {
  const char* name;
  bool owed;
  std::string waiting;  // in the terminal when the way out begins
  std::string later;    // written a little later, while an answer is owed
  std::string left;     // still there after it
};

// What comes after the primary attributes' answer is no answer: the wait
// ends with it and leaves the rest (a key typed after it) alone.
constexpr std::chrono::milliseconds kLater{100};

TEST(OwedAnswers, TakenUpToThePrimaryAttributesOnlyWhileOwed) {
  const OwedCase cases[] = {
      {"owed: every answer taken", true, "\x1b[1;1R\x1b[>0;10;1c\x1b[?62;22c", "", ""},
      {"owed: a key after the end is left", true, "\x1b[1;1R\x1b[?62;22c", "5", "5"},
      {"owed: the end in two pieces, waited for", true, "\x1b[1;1R\x1b[?6", "2;22c", ""},
      {"owed, the end never comes: all taken, then the wait ends", true, "\x1b[1;1R", "5", ""},
      {"owed, nothing comes: the wait ends", true, "", "", ""},
      {"nothing owed: nothing read", false, "typed", "", "typed"},
  };
  for (const OwedCase& c : cases) {
    Pipe p;
    ASSERT_EQ(write(p.fds[1], c.waiting.data(), c.waiting.size()),
              static_cast<ssize_t>(c.waiting.size()));
    std::thread writer([&] {
      std::this_thread::sleep_for(kLater);
      if (!c.later.empty()) {
        EXPECT_GT(write(p.fds[1], c.later.data(), c.later.size()), 0);
      }
    });
    set_answers_owed(c.owed);
    take_owed_answers(p.fds[0]);
    writer.join();
    EXPECT_FALSE(answers_owed()) << c.name;
    EXPECT_EQ(p.read_all(), c.left) << c.name;
  }
}

}  // namespace
}  // namespace platform::posix
