// Each failed check of the drill reports its own place: the program's
// replies come from a pipe, its report's address is resolved with addr2line
// in the built image, and the lines it names must be those of that check,
// in the read it belongs to (the count or an answer). Built again for each
// Windows build, whose program runs under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef TABLEDRILL_IMAGE
#define TABLEDRILL_IMAGE TABLEDRILL_EXE
#endif

namespace e2e {
namespace {

// The report's addresses are offsets into the image where an address has
// 64 bits; addr2line wants them where the image is linked (0 for an ELF
// program, the image base for a Windows one). The 32-bit Windows report
// gives the address itself.
const bool kReportsOffsets = std::string(TABLEDRILL_ABI) != "win32";

std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The 8 digits of "Runtime error <code> at $XXXXXXXX" in the output.
std::string report_address(const std::string& output, int code) {
  const std::string head = "Runtime error " + std::to_string(code) + " at $";
  for (const std::string& line : lines_of(output)) {
    if (line.rfind(head, 0) == 0) return line.substr(head.size());
  }
  return "";
}

unsigned long long image_base() {
  for (const std::string& line : lines_of(command_output("objdump -p '" TABLEDRILL_IMAGE "'"))) {
    if (line.rfind("ImageBase", 0) == 0) return std::stoull(line.substr(9), nullptr, 16);
  }
  return 0;
}

// file:line of the code at a reported address, innermost inlined routine
// first. The address is a return address: the call is just before it.
std::vector<std::string> resolve(const std::string& hex) {
  static const unsigned long long base = kReportsOffsets ? image_base() : 0;
  char address[32];
  std::snprintf(address, sizeof address, "0x%llx", base + std::stoull(hex, nullptr, 16) - 1);
  std::vector<std::string> places;
  for (std::string line :
       lines_of(command_output(std::string("addr2line -i -e '" TABLEDRILL_IMAGE "' ") + address))) {
    const std::size_t tail = line.find(" (discriminator");
    if (tail != std::string::npos) line.erase(tail);
    places.push_back(line);
  }
  return places;
}

// "drill.cpp:<n>" for the first line of the drill's source holding text,
// shifted by offset lines.
std::string drill_line(const std::string& text, int offset = 0) {
  std::ifstream source(DRILL_SOURCE);
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    if (line.find(text) != std::string::npos) return "drill.cpp:" + std::to_string(number + offset);
  }
  return "drill.cpp: no line holds " + text;
}

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool has_place(const std::vector<std::string>& places, const std::string& suffix) {
  for (const std::string& p : places) {
    if (ends_with(p, suffix)) return true;
  }
  return false;
}

struct FailedCheck {
  const char* name;
  const char* replies;
  int code;
  const char* check;  // the source text of the check, or of the line before it
  int check_offset;
  const char* read;  // the read it belongs to
};

const FailedCheck kFailedChecks[] = {
    {"CountOutOfRange", "40000\n", 201, "RangeError();", 0, "read_value(Drill.N);"},
    {"AnswerOutOfRange", "1\n99999\n", 201, "RangeError();", 0, "read_value(Drill.C);"},
    {"CountNotANumber", "abc\n", 106, "read_text_sint(in, value);", 1, "read_value(Drill.N);"},
    {"AnswerNotANumber", "1\nx\n", 106, "read_text_sint(in, value);", 1, "read_value(Drill.C);"},
};

TEST(ReportPlace, EachFailedCheckNamesItsOwnLine) {
  std::set<std::string> addresses;
  for (const FailedCheck& c : kFailedChecks) {
    SCOPED_TRACE(c.name);
    const std::string output =
        command_output(std::string("printf '") + c.replies + "' | '" TABLEDRILL_EXE "'");
    const std::string address = report_address(output, c.code);
    ASSERT_EQ(address.size(), 8u) << output;
    addresses.insert(address);

    const std::vector<std::string> places = resolve(address);
    ASSERT_FALSE(places.empty()) << address;
    EXPECT_TRUE(ends_with(places.front(), drill_line(c.check, c.check_offset)))
        << "innermost: " << places.front() << ", expected " << drill_line(c.check, c.check_offset);
    EXPECT_TRUE(has_place(places, drill_line(c.read)))
        << "no " << drill_line(c.read) << " (" << c.read << ") among the places of $" << address;
  }
  EXPECT_EQ(addresses.size(), std::size(kFailedChecks)) << "two checks share an address";
}

}  // namespace
}  // namespace e2e
