/*
 * Holds the wording of the screens in Russian and in English and hands out the table for the
 * display's current language. Each table is a ScreenTexts filled by position, so both list the
 * same texts in the same order. The pages pair some of the lists with screen places by rank: the
 * help with LINE_PLACES, the run labels with LABEL_PLACES. screenTexts turns the language into an
 * index, calls the function at that index in TEXTS_OF_LANGUAGE and passes on the reference it
 * returns. The tables are constant, so a page may ask again at every redraw.
 */
#include "screens/screen_texts.h"

#include "display/cp866.h"

namespace {

// The program's own texts, Latin look-alike letters included where they stand.
const ScreenTexts& russianTexts() {
    // Built on the first call and kept until the program ends. Rank alone ties a text to its
    // place: the ninth run label, on the +/- keys, goes to row 19, column 1. Leaving one out of
    // the help or the labels still compiles, but moves the later ones up a place and leaves the
    // last one empty; there are 19 help texts and 20 labels, as many as their places. Look-alike
    // letters have different codes in the code page (Latin C is 0x43, the Cyrillic one 0x91), so
    // retyping one can change the bytes while the screen looks the same.
    static const ScreenTexts texts{
        CP866("Молверак Р.В., Квентарикс Л.Т."),
        CP866("РАСЧЕТ КУЛАЧКА"),
        "Press any key to begin",
        {
            CP866("1.C горизонтальным коромыслом"),  // a Latin C
            CP866("2.О программе..."),               // a Cyrillic О
            CP866("3.Помощь по работе с программой"),
            CP866("4.Выход"),
        },
        {
            CP866("Экранные окна"),
            CP866("Всего три окна"),
            CP866("1.Правое большое окно отображает кулачок "),
            CP866("2.Левое верхнее окно отображает данные:  "),
            CP866("угол,скорости,ускорения,координаты,масштаб "),
            CP866("3.Нижнее окно отображает графики скорости и ускорения"),
            CP866("Клавиши управления:"),
            CP866("Пробел - Выбор изменяемого параметра"),
            CP866("+/- - изменение значения текущего (подчеркнутого) параметра"),
            CP866("g -переключатель окна графиков скорость/ускорение"),
            CP866("Скорость и ускорение точки касания"),
            CP866("по оси Х отображения зеленые, по оси У - красные"),  // Cyrillic Х and У
            CP866("Изменяемые параметры"),
            CP866("Скорость-dfi "),
            CP866("Координаты полюса вращения - Alpha(P)/Betta(P)"),
            CP866("Начальные координаты центра кулачка - Alpha(C)/Betta(C)"),
            CP866("Полуоси эллиптического кулачка - M,N "),
            CP866("Масштаб графиков - А"),  // ends in a Cyrillic А
            CP866("Масштаб кулачка - В"),   // ends in a Cyrillic В
        },
        CP866("Для возврата в меню нажмите цифру '0'"),
        CP866("Программа расчета кулачка"),
        CP866("Рассчитывает скорость и ускорение коромысла, в реальном времени рисует"),
        {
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
        },
        {
            CP866("Это окно отображает кулачок"),
            CP866("и траекторию точки касания"),
            CP866("Это окно отображает данные:  "),
            CP866("угол,скорости,ускорения,координаты"),
            CP866("Это окно отображает графики "),
            CP866("скорости и ускорения"),
            CP866("Пробел - выбор изменяемых"),
            CP866(" параметров (текущий подчеркнут)"),
            CP866("+/- - изменение значения подчеркнутого параметра"),
            CP866("g -переключатель окна графиков скорость/ускорение"),
            CP866("и изменяемые параметры"),
            CP866("Скорость вращения кулачка - dfi "),
            CP866("Координаты полюса вращения - Alpha(P)/Betta(P)"),
            CP866("Координаты центра кулачка - Alpha(C)/Betta(C)"),
            CP866("Полуоси эллиптического кулачка - M,N "),
            CP866("Масштаб графиков - А"),  // ends in a Cyrillic А
            CP866("Масштаб кулачка - В"),   // ends in a Cyrillic В
            CP866("Y-красный "),  // a Latin Y
            CP866("X-зеленый"),   // a Latin X
            CP866("Для возврата нажмите пробел"),
        },
    };
    // The reference stays valid after the return because the table is static; callers such as
    // printHelpLines hold it while they print.
    return texts;
}

// Plain ASCII, which the code page holds as it is. Each text is no wider than the Russian one
// where more would cover a frame, the picture or the next text.
const ScreenTexts& englishTexts() {
    // Row 8 of the overlay shows the limit on width: the graph scale starts at column 31 and the
    // cam scale at column 52, which leaves 21 columns for the first. The Russian text takes 20 of
    // them, this one 15. The long line after the about page's name has the opposite need: it must
    // stay too long for the space right of column 22, because its move to the next row sets the
    // rows of the lines below. The list that follows it has 17 entries in both languages, so the
    // closing hint keeps its rank.
    static const ScreenTexts texts{
        "R.V. Molverak, L.T. Kventariks",
        "CAM KINEMATICS",
        "Press any key to begin",
        {
            "1.With a horizontal rocker",
            "2.About the program...",
            "3.Help on using the program",
            "4.Exit",
        },
        {
            "Screen windows",
            "There are three windows",
            "1.The large right window shows the cam ",
            "2.The upper left window shows the data:  ",
            "angle,velocities,accelerations,coordinates,scale ",
            "3.The lower window plots velocity and acceleration",
            "Control keys:",
            "Space - Select the parameter to change",
            "+/- - change the value of the current (underlined) parameter",
            "g -graph window switch: velocity/acceleration",
            "Velocity and acceleration of the point of contact",
            "are green along the X axis, red along the Y axis",
            "Parameters you can change",
            "Cam speed-dfi ",
            "Coordinates of the pole of rotation - Alpha(P)/Betta(P)",
            "Initial coordinates of the cam centre - Alpha(C)/Betta(C)",
            "Semi-axes of the elliptical cam - M,N ",
            "Graph scale - A",
            "Cam scale - B",
        },
        "To return to the menu, press '0'",
        "Cam kinematics program",
        "Computes the velocity and acceleration of the rocker and draws in real time",
        {
            "the trajectory of the point of contact and the graphs of its velocity and",
            "acceleration along the X and Y axes, for any parameters, described in the",
            "help, that the user sets and changes (press '3' to open the help).",
            "",
            "V.C.P. (Very Chief Programmer) R.V. Molverak and N.V.C.P. (Not Very Chief",
            "Programmer) L.T. Kventariks",
            "",
            "The authors thank the university's department of the theory of mechanisms",
            "and machines and the consultant K.P. Veldorin for consultations and advice.",
            "",
            "The precision of the velocity and acceleration depends directly on your",
            "machine (the faster, the more precise), so",
            "on slow machines precision may be lost as early as the second decimal",
            "place.",
            "",
            "",
            "To return to the menu, press '0'",
        },
        {
            "This window shows the cam",
            "and the contact trajectory",
            "This window shows the data:  ",
            "angle,velocity,acceleration,coords",
            "This window shows the graphs",
            "of velocity and acceleration",
            "Space - select the parameter",
            " to change (current underlined)",
            "+/- - increase/decrease the underlined parameter",
            "g -graph window switch: velocity/acceleration",
            "and parameters to edit",
            "Cam rotation speed - dfi ",
            "Rotation pole coordinates - Alpha(P)/Betta(P)",
            "Cam centre coordinates - Alpha(C)/Betta(C)",
            "Elliptical cam semi-axes - M,N ",
            "Graph scale - A",
            "Cam scale - B",
            "Y-red ",
            "X-green",
            "Press Space to return",
        },
    };
    return texts;
}

// In the order of SCREEN_LANGUAGES.
constexpr const ScreenTexts& (*TEXTS_OF_LANGUAGE[])() = {russianTexts, englishTexts};
// Checks the count alone. A language added to SCREEN_LANGUAGES without a function here stops the
// build, but two entries in the wrong order would pass, and each would show the other's words. The
// array holds functions, not tables, so a language's table is built when it is first asked for.
static_assert(std::size(TEXTS_OF_LANGUAGE) == SCREEN_LANGUAGE_COUNT, "the screens' texts in every language of the screens");

}  // namespace

// The language is read at every call, so the first call after the host changes it gives the other
// table. A reference taken before the change stays valid but keeps the old words, which is why
// printHelpLines and relabel ask anew each time they draw. The index has to lie below
// SCREEN_LANGUAGE_COUNT, the length of the array.
const ScreenTexts& screenTexts(const Display& d) { return TEXTS_OF_LANGUAGE[screenLanguageIndex(d.language)](); }
