// The console that the console calls act on when the screen is a model of
// cells: the model itself, the console's attribute and visible window, the
// output code page, the one queue of input records and the last error. Each
// backend that keeps its screen as a model owns one and defines
// model_console(), which gives it to these calls: the console is chosen
// when the program is linked, as the backend is. The calls ask the backend
// for nothing else.
#pragma once

#include <cstdint>

#include "platform/model/glyphs.h"
#include "platform/model/input_queue.h"
#include "platform/model/screen_model.h"
#include "platform/types.h"

namespace platform {

// The console's own modes: processed, wrapping output; line input with echo.
inline constexpr std::uint32_t kDefaultOutputMode = 0x0003;
inline constexpr std::uint32_t kDefaultInputMode = 0x0007;

// A wait that ends only on input, a signal of the terminal or a held ESC's
// deadline.
inline constexpr std::uint32_t kWaitForInput = UINT32_MAX;

// Where the records of a console input handle come from.
enum class InputSource {
  kNone,        // not a console input handle
  kConsole,     // the console's own keys (on a terminal, its bytes through the key decoder)
  kRedirected,  // standard input is a file or pipe: each byte a key
};

class ModelConsole {
 public:
  virtual ~ModelConsole() = default;

  // The screen model when h is the console output handle, else null (and
  // the last error says why).
  virtual ScreenModel* screen(Handle h) = 0;
  virtual bool is_console_output(Handle h) const = 0;
  virtual InputSource input_source(Handle h) const = 0;
  virtual Handle std_handle(std::int32_t which) const = 0;

  // The backend's loop, one step at a time. present() shows what changed in
  // the model (one write on a terminal) and never waits. fill_input() moves
  // what has arrived from the source into the input records and, with none
  // queued, waits at most wait_ms for more; it never draws. It is false when
  // there is nothing to wait on: the input has ended, or its records are
  // only ever pushed.
  virtual void present() = 0;
  virtual bool fill_input(InputSource source, std::uint32_t wait_ms) = 0;

  ScreenModel& model() { return model_; }
  const ScreenModel& model() const { return model_; }
  std::uint16_t attribute() const { return attribute_; }
  // The visible window; the whole buffer unless a narrower one was set.
  SmallRect visible() const;

  std::uint32_t output_code_page() const { return output_code_page_; }
  void set_output_code_page(std::uint32_t cp) { output_code_page_ = cp; }
  Page page() const { return page_for(output_code_page_); }

  InputQueue& input() { return input_; }

  std::uint32_t last_error() const { return last_error_; }
  void set_last_error(std::uint32_t error) { last_error_ = error; }

  // Prints bytes as a terminal would: into the model at the cursor.
  void teletype(const char* data, std::uint32_t count, std::uint16_t attr);

 protected:
  ScreenModel model_;
  std::uint16_t attribute_ = 7;
  SmallRect visible_{0, 0, -1, -1};  // Right < Left: the whole buffer
  std::uint32_t output_code_page_ = kCodePage866;
  InputQueue input_;
  std::uint32_t last_error_ = 0;
};

// The backend's console, made at its first use; defined by each backend.
ModelConsole& model_console();

}  // namespace platform
