// Runs the real program on a key script and reads back the screens it leaves.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/state_fields.h"
#include "display/cp866.h"
#include "display/display.h"
#include "host/headless/headless_run.h"
#include "host/headless/key_script.h"

struct ScreensRun {
    std::unique_ptr<Display> d = std::make_unique<Display>();
    std::unique_ptr<SimState> s = std::make_unique<SimState>();
    HostContext host;
    RunResult result;
};

// The run stops when a waiting screen finds the script used up, when the program ends, or
// after maxFrames frames. The screens speak the language given, Russian unless told.
inline std::unique_ptr<ScreensRun> runScriptIn(ScreenLanguage language, std::string_view script, long maxFrames = 0,
                                               const std::function<void(ScreensRun&, long)>& afterFrame = {}) {
    auto run = std::make_unique<ScreensRun>();
    run->d->language = language;
    KeyScriptResult keys = parseKeyScript(script);
    EXPECT_EQ(keys.error, "") << script;
    run->host.script = keys.keys;
    ScreensRun& r = *run;
    std::function<void(long)> hook;
    if (afterFrame) hook = [&r, &afterFrame](long frame) { afterFrame(r, frame); };
    r.result = runHeadless(*r.d, *r.s, r.host, maxFrames, hook);
    return run;
}

inline std::unique_ptr<ScreensRun> runScript(std::string_view script, long maxFrames = 0,
                                             const std::function<void(ScreensRun&, long)>& afterFrame = {}) {
    return runScriptIn(ScreenLanguage::russian, script, maxFrames, afterFrame);
}

// The characters of the cells from (row, column) on, as CP866 bytes (0 where none stands).
inline std::string textAt(const Display& d, int page, int row, int column, std::size_t length) {
    std::string text;
    for (int c = column; c < column + static_cast<int>(length) && c <= TEXT_COLUMNS; ++c)
        text += static_cast<char>(cellCharacter(d, page, row, c));
    return text;
}

inline bool rowEmpty(const Display& d, int page, int row) {
    for (int c = 1; c <= TEXT_COLUMNS; ++c)
        if (cellCharacter(d, page, row, c) != 0) return false;
    return true;
}

// The colours in a rectangle of a page, edges included.
inline std::set<int> coloursIn(const Display& d, int page, int left, int top, int right, int bottom) {
    std::set<int> colours;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) colours.insert(pixelAt(d, page, x, y));
    return colours;
}

inline std::set<int> coloursOf(const Display& d, int page) {
    return coloursIn(d, page, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

enum class Screen { title, menu, help, about, simulation, ended, unknown };

inline const char* screenName(Screen screen) {
    switch (screen) {
    case Screen::title: return "title";
    case Screen::menu: return "menu";
    case Screen::help: return "help";
    case Screen::about: return "about";
    case Screen::simulation: return "simulation";
    case Screen::ended: return "ended";
    default: return "unknown";
    }
}

// Where a run stopped: the waiting screen on view, known by a text of its own, or the frames,
// or the end of the program.
inline Screen screenOf(const ScreensRun& run) {
    if (run.result.ending == RunEnding::framesDone) return Screen::simulation;
    if (run.result.ending == RunEnding::programEnded) return Screen::ended;
    const Display& d = *run.d;
    const int page = d.screen.shownPage;
    auto shows = [&](int rows, int row, int column, std::string_view text) {
        return d.screen.textRows == rows && textAt(d, page, row, column, text.size()) == text;
    };
    if (shows(25, 10, 31, CP866("РАСЧЕТ КУЛАЧКА"))) return Screen::title;
    if (shows(43, 10, 25, CP866("1.C горизонтальным коромыслом"))) return Screen::menu;
    if (shows(43, 10, 23, CP866("Экранные окна"))) return Screen::help;
    if (shows(43, 11, 22, CP866("Программа расчета кулачка"))) return Screen::about;
    return Screen::unknown;
}

// Every number of the simulation but the two page fields, for comparing a state before and after.
inline std::vector<double> simulationValues(const SimState& s) {
    std::vector<double> v;
    for (const StateField& field : STATE_FIELDS)
        if (field.kind == FieldKind::number) v.push_back(s.*field.number);
    for (const HistoryTable& table : HISTORY_TABLES) v.insert(v.end(), s.*table.table, s.*table.table + HISTORY_SIZE);
    return v;
}

// The text stands at (row, column) of the page and ends there: the next cell, if any, is empty.
inline ::testing::AssertionResult textStandsAt(const Display& d, int page, int row, int column,
                                                std::string_view text) {
    std::string expected(text);
    if (column + static_cast<int>(text.size()) <= TEXT_COLUMNS) expected += '\0';
    const std::string found = textAt(d, page, row, column, expected.size());
    if (found == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << ", column " << column << " of page " << page
                                         << " does not hold the text of " << text.size() << " characters";
}
