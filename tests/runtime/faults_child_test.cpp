// Faults on purpose in a child process that entered like the drill, through
// the real signal handlers and fault filter. Built again for each Windows
// build, whose child runs under Wine (FAULT_CHILD_UNDER_WINE): there the
// faults are the system's exceptions, and a declined one ends the process
// with the exception's code instead of a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"

#ifndef FAULT_CHILD_IMAGE
#define FAULT_CHILD_IMAGE FAULT_CHILD_PATH
#endif
// The binutils of the child's processor.
#ifndef FAULT_CHILD_ADDR2LINE
#define FAULT_CHILD_ADDR2LINE "/usr/bin/addr2line"
#endif

namespace {

#if defined(FAULT_CHILD_UNDER_WINE)
constexpr bool kUnderWine = true;
#else
constexpr bool kUnderWine = false;
#endif

#if defined(FAULT_CHILD_UNDER_QEMU)
constexpr bool kUnderQemu = true;
#else
constexpr bool kUnderQemu = false;
#endif

// The child's processor and calling convention, as the build names them.
const std::string kChildAbi = FAULT_CHILD_ABI;
const bool kChildIsX86_64 = kChildAbi == "x86_64" || kChildAbi == "win64";
const bool kChildIsX86 = kChildIsX86_64 || kChildAbi == "i686" || kChildAbi == "win32";
const bool kChildIsArm = kChildAbi == "aarch64" || kChildAbi == "armhf";

// Why the child's processor, or the emulator it runs under, cannot give the
// fault kind; empty when it can.
std::string not_carried(const std::string& kind) {
  const bool floating = kind == "fltdiv" || kind == "fltovf" || kind == "x87div";
  if (floating && kChildIsArm) {
    return "Arm's floating-point units trap no exception on the cores this runs on (and not "
           "under qemu): the result is an infinity";
  }
  if (kind == "x87div" && !kChildIsX86) return "no x87 unit";
  // 32-bit x86 Linux code does its floating-point arithmetic on the x87.
  if (floating && kChildIsX86 && kUnderQemu) {
    return "qemu-user's x86 emulation raises no floating-point exception";
  }
  if (kind == "intdiv" && kChildAbi == "aarch64") {
    return "64-bit Arm's division by zero gives 0, without a fault";
  }
  if (kind == "intovf" && kUnderWine) {
    return "Wine reports every divide error as a division by zero (Windows itself gives "
           "STATUS_INTEGER_OVERFLOW here)";
  }
  if (kind == "intovf" && kChildIsArm) {
    return "Arm's division of the most negative number by -1 gives that number, without a fault";
  }
  return "";
}

// The run-time error of a fault kind on the child's processor, where it
// differs from the table's: an Arm program's privileged instruction is an
// undefined one to the kernel, which does not tell them apart.
int expected_error(const std::string& kind, int error) {
  if (kind == "privileged" && kChildIsArm) return 216;
  return error;
}
// Reported addresses are offsets into the image where an address has 64
// bits; addr2line wants them where the image is linked (0 for an ELF
// program, the image base for a Windows one). The 32-bit report gives the
// address itself.
const bool kReportsOffsets = kChildAbi != "win32";

// The exit code the system gives a process that died of an access
// violation (0xC0000005), as Wine's loader passes it on: its low byte.
constexpr int kWineAccessViolationExit = 0xC0000005 & 0xFF;

using runtime_test::ChildEnd;
using runtime_test::run_fault_child;

std::vector<std::string> report_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(output.substr(start, end - start));
  }
  if (start < output.size()) lines.push_back(output.substr(start));
  return lines;
}

struct Markers {
  int begin = 0;            // "// begin:kind"
  int end = 0;              // "// end:kind"
  std::vector<int> faults;  // "// faults here" between them (one per processor)
};

Markers marker_lines(const std::string& kind) {
  std::ifstream source(FAULT_CHILD_SOURCE);
  Markers m;
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line == "// begin:" + kind) m.begin = number;
    if (line == "// end:" + kind) m.end = number;
    if (m.begin != 0 && m.end == 0 && line.find("// faults here") != std::string::npos) {
      m.faults.push_back(number);
    }
  }
  return m;
}

