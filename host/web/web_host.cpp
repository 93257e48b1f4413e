// The browser host: the shown page on a canvas, the DOM keyboard, the local clock. The program's
// loops keep blocking as on the desktop; at every key poll the host yields to the browser until
// its next animation frame (ASYNCIFY), so each poll is paced by the display's refresh.
#include <emscripten.h>

#include <cstdint>
#include <memory>

#include "app/frame_loop.h"
#include "display/present.h"
#include "display/host.h"
#include "host/web/dom_key.h"

struct HostContext {
    std::uint8_t rgba[SCREEN_WIDTH * SCREEN_HEIGHT * 4];
};

// The page's side of the seam, in camsim_library.js.
extern "C" {
void camsim_show(const std::uint8_t* rgba);
void camsim_wait_frame();  // returns after the browser's next animation frame
int camsim_next_key();     // the oldest pending press as packed by packKey, or -1
int camsim_time_of_day();
void camsim_end(int status);  // never returns: the page shows that the program has ended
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

}  // namespace

// Called by the page for every keydown: the packed key, or -1 for a key the program never sees
// (the page then leaves the event to the browser).
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_key_from_dom(const char* domKey) {
    Key key;
    return keyFromDom(domKey, key) ? packKey(key) : -1;
}

void hostPresent(HostContext& host, const std::uint8_t* pixels, const std::uint8_t* palette) {
    pageToRgba(pixels, palette, host.rgba);
    camsim_show(host.rgba);
    camsim_wait_frame();
}

void hostPollKeys(HostContext&, KeyQueue& queue, bool presented) {
    if (!presented) camsim_wait_frame();
    for (int packed = camsim_next_key(); packed >= 0; packed = camsim_next_key()) pushKey(queue, unpackKey(packed));
}

std::int32_t hostTimeOfDay(HostContext&) { return camsim_time_of_day(); }

void hostEnd(HostContext&, int status) {
    camsim_end(status);
    __builtin_unreachable();
}

int main() {
    auto host = std::make_unique<HostContext>();
    auto display = std::make_unique<Display>();
    display->host = host.get();
    runSimulation(*display);
}
