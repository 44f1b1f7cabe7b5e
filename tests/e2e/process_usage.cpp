/*
 * Samples a process through Linux's /proc, opening the files anew on every call, so nothing is
 * cached and each answer is only a snapshot. wait_state polls process_state until the wanted
 * letter shows up or its tries run out. The other functions stand alone and return after one
 * reading.
 */
#include "tests/e2e/process_usage.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {

long voluntary_switches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  const std::string name = "voluntary_ctxt_switches:";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  }
  return -1;
}

long cpu_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in parentheses may itself hold spaces and ')', so counting starts after the
  // last ')': the first word read is field 3, the state.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long used = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) used += std::stol(field);  // user and system time
  }
  return used;
}

char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

bool wait_state(pid_t pid, char state) {
  for (int i = 0; i < 500; ++i) {
    if (process_state(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

pid_t first_child(pid_t pid) {
  const std::string task = std::to_string(pid);
  // This list belongs to one thread, here the main one, whose id equals the pid.
  std::ifstream in("/proc/" + task + "/task/" + task + "/children");
  pid_t child = -1;
  return in >> child ? child : -1;
}

}  // namespace e2e