bool is_fault_line(const Markers& markers, int line) {
  return std::find(markers.faults.begin(), markers.faults.end(), line) != markers.faults.end();
}

// The ImageBase objdump gives for a Windows image; 0 for an ELF one.
unsigned long long image_base() {
  for (const std::string& line :
       runtime_test::command_output_lines({"/usr/bin/objdump", "-p", FAULT_CHILD_IMAGE})) {
    if (line.rfind("ImageBase", 0) == 0) return std::stoull(line.substr(9), nullptr, 16);
  }
  return 0;
}

// file:line of an address as the report prints it.
std::string resolve(const std::string& hex) {
  static const unsigned long long base = kReportsOffsets ? image_base() : 0;
  char address[32];
  std::snprintf(address, sizeof address, "0x%llx", base + std::stoull(hex, nullptr, 16));
  const auto lines =
      runtime_test::command_output_lines({FAULT_CHILD_ADDR2LINE, "-e", FAULT_CHILD_IMAGE, address});
  return lines.empty() ? std::string() : lines[0];
}

// The instruction at an address as the report prints it, as objdump
// disassembles it ("fdivrp %st,%st(1)"); empty when there is none.
std::string instruction_at(const std::string& hex) {
  static const unsigned long long base = kReportsOffsets ? image_base() : 0;
  const unsigned long long at = base + std::stoull(hex, nullptr, 16);
  char start[48];
  char stop[48];
  std::snprintf(start, sizeof start, "--start-address=0x%llx", at);
  std::snprintf(stop, sizeof stop, "--stop-address=0x%llx", at + 15);
  for (const std::string& line : runtime_test::command_output_lines(
           {"/usr/bin/objdump", "-d", "--no-show-raw-insn", start, stop, FAULT_CHILD_IMAGE})) {
    const std::size_t colon = line.find(":\t");
    if (colon != std::string::npos && colon > 0 &&
        line.find_first_not_of(" 0123456789abcdef") == colon) {
      return line.substr(colon + 2);
    }
  }
  return {};
}

bool is_hex8(const std::string& s) {
  return s.size() == 8 && s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// "Runtime error <n> at $<8 digits>": the number and the digits.
bool parse_error_line(const std::string& line, int& error, std::string& hex) {
  const std::string head = "Runtime error ";
  const std::size_t at = line.find(" at $");
  if (line.rfind(head, 0) != 0 || at == std::string::npos || at == head.size()) return false;
  const std::string number = line.substr(head.size(), at - head.size());
  if (number.find_first_not_of("0123456789") != std::string::npos) return false;
  error = std::stoi(number);
  hex = line.substr(at + 5);
  return is_hex8(hex);
}

bool is_walk_line(const std::string& line) {
  return line.rfind("  $", 0) == 0 && is_hex8(line.substr(3));
}

// The line number of an addr2line answer "file:line [(discriminator n)]",
// or -1 when it does not name a file ending in file_suffix.
int line_in(const std::string& location, const std::string& file_suffix) {
  const std::size_t colon = location.rfind(':');
  if (colon == std::string::npos) return -1;
  const std::string file = location.substr(0, colon);
  if (file.size() < file_suffix.size() ||
      file.compare(file.size() - file_suffix.size(), file_suffix.size(), file_suffix) != 0) {
    return -1;
  }
  const std::string rest = location.substr(colon + 1);
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return -1;
  return std::stoi(rest);
}

struct FaultCase {
  const char* kind;
  int error;
};

// Each fault, with its report: the error line and the repeated address of
// the faulting instruction, the fault routine's caller, the return into the
// entry's trampoline, and the empty line.
constexpr FaultCase kFaults[] = {
    {"intdiv", 200}, {"intovf", 215}, {"privileged", 218}, {"nullwrite", 216},  {"wildwrite", 216},
    {"fltdiv", 200}, {"fltovf", 205}, {"x87div", 200},     {"breakpoint", 255}, {"illegal", 216},
};

class FaultReport : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultReport, NamesTheFaultingInstructionAndEndsWithItsError) {
  const FaultCase param = GetParam();
  if (const std::string why = not_carried(param.kind); !why.empty()) GTEST_SKIP() << why;
  const FaultCase c{param.kind, expected_error(param.kind, param.error)};
  const ChildEnd end = run_fault_child(c.kind);
  ASSERT_TRUE(end.exited) << "signal " << end.signal << (end.timed_out ? ", timed out" : "");
  EXPECT_EQ(end.exit_code, c.error);

