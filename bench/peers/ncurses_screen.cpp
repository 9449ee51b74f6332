// The smallest ncurses program that puts a full screen up and ends: the peer
// of rv's start to its first full screen in bench_programs.
#include <curses.h>
#include <clocale>

int main()
{
    std::setlocale(LC_ALL, "");
    initscr();
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    bkgd(COLOR_PAIR(1));
    box(stdscr, 0, 0);
    for (int y = 1; y < LINES - 1; ++y)
        mvprintw(y, 2, "%-*s", COLS - 4, y == 1 ? " Plik  Edycja  Notatniki  Wydruk  Opcje  Okna  Pomoc" : "");
    mvprintw(LINES - 1, 1, " F1 Pomoc  F2 Zapisz  F3 Otwórz  Alt-X Koniec ");
    refresh();
    endwin();
    return 0;
}
