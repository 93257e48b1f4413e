// The fixed texts of the title, the menu, the help and about pages and the help overlay: one
// table for each language of the screens. Each screen places the texts of its table itself, in
// the order they are given here, so that a text stands where it stands in every language.
#pragma once

#include <cstddef>
#include <string_view>

#include "display/display.h"

constexpr std::size_t MENU_ITEMS = 4;
constexpr std::size_t HELP_LINES = 19;
constexpr std::size_t ABOUT_FOLLOWING_LINES = 17;
constexpr std::size_t OVERLAY_LABELS = 20;

struct ScreenTexts {
    std::string_view credit;  // the title: the authors, above the frame
    std::string_view name;    // the title: the program's name inside the frame
    std::string_view pressAnyKey;
    std::string_view menu[MENU_ITEMS];
    std::string_view help[HELP_LINES];
    std::string_view helpReturn;  // below the help lines, from column 1
    std::string_view aboutName;
    // Too long for the column it is placed at: it starts in column 1 of the next row.
    std::string_view aboutFirst;
    // Line after line below it; an empty one leaves its row free.
    std::string_view aboutFollowing[ABOUT_FOLLOWING_LINES];
    std::string_view labels[OVERLAY_LABELS];  // the overlay's
};

// The table of the display's language.
const ScreenTexts& screenTexts(const Display& d);

// Whether the display's language differs from the one a screen last drew in (which it then
// becomes): a screen whose texts are printed over their last pass draws itself whole again, so
// that no tail of a longer text in the other language stays.
inline bool languageChanged(const Display& d, ScreenLanguage& drawnIn) {
    if (d.language == drawnIn) return false;
    drawnIn = d.language;
    return true;
}
