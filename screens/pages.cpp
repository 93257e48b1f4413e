#include "screens/pages.h"

#include "display/cp866.h"
#include "screens/placed_text.h"

namespace {

constexpr int YELLOW = 14;

// The help page, in printing order; the return hint follows, placed by its row alone.
void printHelpLines(Display& d) {
    static const PlacedText lines[] = {
        {10, 23, CP866("Экранные окна")},
        {12, 22, CP866("Всего три окна")},
        {13, 20, CP866("1.Правое большое окно отображает кулачок ")},
        {14, 20, CP866("2.Левое верхнее окно отображает данные:  ")},
        {15, 23, CP866("угол,скорости,ускорения,координаты,масштаб ")},
        {16, 20, CP866("3.Нижнее окно отображает графики скорости и ускорения")},
        {18, 20, CP866("Клавиши управления:")},
        {20, 20, CP866("Пробел - Выбор изменяемого параметра")},
        {21, 20, CP866("+/- - изменение значения текущего (подчеркнутого) параметра")},
        {22, 20, CP866("g -переключатель окна графиков скорость/ускорение")},
        {23, 20, CP866("Скорость и ускорение точки касания")},
        {24, 20, CP866("по оси Х отображения зеленые, по оси У - красные")},  // Cyrillic Х and У
        {26, 23, CP866("Изменяемые параметры")},
        {27, 20, CP866("Скорость-dfi ")},
        {28, 20, CP866("Координаты полюса вращения - Alpha(P)/Betta(P)")},
        {29, 20, CP866("Начальные координаты центра кулачка - Alpha(C)/Betta(C)")},
        {30, 20, CP866("Полуоси эллиптического кулачка - M,N ")},
        {31, 20, CP866("Масштаб графиков - А")},  // ends in a Cyrillic А
        {32, 20, CP866("Масштаб кулачка - В")},   // ends in a Cyrillic В
    };
    printPlacedTexts(d, lines);
    locate(d, 35);  // the column is 1, where the last line end left it
    printText(d, CP866("Для возврата в меню нажмите цифру '0'"), true);
}

// The about page. The second line is too long for its column and so starts on the next row;
// the others follow each other, the empty ones leaving a row free.
void printAboutLines(Display& d) {
    static const std::string_view following[] = {
        CP866("траекторию и графики скорости и ускорения точки касания по осям Х и У"),  // Cyrillic Х, У
        CP866("при любых задаваемых и изменяемых пользователем параметрах описанных"),
        CP866("в помощи (нажмите цифру '3' для входа в помощь)."),
        "",
        CP866("О.Г.П. (Очень главный программист) Молверак Р.В. и  Н.Г.П (Не очень главный"),
        CP866("программист) Квентарикс Л.Т."),
        "",
        CP866("Авторы благодарят кафедру теории механизмов и машин университета"),
        CP866("и консультанта Вельдорина К.П. за консультации и полезные советы."),
        "",
        CP866("Точность расчета скорости и ускорения напрямую зависит от вашей"),
        CP866("машины (чем быстрее, тем точнее), поэтому"),
        CP866("на медленных машинах возможна потеря точности уже во втором знаке"),
        CP866("после запятой."),
        "",
        "",
        CP866("Для возврата в меню нажните цифру '0'"),  // the page's own spelling
    };
    locate(d, 11, 22);
    printText(d, CP866("Программа расчета кулачка"), true);
    locate(d, 12, 22);
    printText(d, CP866("Рассчитывает скорость и ускорение коромысла, в реальном времени рисует"), true);
    for (std::string_view text : following) printText(d, text, true);
}

}  // namespace

void showHelp(SimState& s, Display& d) {
    setScreenPages(d);
    clearScreen(d, 0);
    do {
        printHelpLines(d);
        s.keyPressed = readKey(d);
    } while (s.keyPressed != "0");
}

void showAbout(SimState& s, Display& d) {
    clearScreen(d, 0);
    do {
        setColor(d, YELLOW);
        printAboutLines(d);
        s.keyPressed = readKey(d);
    } while (s.keyPressed != "0" && s.keyPressed != "3");
}
