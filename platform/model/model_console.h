// The console that the console screen calls act on when the screen is a
// model of cells: the model itself, the console's attribute and visible
// window, the output code page and the last error. Each backend that keeps
// its screen as a model owns one and hands it out through model_console().
#pragma once

#include <cstdint>

#include "platform/model/glyphs.h"
#include "platform/model/screen_model.h"
#include "platform/types.h"

namespace platform {

// The console's own modes: processed, wrapping output; line input with echo.
inline constexpr std::uint32_t kDefaultOutputMode = 0x0003;
inline constexpr std::uint32_t kDefaultInputMode = 0x0007;

class ModelConsole {
 public:
  virtual ~ModelConsole() = default;

  // The screen model when h is the console output handle, else null (and
  // the last error says why).
  virtual ScreenModel* screen(Handle h) = 0;

  ScreenModel& model() { return model_; }
  const ScreenModel& model() const { return model_; }
  std::uint16_t attribute() const { return attribute_; }
  // The visible window; the whole buffer unless a narrower one was set.
  SmallRect visible() const;

  std::uint32_t output_code_page() const { return output_code_page_; }
  void set_output_code_page(std::uint32_t cp) { output_code_page_ = cp; }
  Page page() const { return page_for(output_code_page_); }

  std::uint32_t last_error() const { return last_error_; }
  void set_last_error(std::uint32_t error) { last_error_ = error; }

  // Prints bytes as a terminal would: into the model at the cursor.
  void teletype(const char* data, std::uint32_t count, std::uint16_t attr);

 protected:
  ScreenModel model_;
  std::uint16_t attribute_ = 7;
  SmallRect visible_{0, 0, -1, -1};  // Right < Left: the whole buffer
  std::uint32_t output_code_page_ = kCodePage866;
  std::uint32_t last_error_ = 0;
};

// The console of the backend the program is linked with.
ModelConsole& model_console();

}  // namespace platform
