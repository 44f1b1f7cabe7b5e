#include "platform/posix/charset/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace platform::posix {
namespace {

// Characters go in and out as 32-bit code points in the processor's byte
// order. glibc converts its own wide characters to and from every set with
// the set's module alone; any other form of UTF-32 takes a module of its
// own as well, loaded at every start in such a locale.
#if defined(__GLIBC__)
constexpr const char* kUnicode = "WCHAR_T";
static_assert(sizeof(wchar_t) == 4);
#else
constexpr const char* kUnicode =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
#endif
// glibc's name of the C locale's set; other libraries say "US-ASCII".
constexpr const char* kAsciiNames[] = {"ANSI_X3.4-1968", "US-ASCII", "ASCII"};
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

iconv_t as_iconv(void* cd) { return static_cast<iconv_t>(cd); }

bool names_utf8(const std::string& codeset) {
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// Converts in whole from a fresh conversion state; the number of bytes
// written to out, or -1 with errno as iconv left it.
long convert(void* cd, const char* in, std::size_t n, char* out, std::size_t room) {
  iconv(as_iconv(cd), nullptr, nullptr, nullptr, nullptr);
  char* inp = const_cast<char*>(in);
  char* outp = out;
  std::size_t in_left = n;
  std::size_t out_left = room;
  const std::size_t r = iconv(as_iconv(cd), &inp, &in_left, &outp, &out_left);
  if (r == static_cast<std::size_t>(-1)) {
    // Output for one character that does not fit: as much as came.
    if (errno == E2BIG && outp != out) return outp - out;
    return -1;
  }
  // A set with shift states writes its closing sequence on the flush.
  iconv(as_iconv(cd), nullptr, nullptr, &outp, &out_left);
  return outp - out;
}

// Converts count units of in_unit bytes each, which are to give out_unit
// bytes each, in one call for each run of units the set has; a unit it
// does not have (EILSEQ) is passed to failed, its out_unit bytes left as
// they are, and the conversion goes on after it. False when the output
// does not keep pace with the input (a set whose characters are not one
// unit each, or one with shift states), or on any other error.
template <typename Failed>
bool convert_units(void* cd, const char* in, std::size_t count, std::size_t in_unit, char* out,
                   std::size_t out_unit, Failed failed) {
  iconv(as_iconv(cd), nullptr, nullptr, nullptr, nullptr);
  char* inp = const_cast<char*>(in);
  char* outp = out;
  std::size_t in_left = count * in_unit;
  std::size_t out_left = count * out_unit;
  for (;;) {
    const std::size_t r = iconv(as_iconv(cd), &inp, &in_left, &outp, &out_left);
    const auto read = static_cast<std::size_t>(inp - in);
    const std::size_t units = read / in_unit;
    if (read % in_unit != 0 || static_cast<std::size_t>(outp - out) != units * out_unit)
      return false;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ) return false;
    failed(units);
    inp += in_unit;
    in_left -= in_unit;
    outp += out_unit;
    out_left -= out_unit;
  }
  char* const end = outp;
  iconv(as_iconv(cd), nullptr, nullptr, &outp, &out_left);
  return outp == end;
}

char32_t read_code_point(const char* p) {
  std::uint32_t c = 0;
  std::memcpy(&c, p, sizeof c);
  return static_cast<char32_t>(c);
}

// The locale LC_CTYPE is taken from, by the order of precedence.
std::string_view ctype_locale_name() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

// What the locale's name alone tells: nothing for the C locale's, UTF-8
// for one whose codeset part (between the dot and any @modifier) says so;
// loading such a locale would tell no more, and the start-up would pay for
// it. (A missing locale of such a name gives UTF-8 all the same.) Nothing
// for every other name, whose locale is loaded.
std::optional<std::string> codeset_by_name(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return std::string();
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string set(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  if (names_utf8(set)) return std::string("UTF-8");
  return std::nullopt;
}

}  // namespace

Charset::~Charset() { close(); }

void Charset::close() {
  if (to_set_) iconv_close(as_iconv(to_set_));
  if (from_set_) iconv_close(as_iconv(from_set_));
  to_set_ = nullptr;
  from_set_ = nullptr;
  single_byte_ = false;
}

bool Charset::open(const std::string& codeset) {
  close();
  if (codeset.empty() || names_utf8(codeset)) return !codeset.empty();
  const iconv_t to = iconv_open(codeset.c_str(), kUnicode);
  if (to == kNoIconv) return false;
  const iconv_t from = iconv_open(kUnicode, codeset.c_str());
  if (from == kNoIconv) {
    iconv_close(to);
    return false;
  }
  to_set_ = to;
  from_set_ = from;
  single_byte_ = fill_byte_table();
  // The escape sequences around the text are ASCII; so are the replies.
  const CharBytes a = encode(U'A');
  if (a.size != 1 || a.bytes[0] != 'A' || from_byte_['A'] != U'A') {
    close();
    return false;
  }
  return true;
}

// Each byte converted alone; the set is single-byte when none of them is
// the start of a longer character.
bool Charset::fill_byte_table() {
  bool single = true;
  for (int b = 0; b < 256; ++b) {
    const char in = static_cast<char>(b);
    char out[8];
    from_byte_[static_cast<std::size_t>(b)] = 0;
    errno = 0;
    const long n = convert(from_set_, &in, 1, out, sizeof out);
    if (n == 4) {
      from_byte_[static_cast<std::size_t>(b)] = read_code_point(out);
    } else if (n < 0 && errno == EINVAL) {
      single = false;
    }
  }
  return single;
}

CharBytes Charset::encode(char32_t ch) const {
  CharBytes r;
  if (utf8()) {
    r.size = static_cast<std::uint8_t>(encode_utf8(ch, r.bytes.data()));
    return r;
  }
  const auto code = static_cast<std::uint32_t>(ch);
  char in[sizeof code];
  std::memcpy(in, &code, sizeof code);
  char out[16];
  const long n = convert(to_set_, in, sizeof in, out, sizeof out);
  // Longer than any one character of a set without shift states: a set
  // with them, whose escapes would reach the terminal as text.
  if (n <= 0 || static_cast<std::size_t>(n) > CharBytes::kMost || std::memchr(out, 0x1B, n)) {
    r.bytes[0] = kNoGlyph;
    r.size = 1;
    return r;
  }
  std::memcpy(r.bytes.data(), out, static_cast<std::size_t>(n));
  r.size = static_cast<std::uint8_t>(n);
  return r;
}

void Charset::encode_all(std::span<const char32_t> chars, std::span<CharBytes> out) const {
  if (!utf8() && single_byte_ && chars.size() <= kMostAtOnce) {
    std::array<std::uint32_t, kMostAtOnce> in{};
    for (std::size_t i = 0; i < chars.size(); ++i) in[i] = static_cast<std::uint32_t>(chars[i]);
    std::array<char, kMostAtOnce> bytes{};
    std::array<bool, kMostAtOnce> lacked{};
    if (convert_units(to_set_, reinterpret_cast<const char*>(in.data()), chars.size(), sizeof in[0],
                      bytes.data(), 1, [&](std::size_t i) { lacked[i] = true; })) {
      for (std::size_t i = 0; i < chars.size(); ++i) {
        // As encode: an escape byte would reach the terminal as one.
        const bool shown = !lacked[i] && bytes[i] != 0x1B;
        out[i].bytes[0] = shown ? bytes[i] : kNoGlyph;
        out[i].size = 1;
      }
      return;
    }
  }
  for (std::size_t i = 0; i < chars.size(); ++i) out[i] = encode(chars[i]);
}

Utf8Decoder::Step Charset::decode(const std::uint8_t* bytes, std::size_t n, char32_t& ch) const {
  char out[8];
  errno = 0;
  const long got = convert(from_set_, reinterpret_cast<const char*>(bytes), n, out, sizeof out);
  if (got >= 4) {
    ch = read_code_point(out);
    return Utf8Decoder::Step::kDone;
  }
  if (got < 0 && errno == EINVAL) return Utf8Decoder::Step::kNeedMore;
  return Utf8Decoder::Step::kInvalid;
}

std::string locale_codeset() {
  if (std::optional<std::string> by_name = codeset_by_name(ctype_locale_name())) return *by_name;
  if (setlocale(LC_CTYPE, "") == nullptr) return {};
  std::string codeset = nl_langinfo(CODESET);
  for (const char* ascii : kAsciiNames) {
    if (codeset == ascii) return {};
  }
  return codeset;
}

}  // namespace platform::posix
