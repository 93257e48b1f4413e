#include "screens/overlay.h"

#include <utility>

#include "display/cp866.h"
#include "screens/placed_text.h"

namespace {

// Printed over the last complete picture, white on black, each where it names a window.
void printLabels(Display& d) {
    static const PlacedText labels[] = {
        {35, 45, CP866("Это окно отображает кулачок")},
        {36, 46, CP866("и траекторию точки касания")},
        {1, 1, CP866("Это окно отображает данные:  ")},
        {2, 1, CP866("угол,скорости,ускорения,координаты")},
        {28, 1, CP866("Это окно отображает графики ")},
        {29, 2, CP866("скорости и ускорения")},
        {17, 1, CP866("Пробел - выбор изменяемых")},
        {18, 1, CP866(" параметров (текущий подчеркнут)")},
        {19, 1, CP866("+/- - изменение значения подчеркнутого параметра")},
        {20, 1, CP866("g -переключатель окна графиков скорость/ускорение")},
        {3, 31, CP866("и изменяемые параметры")},
        {4, 31, CP866("Скорость вращения кулачка - dfi ")},
        {5, 31, CP866("Координаты полюса вращения - Alpha(P)/Betta(P)")},
        {6, 31, CP866("Координаты центра кулачка - Alpha(C)/Betta(C)")},
        {7, 31, CP866("Полуоси эллиптического кулачка - M,N ")},
        {8, 31, CP866("Масштаб графиков - А")},  // ends in a Cyrillic А
        {8, 52, CP866("Масштаб кулачка - В")},   // ends in a Cyrillic В
        {35, 24, CP866("Y-красный ")},  // a Latin Y
        {36, 24, CP866("X-зеленый")},   // a Latin X
        {41, 50, CP866("Для возврата нажмите пробел")},
    };
    printPlacedTexts(d, labels);
}

}  // namespace

// On entry the display draws on the page just drawn (A) and shows the page before it (B).
// A is cleared and shown while the labels go onto B; then B, labelled, is shown until Space.
void showRunHelp(SimState& s, Display& d) {
    clearScreen(d, 0);
    setScreenPages(d, s.activePage, s.visiblePage);  // the text colour becomes white
    s.keyPressed.clear();
    printLabels(d);
    std::swap(s.activePage, s.visiblePage);
    setScreenPages(d, s.activePage, s.visiblePage);
    do {
        s.keyPressed = readKey(d);
    } while (s.keyPressed != " ");
}
