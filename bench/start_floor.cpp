// The floor of a start on a terminal: a static program that writes the
// drill's first frame (its start-up queries, the erase and the prompt) in
// one write and then blocks in a read of standard input. Nothing a program
// that draws that frame does can take less; session_bench starts it beside
// the drill. A baseline only, never part of the program.
#include <unistd.h>

int main() {
  static const char kFirstFrame[] =
      "\x1b[?u\x1b[6n\x1b[>0q\x1b[>c\x1b[c\x1b="
      "\x1b[m\x1b[2J\x1b[H"
      "Ведите количество примеров ";
  if (write(1, kFirstFrame, sizeof kFirstFrame - 1) < 0) return 1;
  char c;
  return read(0, &c, 1) < 0 ? 1 : 0;
}