  const std::vector<std::string> lines = report_lines(end.output);
  ASSERT_EQ(lines.size(), 5u) << end.output;
  int error = 0;
  std::string address;
  ASSERT_TRUE(parse_error_line(lines[0], error, address)) << lines[0];
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(lines[1], "  $" + address);
  EXPECT_TRUE(is_walk_line(lines[2])) << lines[2];
  EXPECT_TRUE(is_walk_line(lines[3])) << lines[3];
  EXPECT_EQ(lines[4], "");

  const Markers markers = marker_lines(c.kind);
  ASSERT_FALSE(markers.faults.empty()) << c.kind;
  // 32-bit Arm's division by zero is raised inside the C library, by GCC's
  // division routine: the address is there, the walk goes on from the
  // dividing routine's caller.
  if (!(c.kind == std::string("intdiv") && kChildAbi == "armhf")) {
    EXPECT_TRUE(is_fault_line(markers, line_in(resolve(address), "fault_child.cpp")))
        << resolve(address);
  }
  // The x87 unit raises a fault only at its next instruction, on the same
  // line here: on Linux the report names the division itself.
  if (c.kind == std::string("x87div") && (kChildAbi == "x86_64" || kChildAbi == "i686")) {
    EXPECT_EQ(instruction_at(address).rfind("fdiv", 0), 0u) << instruction_at(address);
  }
  EXPECT_NE(line_in(resolve(lines[3].substr(3)), "arch/" + kChildAbi + "/outermost.S"), -1)
      << "the walk should end in the entry's trampoline: " << resolve(lines[3].substr(3));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultReport, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.kind); });

// Regression: a jump to address 0 records a nil error address, which once
// meant "no error" to the exit path: exit code 216 and no report.
TEST(FaultReport, FaultAtAddressZeroIsReportedAtThatAddress) {
  const ChildEnd end = run_fault_child("nullcall");
  ASSERT_TRUE(end.exited) << "signal " << end.signal << (end.timed_out ? ", timed out" : "");
  EXPECT_EQ(end.exit_code, 216);
  const std::vector<std::string> lines = report_lines(end.output);
  ASSERT_GE(lines.size(), 3u) << end.output;
  EXPECT_EQ(lines[0], "Runtime error 216 at $00000000");
  EXPECT_EQ(lines[1], "  $00000000");
  EXPECT_EQ(lines.back(), "");
  // x64 Windows walks by the unwind tables, which need the routine the
  // address is in: at address 0 there is none, and the walk has no line.
  if (kChildAbi == "win64") {
    EXPECT_EQ(lines.size(), 3u) << end.output;
    return;
  }
  ASSERT_GE(lines.size(), 4u) << end.output;
  EXPECT_TRUE(is_walk_line(lines[2])) << lines[2];
}

TEST(FaultReport, StackOverflowEndsWithError202FromItsOwnStack) {
  const ChildEnd end = run_fault_child("stack");
  ASSERT_TRUE(end.exited) << "signal " << end.signal << (end.timed_out ? ", timed out" : "");
  EXPECT_EQ(end.exit_code, 202);
  const std::vector<std::string> lines = report_lines(end.output);
  ASSERT_GE(lines.size(), 3u) << end.output;
  int error = 0;
  std::string address;
  ASSERT_TRUE(parse_error_line(lines[0], error, address)) << lines[0];
  EXPECT_EQ(error, 202);
  EXPECT_EQ(lines[1], "  $" + address);
  // The recursion is deep: a pipe gets at most 257 walk lines.
  EXPECT_LE(lines.size(), 2u + 257u + 1u);
  EXPECT_EQ(lines.back(), "");
  const Markers markers = marker_lines("stack");
  const int line = line_in(resolve(address), "fault_child.cpp");
  EXPECT_GT(line, markers.begin);
  EXPECT_LT(line, markers.end);
}

