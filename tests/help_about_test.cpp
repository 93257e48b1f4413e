// The help page and the about page.
#include <gtest/gtest.h>

#include "tests/screens_run.h"

namespace {

struct Line {
    int row;
    int column;
    std::string_view text;
};

TEST(HelpPage, EveryLineAtItsPlaceAndNothingElse) {
    const Line lines[] = {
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
        {24, 20, CP866("по оси Х отображения зеленые, по оси У - красные")},
        {26, 23, CP866("Изменяемые параметры")},
        {27, 20, CP866("Скорость-dfi ")},
        {28, 20, CP866("Координаты полюса вращения - Alpha(P)/Betta(P)")},
        {29, 20, CP866("Начальные координаты центра кулачка - Alpha(C)/Betta(C)")},
        {30, 20, CP866("Полуоси эллиптического кулачка - M,N ")},
        {31, 20, CP866("Масштаб графиков - А")},
        {32, 20, CP866("Масштаб кулачка - В")},
        {35, 1, CP866("Для возврата в меню нажмите цифру '0'")},
    };
    for (const char* keys : {"x 3", "x 2 3", "x 3 1 2 3 4"}) {
        auto run = runScript(keys);
        const Display& d = *run->d;
        SCOPED_TRACE(keys);
        ASSERT_EQ(d.screen.shownPage, 0);
        std::set<int> rowsUsed;
        for (const Line& line : lines) {
            EXPECT_TRUE(textStandsAt(d, 0, line.row, line.column, line.text));
            for (int c = 1; c < line.column; ++c) EXPECT_EQ(cellCharacter(d, 0, line.row, c), 0) << line.row;
            rowsUsed.insert(line.row);
        }
        for (int row = 1; row <= 43; ++row)
            if (!rowsUsed.count(row)) {
                EXPECT_TRUE(rowEmpty(d, 0, row)) << row;
            }
        EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));  // the menu's rectangle is gone
    }
}

// The letters that look alike in the two alphabets, by their bytes.
TEST(HelpPage, LookAlikeLettersAreTheRightOnes) {
    auto run = runScript("x 3");
    const Display& d = *run->d;
    EXPECT_EQ(cellCharacter(d, 0, 24, 27), 0x95);  // Cyrillic Х
    EXPECT_EQ(cellCharacter(d, 0, 24, 57), 0x93);  // Cyrillic У
    EXPECT_EQ(cellCharacter(d, 0, 31, 39), 0x80);  // Cyrillic А
    EXPECT_EQ(cellCharacter(d, 0, 32, 38), 0x82);  // Cyrillic В
    EXPECT_EQ(cellCharacter(d, 0, 29, 64), 'C');   // Latin, in Alpha(C)
    EXPECT_EQ(cellCharacter(d, 0, 30, 53), 'M');   // Latin
}

TEST(AboutPage, EveryLineAtItsPlaceAndNothingElse) {
    const Line lines[] = {
        {11, 22, CP866("Программа расчета кулачка")},
        {13, 1, CP866("Рассчитывает скорость и ускорение коромысла, в реальном времени рисует")},
        {14, 1, CP866("траекторию и графики скорости и ускорения точки касания по осям Х и У")},
        {15, 1, CP866("при любых задаваемых и изменяемых пользователем параметрах описанных")},
        {16, 1, CP866("в помощи (нажмите цифру '3' для входа в помощь).")},
        {18, 1, CP866("О.Г.П. (Очень главный программист) Молверак Р.В. и  Н.Г.П (Не очень главный")},
        {19, 1, CP866("программист) Квентарикс Л.Т.")},
        {21, 1, CP866("Авторы благодарят кафедру теории механизмов и машин университета")},
        {22, 1, CP866("и консультанта Вельдорина К.П. за консультации и полезные советы.")},
        {24, 1, CP866("Точность расчета скорости и ускорения напрямую зависит от вашей")},
        {25, 1, CP866("машины (чем быстрее, тем точнее), поэтому")},
        {26, 1, CP866("на медленных машинах возможна потеря точности уже во втором знаке")},
        {27, 1, CP866("после запятой.")},
        {30, 1, CP866("Для возврата в меню нажните цифру '0'")},
    };
    for (const char* keys : {"x 2", "x 2 1 2 4"}) {
        auto run = runScript(keys);
        const Display& d = *run->d;
        SCOPED_TRACE(keys);
        ASSERT_EQ(d.screen.shownPage, 0);
        std::set<int> rowsUsed;
        for (const Line& line : lines) {
            EXPECT_TRUE(textStandsAt(d, 0, line.row, line.column, line.text));
            rowsUsed.insert(line.row);
        }
        for (int c = 1; c < 22; ++c) EXPECT_EQ(cellCharacter(d, 0, 11, c), 0);
        for (int row = 1; row <= 43; ++row)
            if (!rowsUsed.count(row)) {
                EXPECT_TRUE(rowEmpty(d, 0, row)) << row;  // row 12 among them: the description moved on
            }
        EXPECT_EQ(cellCharacter(d, 0, 14, 65), 0x95);  // Cyrillic Х
        EXPECT_EQ(cellCharacter(d, 0, 14, 69), 0x93);  // Cyrillic У
        EXPECT_EQ(coloursOf(d, 0), (std::set<int>{0, 14}));
    }
}

// The about page is yellow even when the menu was reached from a frame that printed in grey.
TEST(AboutPage, YellowAfterTheSimulation) {
    auto run = runScript("x 1 2:m x 2", 4);
    ASSERT_EQ(screenOf(*run), Screen::about);
    EXPECT_EQ(coloursOf(*run->d, 0), (std::set<int>{0, 14}));
}

}  // namespace
