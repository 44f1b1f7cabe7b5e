#include "console/crt.h"

std::uint8_t TextAttr = 7;
std::uint32_t WindMinX = 0;
std::uint32_t WindMinY = 0;
std::uint32_t WindMaxX = 0;
std::uint32_t WindMaxY = 0;
std::uint32_t CurrX = 0;
std::uint32_t CurrY = 0;

void reset_crt_state() {
  TextAttr = 7;
  WindMinX = 0;
  WindMinY = 0;
  WindMaxX = 0;
  WindMaxY = 0;
  CurrX = 0;
  CurrY = 0;
}
