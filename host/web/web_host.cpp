// The browser host: the shown page on a canvas, the DOM keyboard, the local clock. The program's
// loops keep blocking as on the desktop; at every key poll the host yields to the browser until
// its next animation frame (ASYNCIFY), so each poll is paced by the display's refresh.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/frame_loop.h"
#include "messages/messages.h"
#include "app/start_values.h"
#include "core/state_fields.h"
#include "display/host.h"
#include "host/web/dom_key.h"
#include "host/web/lab_frame.h"
#include "report/shortest_number.h"

// The page's canvas holds the last presented picture: only the rectangle that differs from it is
// converted and handed over, so that the browser redraws no more of the page than changed.
struct HostContext {
    std::uint8_t presented[PAGE_BYTES];  // as the display holds it, two pixels a byte
    std::uint8_t palette[16];
    bool anyPresented = false;
    std::uint32_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT];  // R, G, B, A bytes per pixel
    bool presentChanged = false;  // the last page presented differed from the one before
    int unchangedPasses = 0;   // a waiting screen's passes in a row that changed nothing shown
};

// A waiting screen (the title, the menu, the pages, the overlay) that has shown the same picture
// for this many passes sleeps until a key, a touch or a resize: a few passes first, so that a key
// it ignores is seen to be polled.
constexpr int PASSES_BEFORE_SLEEP = 12;

// The page's side of the seam, in camsim_library.js.
extern "C" {
// The changed rectangle of the page, whole rows of the RGBA page from firstRow on; nothing
// changed when rowCount is 0.
void camsim_show(const std::uint32_t* rgba, int firstRow, int rowCount, int firstColumn, int columnCount);
// Returns after the browser's next animation frame; with `idle`, after the next one that follows
// a key, a touch or a resize.
void camsim_wait_frame(int idle);
// The oldest pending press as packed by packKey, or -1; `runningFrame` as hostPollKeys has it.
int camsim_next_key(int runningFrame);
int camsim_time_of_day();
// The start values of the page's address as "NAME=VALUE" lines; the length, written into out
// when it fits with its terminating zero.
int camsim_address_settings(char* out, int capacity);
void camsim_settings_refused(const char* line);  // one line naming the refused values
// For camsim_current_settings, camsim_screen_text and the exact-motion panel's calls.
void camsim_started(const SimState* state, const Display* display);
// The values the exact-motion worker takes: after the start values (frame
// 0), then after every frame.
void camsim_lab_values(int frame, const double* values, int count);
void camsim_end(int status);  // never returns: the page shows that the program has ended
// A message in the page's language, or null where the page keeps the English text.
const char* camsim_translate(const char* english);
}

