// The console screen calls, carried out on the screen model.
#include "platform/console_screen.h"

#include "platform/files.h"
#include "platform/model/model_console.h"

namespace platform {
namespace {

// Gives null for a handle that is not the screen; the headless console has set the last error by
// then, so callers just return false.
ScreenModel* screen(Handle h) { return model_console().screen(h); }

// The count is optional: a null written is skipped.
void report(std::uint32_t* written, std::uint32_t n) {
  if (written) *written = n;
}

}  // namespace

bool GetConsoleScreenBufferInfo(Handle h, ScreenBufferInfo* info) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  const ModelConsole& c = model_console();
  // The model is both the buffer and the largest window, so one size serves both fields.
  const Coord size{static_cast<std::int16_t>(m->width()), static_cast<std::int16_t>(m->height())};
  info->dwSize = size;
  info->dwCursorPosition = m->cursor();
  info->wAttributes = c.attribute();
  // The window comes from the console, not from the model's size, and may be smaller than the
  // buffer.
  info->srWindow = c.visible();
  info->dwMaximumWindowSize = size;
  return true;
}

bool SetConsoleCursorPosition(Handle h, Coord pos) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  // A position the model refuses is reported as a bad parameter.
  if (!m->set_cursor(pos)) {
    model_console().set_last_error(kErrorInvalidParameter);
    return false;
  }
  return true;
}

bool FillConsoleOutputAttribute(Handle h, std::uint16_t attr, std::uint32_t count, Coord first,
                                std::uint32_t* written) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  // The count reported is what the model says it filled, not the one asked for.
  report(written, m->fill_attr(first, count, attr));
  return true;
}

bool FillConsoleOutputCharacterA(Handle h, char ch, std::uint32_t count, Coord first,
                                 std::uint32_t* written) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  // The current page goes along with the byte, because a later SetConsoleOutputCP must not change
  // what cells already written show.
  report(written,
         m->fill_char(first, count, static_cast<std::uint8_t>(ch), model_console().page()));
  return true;
}

bool WriteConsoleOutputCharacterA(Handle h, const char* chars, std::uint32_t count, Coord first,
                                  std::uint32_t* written) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  report(written, m->write_chars(first, chars, count, model_console().page()));
  return true;
}

bool WriteConsoleOutputAttribute(Handle h, const std::uint16_t* attrs, std::uint32_t count,
                                 Coord first, std::uint32_t* written) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  report(written, m->write_attrs(first, attrs, count));
  return true;
}

bool ScrollConsoleScreenBufferA(Handle h, const SmallRect* scroll, const SmallRect* clip,
                                Coord dest, const CharInfo* fill) {
  ScreenModel* m = screen(h);
  if (m == nullptr) return false;
  // Both pointers are tested first because the scroll call dereferences them; clip is handed on as
  // it is, null included.
  if (scroll == nullptr || fill == nullptr ||
      !m->scroll(*scroll, clip, dest, *fill, model_console().page())) {
    model_console().set_last_error(kErrorInvalidParameter);
    return false;
  }
  return true;
}

std::uint32_t GetConsoleOutputCP() { return model_console().output_code_page(); }

bool SetConsoleOutputCP(std::uint32_t code_page) {
  // 1 to 65535 pass, 0 and 65536 do not. A page without a table is accepted too: page_for gives
  // kAsciiOnly for it.
  if (code_page == 0 || code_page > 0xFFFF) {
    model_console().set_last_error(kErrorInvalidParameter);
    return false;
  }
  model_console().set_output_code_page(code_page);
  return true;
}

// The ANSI code page of a Russian system.
std::uint32_t GetACP() { return kCodePage1251; }

}  // namespace platform
