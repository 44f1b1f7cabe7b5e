// Replies typed key by key into the program's own line editor: the echo in
// the window's colours, the editing keys, the bytes one typed key costs, the
// interrupt key, and standard input redirected from a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/drill_screen.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/pty_session.h"

namespace e2e {
namespace {

constexpr int kCountCol = 28;   // behind the prompt
constexpr int kAnswerCol = 41;  // behind "a*b=" at (37, 8)
constexpr int kAnswerRow = 8;

// The text at (col, row) is `text` and the cursor stands right behind it.
PtySession::Condition typed(int col, int row, std::string text) {
  return [=](const VtermScreen& s) {
    return s.text(col, row, columns_of(text)) == text && cursor_at(s, col + columns_of(text), row);
  };
}

PtySession::Condition shows(int col, int row, std::string text, int columns) {
  return [=](const VtermScreen& s) { return s.text(col, row, columns) == text; };
}

std::optional<int> product_on(const VtermScreen& s) {
  const std::string t = s.text(37, kAnswerRow, 4);
  if (t.size() != 4 || t[1] != '*' || t[3] != '=' || t[0] < '2' || t[0] > '9' || t[2] < '2' ||
      t[2] > '9') {
    return std::nullopt;
  }
  return (t[0] - '0') * (t[2] - '0');
}

class Typing : public ::testing::Test {
 protected:
  Typing() : session_(TABLEDRILL_EXE) {}
  Typing(const std::string& program, const SessionOptions& options) : session_(program, options) {}

  void SetUp() override {
    ASSERT_EQ(session_.error(), "");
    ASSERT_TRUE(session_.wait_for(typed(1, 1, kPrompt))) << session_.describe();
  }

  // Sends one key and waits until the screen shows its effect; the bytes
  // the program wrote for it.
  std::string key(const char* bytes, const PtySession::Condition& shown) {
    const std::size_t mark = session_.transcript().size();
    session_.send(bytes);
    EXPECT_TRUE(session_.wait_for(shown)) << "after " << bytes << "\n" << session_.describe();
    return session_.transcript().substr(mark);
  }

  PtySession session_;
};

TEST_F(Typing, WholeDrillTypedKeyByKey) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console, not the program, writes the terminal's bytes: the cost of a key on the wire "
      "is Wine's");
  // A typed character costs its glyph and nothing else.
  EXPECT_EQ(key("5", typed(kCountCol, 1, "5")), "5");
  key(keys::kBackspace, [](const VtermScreen& s) {
    return s.text(kCountCol, 1, 1) == " " && cursor_at(s, kCountCol, 1);
  });
  key("1", typed(kCountCol, 1, "1"));
  session_.send(keys::kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return product_on(s).has_value() && cursor_at(s, kAnswerCol, kAnswerRow);
  })) << session_.describe();
  const int product = *product_on(session_.screen());

  key("9", typed(kAnswerCol, kAnswerRow, "9"));
  key("9", typed(kAnswerCol, kAnswerRow, "99"));
  // Escape is decided once nothing follows it; then the line is empty.
  key(keys::kEscape, [](const VtermScreen& s) {
    return s.text(kAnswerCol, kAnswerRow, 2) == "  " && cursor_at(s, kAnswerCol, kAnswerRow);
  });
  const std::string answer = std::to_string(product);
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const std::string digit(1, answer[i]);
    const std::string bytes =
        key(digit.c_str(), typed(kAnswerCol, kAnswerRow, answer.substr(0, i + 1)));
    EXPECT_EQ(bytes, digit) << "typed in the window's own colours: no colour change";
  }
  const Cell echo = session_.screen().cell(kAnswerCol, kAnswerRow);
  EXPECT_EQ(echo.bg, Colour::indexed(kAnsiCyan));

  session_.send(keys::kEnter);
  ASSERT_TRUE(session_.wait_for(shows(37, 10, "Молодец", 7))) << session_.describe();
  session_.send(keys::kEnter);
  ASSERT_TRUE(session_.wait_for(shows(30, 17, "Ваша оценка 5", 13))) << session_.describe();
  session_.send(keys::kEnter);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << session_.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(mode_changes(session_.modes_at_start(), session_.modes()), "");
}

// The terminal's settings under which Ctrl+C, Ctrl+\ and Ctrl+Z signal
// nothing: the characters undefined, or signals from keys off.
struct KeySettings {
  const char* name;
  const char* stty;
};

const KeySettings kNoSignalKeys[] = {
    {"SignalCharactersUndefined", "stty intr undef quit undef susp undef"},
    {"SignalsOff", "stty -isig"},
    // An interrupt character past ASCII is no character of code page 866:
    // the key that types that byte there (А) is a letter.
    {"InterruptCharacterNotAscii", "stty intr \"$(printf '\\200')\" quit undef susp undef"},
};