namespace {

int packKey(const Key& key) { return key.bytes[0] | key.bytes[1] << 8 | key.length << 16; }

Key unpackKey(int packed) {
    Key key;
    key.bytes[0] = static_cast<std::uint8_t>(packed);
    key.bytes[1] = static_cast<std::uint8_t>(packed >> 8);
    key.length = static_cast<std::uint8_t>(packed >> 16);
    return key;
}

std::string addressSettings() {
    const int length = camsim_address_settings(nullptr, 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    camsim_address_settings(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The rectangle of a page that differs from the presented one, in pixels; empty when none does.
struct Changed {
    int firstRow = 0, rowCount = 0, firstColumn = 0, columnCount = 0;
};

// Sixteen pixels at a time (the library's memcmp compares byte by byte here): the differing
// 8-byte words of a row, as a bit mask over its 40 words.
constexpr int ROW_WORDS = ROW_BYTES / 8;
static_assert(ROW_BYTES % 8 == 0 && ROW_WORDS <= 64, "whole words per row, a bit each");
std::uint64_t differingWords(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t words = 0;
    for (int w = 0; w < ROW_WORDS; ++w) {
        std::uint64_t one, two;
        std::memcpy(&one, a + 8 * w, 8);
        std::memcpy(&two, b + 8 * w, 8);
        if (one != two) words |= std::uint64_t{1} << w;
    }
    return words;
}

Changed changedRectangle(const std::uint8_t* page, const std::uint8_t* presented) {
    Changed changed;
    std::uint64_t words = 0;
    int first = -1, last = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const std::uint64_t row = differingWords(page + y * ROW_BYTES, presented + y * ROW_BYTES);
        if (row == 0) continue;
        if (first < 0) first = y;
        last = y;
        words |= row;
    }
    if (first < 0) return changed;
    const int firstWord = __builtin_ctzll(words), lastWord = 63 - __builtin_clzll(words);
    constexpr int WORD_PIXELS = 16;
    changed.firstRow = first;
    changed.rowCount = last - first + 1;
    changed.firstColumn = firstWord * WORD_PIXELS;
    changed.columnCount = (lastWord - firstWord + 1) * WORD_PIXELS;
    return changed;
}

void toRgba(HostContext& host, const std::uint8_t* page, const Changed& changed) {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = paletteCodeToRgb(host.palette[i]);
        colours[i] = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
    }
    for (int y = changed.firstRow; y < changed.firstRow + changed.rowCount; ++y) {
        const int from = y * ROW_BYTES + changed.firstColumn / 2, to = from + changed.columnCount / 2;
        for (int i = from; i < to; ++i) {
            host.rgba[2 * i] = colours[page[i] & 0x0F];
            host.rgba[2 * i + 1] = colours[page[i] >> 4];
        }
    }
}

}  // namespace

// Called by the page for every key it hands over, with the event's key, code (null or empty
// when it has none), Shift and Caps Lock: the packed key, or -1 for a key the program never sees
// (the page then leaves the event to the browser).
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_key_from_dom(const char* key, const char* code, int shift, int capsLock) {
    Key given;
    if (!key || !keyFromDom(key, code ? code : "", shift != 0, capsLock != 0, given)) return -1;
    return packKey(given);
}

// The settable values of the running program as an address query, "AlphaP=2&BettaP=2&…"; the
// length, written into out when it fits with its terminating zero.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_current_settings(const SimState* state, char* out, int capacity) {
    std::string query;
    for (const StateField& field : STATE_FIELDS) {
        if (field.startRule == StartRule::none) continue;
        if (!query.empty()) query += '&';
        char digits[SHORTEST_NUMBER_CAPACITY];
        query += std::string(field.name) + '=' + std::string(digits, shortestNumber(state->*field.number, digits));
    }
    if (static_cast<int>(query.size()) < capacity) std::memcpy(out, query.c_str(), query.size() + 1);
    return static_cast<int>(query.size());
}

// A number of the running program's state by its field's name, NaN for a name that is no number
// field: the browser tests follow the cam's angle and the frame timing through it.
extern "C" EMSCRIPTEN_KEEPALIVE double camsim_state_number(const SimState* state, const char* name) {
    for (const StateField& field : STATE_FIELDS)
        if (field.kind == FieldKind::number && std::strcmp(field.name, name) == 0) return state->*field.number;
    return std::nan("");
}

// The text of the shown page as Unicode code points, '\n' between its rows, each row without the
// blanks at its end and the empty rows at the page's end left out; the count, written into out
// when it fits.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_screen_text(const Display* display, std::uint32_t* out, int capacity) {
    const std::u32string page = pageText(*display, display->screen.shownPage);
    std::u32string text;
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t end = page.find(U'\n', at);
        const std::size_t used = page.find_last_not_of(U' ', end - 1);
        if (at > 0) text += U'\n';
        if (used != std::u32string::npos && used >= at) text.append(page, at, used + 1 - at);
        at = end + 1;
    }
    text.resize(text.find_last_not_of(U'\n') + 1);
    if (text.size() <= static_cast<std::size_t>(capacity)) std::copy(text.begin(), text.end(), out);
    return static_cast<int>(text.size());
}

// The shown page as the program holds it, for the browser tests to compare with the canvas: its
// pixels, two a byte (the left one in the low half), and the palette's 16 colour codes.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* camsim_shown_pixels(const Display* display) {
    return display->pixels[display->screen.shownPage];
}
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* camsim_shown_palette(const Display* display) {
    return display->screen.palette;
}

