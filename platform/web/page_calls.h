// The page's side of the web backend: the JavaScript functions the program
// calls (page/library.js), one name per thing the page does for it.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Hands bytes to the page's terminal, as they would go to a terminal's
// standard output; the page copies them.
void tabledrill_page_write(const char* bytes, std::size_t count);
// Sleeps (Asyncify) until the terminal widget has given keys the program
// has not taken yet, or for at most wait_ms (kWaitForInput: no limit);
// returns at once when there are some.
void tabledrill_page_wait_for_keys(std::uint32_t wait_ms);
// Moves up to room bytes of the oldest piece of keys the terminal widget
// gave into bytes and returns how many; *ended says whether that was the
// piece's end.
std::size_t tabledrill_page_take_keys(std::uint8_t* bytes, std::size_t room, int* ended);
// Milliseconds since the page opened.
double tabledrill_page_now();
// Tells the page the program has ended with the code.
void tabledrill_page_exit(std::uint32_t code);
}