void PrintTo(const KeySettings& settings, std::ostream* out) { *out << settings.name; }

// As a shell's foreground job, so that a stop would stop it.
class TypingWithoutSignalKeys : public Typing, public ::testing::WithParamInterface<KeySettings> {
 protected:
  TypingWithoutSignalKeys()
      : Typing("/bin/sh",
               {.args = {"-c", std::string(GetParam().stty) + "; exec '" + TABLEDRILL_EXE + "'"},
                .as_job = true}) {}
};

// Ctrl+S and Ctrl+Y edit, Ctrl+C and Ctrl+\ are characters and Ctrl+Z an
// ignored key, as bytes and as the kitty protocol sends them: none of them
// is flow or job control, so the program goes on taking keys.
TEST_P(TypingWithoutSignalKeys, ControlKeysEditAndNeverStopTheProgram) {
  E2E_SKIP_UNDER_WINE(
      "Wine's console owns the terminal: it sends Escape with character 0 and writes raw control "
      "bytes");
  key("4", typed(kCountCol, 1, "4"));
  key("\x13", [](const VtermScreen& s) {  // Ctrl+S
    return s.text(kCountCol, 1, 1) == " " && cursor_at(s, kCountCol, 1);
  });
  key("7", typed(kCountCol, 1, "7"));
  key("8", typed(kCountCol, 1, "78"));
  key(keys::kLeft, [](const VtermScreen& s) { return cursor_at(s, kCountCol + 1, 1); });
  // Each a character stored and echoed, the first over the 8.
  const char* const characters[] = {"\x1c", "\x1b[92;5u", "\x03", "\x1b[99;5u"};
  int col = kCountCol + 1;
  for (const char* bytes : characters) {
    ++col;
    key(bytes, [col](const VtermScreen& s) { return cursor_at(s, col, 1); });
  }
  key("\x19", [](const VtermScreen& s) {  // Ctrl+Y clears the whole line
    return s.text(kCountCol, 1, 6) == "      " && cursor_at(s, kCountCol, 1);
  });
  session_.send("\x1a");                    // Ctrl+Z
  session_.send("\x1b[122;5u");             // Ctrl+Z of the kitty protocol
  key("\x1bOo", typed(kCountCol, 1, "/"));  // keypad slash, application keypad
  key(keys::kBackspace, [](const VtermScreen& s) { return cursor_at(s, kCountCol, 1); });
  key("\xd0\x90", typed(kCountCol, 1, "А"));  // byte 0x80 of code page 866
  key(keys::kBackspace, [](const VtermScreen& s) { return cursor_at(s, kCountCol, 1); });
  key("0", typed(kCountCol, 1, "0"));
  session_.send(keys::kEnter);
  ASSERT_TRUE(session_.wait_for(shows(30, 17, "Ваша оценка 5", 13))) << session_.describe();
  session_.send(keys::kEnter);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << session_.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0);
}