// The top of the program's heap: it rises only when its allocations outgrow what was freed, so a
// long run that leaks shows it here.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_heap_top() { return static_cast<int>(reinterpret_cast<std::uintptr_t>(sbrk(0))); }

// A frame of the simulation goes on without keys: it never sleeps.
void waitFrame(HostContext& host, bool changed, bool inFrame) {
    host.unchangedPasses = changed || inFrame ? 0 : host.unchangedPasses + 1;
    camsim_wait_frame(host.unchangedPasses >= PASSES_BEFORE_SLEEP ? 1 : 0);
}

void hostPresent(HostContext& host, const std::uint8_t* page, const std::uint8_t* palette) {
    Changed changed{0, SCREEN_HEIGHT, 0, SCREEN_WIDTH};
    if (host.anyPresented && std::memcmp(host.palette, palette, sizeof host.palette) == 0)
        changed = changedRectangle(page, host.presented);
    std::memcpy(host.palette, palette, sizeof host.palette);
    host.anyPresented = true;
    if (changed.rowCount > 0) {
        std::memcpy(host.presented + changed.firstRow * ROW_BYTES, page + changed.firstRow * ROW_BYTES,
                    static_cast<std::size_t>(changed.rowCount) * ROW_BYTES);
        toRgba(host, page, changed);
    }
    camsim_show(host.rgba, changed.firstRow, changed.rowCount, changed.firstColumn, changed.columnCount);
    host.presentChanged = changed.rowCount > 0;
}

// Every poll waits for the browser's next animation frame, after the page it presented.
void hostPollKeys(HostContext& host, KeyQueue& queue, bool presented, long runningFrame) {
    waitFrame(host, presented && host.presentChanged, runningFrame != 0);
    const int frame = static_cast<int>(runningFrame);
    for (int packed = camsim_next_key(frame); packed >= 0; packed = camsim_next_key(frame)) pushKey(queue, unpackKey(packed));
    // A screen reads one key a pass: with keys still to read, it does not go to sleep.
    if (queue.count > 0) host.unchangedPasses = 0;
}

std::int32_t hostTimeOfDay(HostContext&) { return camsim_time_of_day(); }

void hostEnd(HostContext&, int status) {
    camsim_end(status);
    __builtin_unreachable();
}

// The refused values of the address named again, in the page's language as it is now; the length,
// written into out when it fits with its terminating zero.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_refused_settings(char* out, int capacity) {
    const std::string refused = readAddressSettings(addressSettings()).refused;
    const int length = static_cast<int>(refused.size());
    if (length < capacity) std::copy(refused.c_str(), refused.c_str() + length + 1, out);
    return length;
}

// The page's language button: the screens print their texts in the named language from the next
// pass of their loop on; a name without texts leaves them as they are.
extern "C" EMSCRIPTEN_KEEPALIVE void camsim_set_screen_language(Display* display, const char* name) {
    screenLanguageNamed(name, display->language);
}

// The language the screens print their texts in, by its name, for the page's screen-reader text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_screen_language(const Display* display) {
    return screenLanguageName(display->language).data();
}

// As camsim-replay's --lang and --set: the address's language of the screens from the start,
// its start values after the initial state, before the title.
int main() {
    setMessageLookup(camsim_translate);
    auto host = std::make_unique<HostContext>();
    auto display = std::make_unique<Display>();
    display->host = host.get();
    const AddressSettings address = readAddressSettings(addressSettings());
    display->language = address.language;
    const SimState* state = nullptr;
    double labValues[LAB_FIELD_COUNT];
    ProgramHooks hooks;
    hooks.afterStartUp = [&](SimState& s) {
        applyStartValues(s, address.starts);
        if (!address.refused.empty()) camsim_settings_refused(address.refused.c_str());
        state = &s;
        packLabFrame(s, labValues);
        camsim_lab_values(0, labValues, LAB_FIELD_COUNT);
        camsim_started(&s, display.get());
    };
    hooks.afterFrame = [&](long frame) {
        packLabFrame(*state, labValues);
        camsim_lab_values(static_cast<int>(frame), labValues, LAB_FIELD_COUNT);
    };
    runSimulation(*display, hooks);
}
