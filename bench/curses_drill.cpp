// The baseline of the session benchmark: a plain curses program that draws
// the drill's screens (the prompt, the cyan example window, the verdict, the
// blue result window) and echoes typed digits as the drill does. It is built
// only when the curses library is there and is never part of the program.
#include <curses.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr int kQuestionPair = 1;  // light grey on cyan
constexpr int kResultPair = 2;    // light grey on blue
constexpr int kEnter = '\r';
constexpr int kBackspace = 127;

// A 1-based window of the drill's screen filled with its background.
void clear_window(int left, int top, int right, int bottom, int pair) {
  attrset(COLOR_PAIR(pair));
  for (int y = top; y <= bottom; ++y) mvhline(y - 1, left - 1, ' ', right - left + 1);
  move(top - 1, left - 1);
}

// One reply typed at the cursor, echoed key by key.
long read_number() {
  std::string typed;
  for (;;) {
    refresh();
    const int key = getch();
    if (key == kEnter || key == '\n' || key == KEY_ENTER) break;
    if ((key == kBackspace || key == KEY_BACKSPACE) && !typed.empty()) {
      typed.pop_back();
      addstr("\b \b");
    } else if (key >= '0' && key <= '9') {
      typed.push_back(static_cast<char>(key));
      addch(static_cast<chtype>(key));
    }
  }
  return std::strtol(typed.c_str(), nullptr, 10);
}

void wait_enter() { read_number(); }

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  initscr();
  raw();
  noecho();
  nonl();
  start_color();
  use_default_colors();
  init_pair(kQuestionPair, COLOR_WHITE, COLOR_CYAN);
  init_pair(kResultPair, COLOR_WHITE, COLOR_BLUE);

  clear();
  mvaddstr(0, 0, "Ведите количество примеров ");
  const long count = read_number();
  mvaddstr(13, 21, "Ответь и нажми Enter для нового примера");
  int mistakes = 0;
  for (long i = 0; i < count; ++i) {
    clear_window(30, 5, 50, 11, kQuestionPair);
    const int a = 2 + std::rand() % 8;
    const int b = 2 + std::rand() % 8;
    mvaddstr(5, 34, "Чему равно");
    mvprintw(7, 36, "%d*%d=", a, b);
    const long answer = read_number();
    if (answer == a * b) {
      mvaddstr(9, 36, "Молодец");
    } else {
      mvaddstr(9, 36, "Ошибка");
      ++mistakes;
    }
    wait_enter();
  }
  clear_window(30, 16, 50, 18, kResultPair);
  printw("Количество ошибок%d", mistakes);
  mvprintw(16, 29, "Ваша оценка %d", mistakes == 0 ? 5 : mistakes == 1 ? 4 : mistakes <= 3 ? 3 : 2);
  wait_enter();
  endwin();
  return 0;
}