INSTANTIATE_TEST_SUITE_P(Typing, TypingWithoutSignalKeys, ::testing::ValuesIn(kNoSignalKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine's console sends Escape with no character: it must still clear the
// reply, so that only the product typed after it is the answer.
TEST_F(Typing, EscapeClearsTheReply) {
  key("1", typed(kCountCol, 1, "1"));
  session_.send(keys::kEnter);
  ASSERT_TRUE(session_.wait_for([](const VtermScreen& s) {
    return product_on(s).has_value() && cursor_at(s, kAnswerCol, kAnswerRow);
  })) << session_.describe();
  const std::string answer = std::to_string(*product_on(session_.screen()));
  key("9", typed(kAnswerCol, kAnswerRow, "9"));
  key(keys::kEscape, [](const VtermScreen& s) {
    return s.text(kAnswerCol, kAnswerRow, 1) == " " && cursor_at(s, kAnswerCol, kAnswerRow);
  });
  for (std::size_t i = 0; i < answer.size(); ++i) {
    key(answer.substr(i, 1).c_str(), typed(kAnswerCol, kAnswerRow, answer.substr(0, i + 1)));
  }
  session_.send(keys::kEnter);
  EXPECT_TRUE(session_.wait_for(shows(37, 10, kRight, 7))) << "the reply was not " << answer
                                                           << "\n"
                                                           << session_.describe();
}

// Typed in a UTF-8 terminal, stored in code page 866 and shown again.
TEST_F(Typing, CyrillicLetterIsEchoedAndIsNoNumber) {
  key("\xd0\x96", typed(kCountCol, 1, "Ж"));
  session_.send(keys::kEnter);
  release_held_report(session_);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << session_.describe();
  EXPECT_EQ(status->code, 106);
}

TEST_F(Typing, CtrlCEndsTheProgramBySigintWithTheTerminalPutBack) {
  E2E_SKIP_UNDER_WINE(
      "Ctrl+C is Wine's console's: a console control event that ends the process, not SIGINT");
  key("3", typed(kCountCol, 1, "3"));
  session_.send(keys::kCtrlC);
  const auto status = session_.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session_.describe();
  EXPECT_FALSE(status->exited) << *status;
  EXPECT_EQ(status->signal, SIGINT);
  EXPECT_EQ(mode_changes(session_.modes_at_start(), session_.modes()), "");
}

// A file holding the replies, removed again by the destructor.
class ReplyFile {
 public:
  explicit ReplyFile(const std::string& text) {
    char name[] = "/tmp/tabledrill-replies-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    path_ = name;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!ok) path_.clear();
  }
  ~ReplyFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "2" examples whose answers are not in the file: both read as 0.
constexpr const char* kTwoExamples = "2\n";

TEST(RedirectedInput, RunsToItsEndOnTheTerminalEchoingTheReplies) {
  ReplyFile replies(kTwoExamples);
  ASSERT_FALSE(replies.path().empty());
  PtySession session("/bin/sh", {.args = {"-c", std::string("exec '") + TABLEDRILL_EXE + "' < '" +
                                                    replies.path() + "'"}});
  ASSERT_EQ(session.error(), "");
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0) << session.describe();
  const VtermScreen& s = session.screen();
  EXPECT_EQ(s.text(1, 1, 28), std::string(kPrompt) + "2");
  EXPECT_EQ(s.text(30, 16, 18), "Количество ошибок2");
  EXPECT_EQ(s.text(30, 17, 13), "Ваша оценка 3");
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
}

// A pipe that has nothing yet: the screen is shown before the read waits.
TEST(RedirectedInput, ShowsTheScreenWhileThePipeHasNothingYet) {
  PtySession session("/bin/sh", {.args = {"-c", std::string("(sleep 8; printf '0\\n\\n') | '") +
                                                    TABLEDRILL_EXE + "'"}});
  ASSERT_EQ(session.error(), "");
  EXPECT_TRUE(session.wait_for([](const VtermScreen& s) { return s.text(1, 1, 27) == kPrompt; },
                               std::chrono::milliseconds(5000)))
      << session.describe();
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0) << session.describe();
}

// Standard output a file, the keys from the terminal: the keys are read in
// the program's key mode (nothing echoed by the terminal driver, no line to
// wait for), and the file gets none of the terminal's sequences: the
// queries and the drawing are for a terminal on standard output.
TEST(RedirectedOutput, TheKeysComeFromTheTerminalInKeyMode) {
  E2E_SKIP_UNDER_WINE("the terminal's modes and what reaches it are Wine's console's");
  ReplyFile output("");
  ASSERT_FALSE(output.path().empty());
  PtySession session("/bin/sh", {.args = {"-c", std::string("exec '") + TABLEDRILL_EXE + "' > '" +
                                                    output.path() + "'"}});
  ASSERT_EQ(session.error(), "");
  EXPECT_TRUE(session.wait_for([&](const VtermScreen&) {
    return mode_changes(session.modes_at_start(), session.modes()) != "";
  })) << "the terminal's modes never changed\n"
      << session.describe();
  // No examples, then the Enter that ends the results.
  session.send("0");
  session.send(keys::kEnter);
  session.send(keys::kEnter);
  const auto status = session.wait_exit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.describe();
  EXPECT_TRUE(status->exited) << *status;
  EXPECT_EQ(status->code, 0) << session.describe();
  EXPECT_EQ(session.screen().row_text(1), "") << "echoed by the terminal\n" << session.describe();
  EXPECT_EQ(mode_changes(session.modes_at_start(), session.modes()), "");
  std::string text;
  if (FILE* f = fopen(output.path().c_str(), "rb")) {
    char buf[512];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
  }
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

// Neither end a terminal: the program must still end by itself.
TEST(RedirectedInput, EndsNormallyWithBothEndsPipes) {
  ReplyFile replies(kTwoExamples);
  ASSERT_FALSE(replies.path().empty());
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int in = open(replies.path().c_str(), O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    execl(TABLEDRILL_EXE, TABLEDRILL_EXE, nullptr);
    _exit(127);
  }
  close(out[1]);
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  std::string output;
  int status = 0;
  pid_t got = 0;
  while ((got = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[512];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n > 0) output.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(out[0]);
  if (got == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "still running at the deadline";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}

}  // namespace
}  // namespace e2e