TEST(FaultReport, FaultWhileTheFramesAreWalkedEndsTheWalkQuietly) {
  if (!kChildIsX86_64) GTEST_SKIP() << "the bad frame is set up in x86-64 code";
  if (kUnderWine) {
    GTEST_SKIP() << "Wine's x64 exception dispatch unwinds through the bad frame pointer itself, "
                    "faults there again and again, and ends the process before any filter runs";
  }
  // The walk's own fault (216) changes neither the report nor the exit code
  // of the first error (200).
  const ChildEnd end = run_fault_child("badframe");
  ASSERT_TRUE(end.exited) << "signal " << end.signal;
  EXPECT_EQ(end.exit_code, 200);
  const std::vector<std::string> lines = report_lines(end.output);
  ASSERT_EQ(lines.size(), 3u) << end.output;
  int error = 0;
  std::string address;
  ASSERT_TRUE(parse_error_line(lines[0], error, address)) << lines[0];
  EXPECT_EQ(error, 200);
  EXPECT_EQ(lines[1], "  $" + address);
  EXPECT_EQ(lines[2], "");
}

TEST(FaultReport, MaskedExceptionsAndAReturningMainRoutineEndWithZero) {
  for (const char* kind : {"fltmasked", "return"}) {
    const ChildEnd end = run_fault_child(kind);
    ASSERT_TRUE(end.exited) << kind << ": signal " << end.signal;
    EXPECT_EQ(end.exit_code, 0) << kind;
    EXPECT_EQ(end.output, "") << kind;
  }
}

// The report follows a recorded run-time error only: a plain Halt ends with
// its code and writes nothing.
TEST(FaultReport, APlainHaltWritesNoReport) {
  const ChildEnd end = run_fault_child("halt");
  ASSERT_TRUE(end.exited) << "signal " << end.signal;
  EXPECT_EQ(end.exit_code, 7);
  EXPECT_EQ(end.output, "");
}

// The end the system gives an access violation that no filter took.
void expect_ended_by_the_system(const ChildEnd& end, const char* kind) {
  if (kUnderWine) {
    EXPECT_TRUE(end.exited) << kind << ": signal " << end.signal;
    EXPECT_EQ(end.exit_code, kWineAccessViolationExit) << kind;
  } else {
    EXPECT_FALSE(end.exited) << kind << " exited with " << end.exit_code;
    EXPECT_EQ(end.signal, runtime_test::signal_number("SEGV")) << kind;
  }
  EXPECT_EQ(end.output, "") << kind;
}

// Declined: with all sixteen slots taken, and on a stack that is not the
// program's.
TEST(FaultReport, ADeclinedFaultEndsByTheSystemsHandling) {
  for (const char* kind : {"declined", "foreign"}) {
    if (std::string(kind) == "foreign" && !kChildIsX86_64) continue;  // x86-64 code
    expect_ended_by_the_system(run_fault_child(kind), kind);
  }
}

TEST(FaultReport, AFaultAfterRemovalGoesToTheHandlerFoundAtInstallation) {
  const ChildEnd end = run_fault_child("removed");
  EXPECT_EQ(end.output, "");
  if (kUnderWine) {
    expect_ended_by_the_system(end, "removed");
    return;
  }
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's own handler was there before: it reports and exits.
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exit_code, 1);
#else
  EXPECT_FALSE(end.exited) << "exited with " << end.exit_code;
  EXPECT_EQ(end.signal, runtime_test::signal_number("SEGV"));
#endif
}

TEST(EndingSignals, EndTheProcessByTheSameSignal) {
  if (kUnderWine) GTEST_SKIP() << "Windows has no such signals; Wine's loader takes them";
  for (const char* name : {"TERM", "INT", "HUP"}) {
    const ChildEnd end = runtime_test::signal_fault_child("wait", "ready\n", name);
    EXPECT_FALSE(end.timed_out) << name;
    EXPECT_FALSE(end.exited) << name << " exited with " << end.exit_code;
    EXPECT_EQ(end.signal, runtime_test::signal_number(name)) << name;
  }
}

}  // namespace
