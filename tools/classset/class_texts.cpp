/*
 * Holds the wording of the handout and the key, one table a language, and picks the table for the
 * class's language. Both tables fill the same struct by position, and the drawing code takes
 * strings from it by field and index, some of them as formats for a number or the seed. A new
 * language needs a table here and its place in the list that classTexts indexes.
 */
#include "tools/classset/class_texts.h"

#include <iterator>

namespace {

// The strings fill ClassTexts in the order of its fields, without names, so one added or left out
// in the middle shifts those after it. Neighbouring literals with no comma between them are one
// string: a comma added inside a long text would split it over two fields. The formats must keep
// their directives: %d for the variant's number, %s for the seed, and in the last the number, then
// the count.
const ClassTexts RUSSIAN = {
    "ru",
    "Вариант %d",
    "эллипс",
    "трохоида",
    "Студент: ______________________   Группа: ________   Дата: ________",
    "Ваш механизм",
    {"M, N — полуоси кулачка", "AlphaP, BettaP — полюс P, вокруг которого он вращается",
     "AlphaC, BettaC — центр кулачка C", "dfi — скорость вращения, градусов в секунду"},
    "Как открыть свой вариант",
    "Наведите камеру телефона на код или наберите адрес в браузере: страница откроется на вашем механизме, "
    "номер варианта виден рядом с картинкой и стоит в именах скачанных файлов.",
    "Без сети: откройте файл camsim.html и допишите к его адресу часть этого адреса от «?» до конца; "
    "или запустите camsim, выберите 1 и задайте значения клавишами Пробел, + и -.",
    "Что сделать",
    {"Запустите моделирование (любая клавиша, затем 1) и дайте кулачку сделать не меньше одного полного оборота.",
     "В окне данных: Xk, Yk — точка касания K, Xkt, Ykt — её скорость, Xktt, Yktt — ускорение; "
     "клавиша g переключает графики.",
     "Откройте панель «Точное движение» под картинкой и скачайте таблицу точного движения за оборот (CSV) и сводку ошибок.",
     "Найдите за полный оборот наивысшее и наинизшее положение Yk и наибольшие значения Xkt, Ykt, Xktt и Yktt: "
     "как их оценивает программа и точно.",
     "Объясните, почему оценки отличаются от точных значений и почему они меняются с частотой кадров."},
    "Таблица результатов",
    {"Величина", "Оценка программы", "Точно", "Разница"},
    {"Yk, наивысшее", "Yk, наинизшее", "Xkt, наибольшее", "Ykt, наибольшее", "Xktt, наибольшее",
     "Yktt, наибольшее"},
    "Ключ ответов, зерно %s",
    "Точно: по точному движению за оборот. Оценка: наибольшее значение программы за её последний полный "
    "оборот при 60 кадрах в секунду; погрешность — оценка минус точное значение; 30 и 144: оценка при такой частоте кадров, "
    "насколько ответ студента может от неё отойти.",
    {"Величина", "Точно", "Градус", "Оценка", "Ошибка", "30 к/с", "144 к/с"},
    "%d из %d",
};

// The row names follow the order of QUESTIONS, and the last two key columns that of KEY_RATES
// after its first. Table headings and row names are drawn on one line at fixed places, without
// wrapping, so a much longer wording would run into the next column.
const ClassTexts ENGLISH = {
    "en",
    "Variant %d",
    "ellipse",
    "trochoid",
    "Student: ______________________   Group: ________   Date: ________",
    "Your mechanism",
    {"M, N: the cam's semi-axes", "AlphaP, BettaP: the pole P it turns about", "AlphaC, BettaC: the cam's centre C",
     "dfi: the speed of turning, degrees a second"},
    "How to open your variant",
    "Point a phone's camera at the code, or type the address into a browser: the page opens on your mechanism, "
    "with the variant's number beside the picture and in the names of the files it downloads.",
    "Without a network: open the file camsim.html and add to its address the part of this address from \"?\" on; "
    "or start camsim, choose 1 and set the values with the keys Space, + and -.",
    "What to do",
    {"Start the simulation (any key, then 1) and let the cam make at least one whole turn.",
     "In the data window: Xk, Yk are the contact point K, Xkt, Ykt its velocity, Xktt, Yktt its acceleration; "
     "the key g switches the graphs.",
     "Open the panel \"Exact motion\" under the picture and download the exact motion of the turn (CSV) and the "
     "error summary.",
     "Find over a whole turn the highest and the lowest Yk, and the largest values of Xkt, Ykt, Xktt and Yktt: "
     "as the program estimates them, and exactly.",
     "Explain why the estimates differ from the exact values, and why they change with the frame rate."},
    "Results",
    {"Quantity", "The program's estimate", "Exact", "Difference"},
    {"Yk, highest", "Yk, lowest", "Xkt, largest", "Ykt, largest", "Xktt, largest", "Yktt, largest"},
    "Answer key, seed %s",
    "Exact: from the exact motion over a turn. Estimated: the program's largest value over its last whole turn "
    "at 60 frames a second; error: the estimate less the exact value; 30 and 144: the estimate at those frame "
    "rates, how far a student's answer may move from it.",
    {"Quantity", "Exact", "Degree", "Estimated", "Error", "30 fps", "144 fps"},
    "%d of %d",
};

// In the order of SCREEN_LANGUAGES.
const ClassTexts* const TEXTS_OF_LANGUAGE[] = {&RUSSIAN, &ENGLISH};
// Stops the build when a language is added without its texts. It compares the counts alone; the
// order is for whoever edits the list to keep.
static_assert(std::size(TEXTS_OF_LANGUAGE) == SCREEN_LANGUAGE_COUNT, "the class set's texts in every language of the screens");

}  // namespace

// The tables last as long as the program, so callers may keep the reference. The index is used
// without a check of its range.
const ClassTexts& classTexts(ScreenLanguage language) { return *TEXTS_OF_LANGUAGE[screenLanguageIndex(language)]; }
