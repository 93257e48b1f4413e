// The program's side of the exact-motion panel: its history tables and graph mode as the graph
// window has them, and the history tables as camsim-replay's --history writes them.
#include <emscripten.h>

#include <cstring>
#include <iterator>
#include <string>

#include "core/exact_kinematics.h"
#include "core/sim_state.h"
#include "core/state_fields.h"
#include "host/web/lab_frame.h"
#include "report/csv.h"

// One history table of the program: 0 Xkt, 1 Ykt, 2 Xktt, 3 Yktt.
extern "C" EMSCRIPTEN_KEEPALIVE const double* camsim_history_table(const SimState* s, int quantity) {
    const double* const tables[] = {s->histXkt, s->histYkt, s->histXktt, s->histYktt};
    return quantity >= 0 && quantity < 4 ? tables[quantity] : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int camsim_graph_mode(const SimState* s) { return s->graphMode != 0 ? 1 : 0; }

// The degree whose history entry the last frame wrote: the panel leaves out those of the start-up.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_history_degree(const SimState* s) { return static_cast<int>(s->deg); }

// The history tables' CSV; the length, written into out when it fits with its terminating zero.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_history_csv(const SimState* s, char* out, int capacity) {
    const std::string text = historyTable(*s);
    if (static_cast<int>(text.size()) < capacity) std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// The values that the exact curves depend on (CAM_PARAMETER_FIELDS), for the page's tag of the
// curves: their count, and for each its place among the values handed to the worker and its name.
extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curve_field_count() {
    return static_cast<int>(std::size(CAM_PARAMETER_FIELDS));
}

extern "C" EMSCRIPTEN_KEEPALIVE int camsim_lab_curve_field_index(int i) {
    for (int at = 0; at < LAB_FIELD_COUNT; ++at)
        if (LAB_FIELDS[at] == CAM_PARAMETER_FIELDS[i].field) return at;
    return -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* camsim_lab_curve_field_name(int i) {
    for (const StateField& field : STATE_FIELDS)
        if (field.number == CAM_PARAMETER_FIELDS[i].field) return field.name;
    return "";
}
