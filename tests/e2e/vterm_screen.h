// A terminal emulator screen (libvterm) that the end-to-end harness feeds with
// everything the program under test writes. Cells are named by 1-based
// column and row, as on the program's own console.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Indices of the ANSI 16-colour palette as the terminal numbers them.
inline constexpr int kAnsiBlack = 0;
inline constexpr int kAnsiBlue = 4;
inline constexpr int kAnsiCyan = 6;
inline constexpr int kAnsiLightGrey = 7;

struct Colour {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int value = 0;  // palette index, or 0xRRGGBB

  static Colour indexed(int index) { return {Kind::kIndexed, index}; }
  bool operator==(const Colour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colour& colour);

struct Cell {
  std::string text;  // UTF-8; a blank for an empty cell
  Colour fg;
  Colour bg;
  bool bold = false;
  bool reverse = false;
};

struct CursorPos {
  int col = 0;
  int row = 0;
};

class VtermScreen {
 public:
  VtermScreen(int cols, int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  // What the terminal has answered (cursor reports and the like) since the
  // last call; the caller sends it back to the program.
  std::string take_replies();
  void resize(int cols, int rows);
  // A hard reset: every cell blank in the default colours, the cursor at
  // the top-left, the modes as at power-on.
  void reset();

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  Cell cell(int col, int row) const;
  // len cells from (col, row), trailing blanks kept.
  std::string text(int col, int row, int len) const;
  // The whole row, trailing blanks removed.
  std::string row_text(int row) const;
  // Every row, joined by '\n', for failure messages.
  std::string screen_text() const;
  CursorPos cursor() const;

 private:
  static void on_output(const char* bytes, std::size_t len, void* self);

  int cols_;
  int rows_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string replies_;
};

}  // namespace e2e
