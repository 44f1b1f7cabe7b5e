// Finding the terminal's compiled description: the folders of the search
// order, the two layouts of a folder, and the file read whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/posix/terminfo/terminfo.h"

namespace platform::posix {
namespace {

// Where the system keeps its database: /etc for the administrator's own
// entries, then the ones the distributions install.
constexpr std::array<const char*, 4> kSystemFolders = {"/etc/terminfo", "/lib/terminfo",
                                                       "/usr/share/terminfo", "/usr/lib/terminfo"};
// The largest entry the compiler writes; a longer file is no entry.
constexpr std::size_t kMostEntryBytes = 32768;
// Longer names are no terminal's.
constexpr std::size_t kMostNameBytes = 256;
// The name terminals without cursor moves go by (an editor's shell buffer).
constexpr const char* kDumbName = "dumb";

bool set(const char* value) { return value != nullptr && value[0] != '\0'; }

void add_system_folders(std::vector<std::string>& folders) {
  for (const char* f : kSystemFolders) folders.emplace_back(f);
}

// Reads the file into buffer, which has room for one byte more than an
// entry can have: the bytes read, or -1 when it cannot be read or is no
// regular file (a folder of that name, say). Opened without waiting and
// without becoming the controlling terminal: a FIFO or a device there is
// looked at, never waited on. A read shorter than asked is the file's end.
long read_file(const std::string& path, std::span<std::uint8_t> buffer) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  std::size_t got = 0;
  bool failed = false;
  while (got < buffer.size()) {
    const std::size_t asked = buffer.size() - got;
    const ssize_t n = read(fd, buffer.data() + got, asked);
    if (n < 0 && errno == EINTR) continue;
    failed = n < 0 && got == 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (static_cast<std::size_t>(n) < asked) break;
  }
  close(fd);
  return failed ? -1 : static_cast<long>(got);
}

}  // namespace

std::vector<std::string> terminfo_folders(const char* terminfo, const char* home,
                                          const char* terminfo_dirs) {
  std::vector<std::string> folders;
  if (set(terminfo)) folders.emplace_back(terminfo);
  if (set(home)) folders.emplace_back(std::string(home) + "/.terminfo");
  if (set(terminfo_dirs)) {
    const char* p = terminfo_dirs;
    for (;;) {
      const char* end = std::strchr(p, ':');
      const std::size_t n = end ? static_cast<std::size_t>(end - p) : std::strlen(p);
      if (n == 0) {
        add_system_folders(folders);
      } else {
        folders.emplace_back(p, n);
      }
      if (!end) break;
      p = end + 1;
    }
  }
  add_system_folders(folders);
  return folders;
}

TerminalCaps find_terminal_caps(const char* term, const std::vector<std::string>& folders) {
  if (!set(term) || std::strchr(term, '/') != nullptr || std::strlen(term) > kMostNameBytes ||
      term[0] == '.') {
    return kAssumedCaps;
  }
  // A dumb terminal stays one where its description is missing or broken.
  const TerminalCaps fallback = std::strcmp(term, kDumbName) == 0 ? kDumbCaps : kAssumedCaps;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  static std::array<std::uint8_t, kMostEntryBytes + 1> buffer;
  for (const std::string& folder : folders) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      const long size = read_file(folder + "/" + sub + "/" + term, buffer);
      if (size < 0) continue;
      // The first file found answers, whole or not.
      if (static_cast<std::size_t>(size) > kMostEntryBytes) return fallback;
      return parse_terminfo(std::span(buffer).first(static_cast<std::size_t>(size)))
          .value_or(fallback);
    }
  }
  return fallback;
}

TerminalCaps terminal_caps_from_environment() {
  return find_terminal_caps(
      std::getenv("TERM"),
      terminfo_folders(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
}

}  // namespace platform::posix
