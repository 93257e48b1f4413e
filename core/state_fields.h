// Every variable of the state by name and kind, in the order the record declares them: the one
// list from which the trace, the start values, the page's link, the usage text and the tests take
// theirs. The kinematics cache is no variable of the simulation and is not listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/sim_state.h"

enum class FieldKind { number, page, key };

// Which values a field may start with when it is set by name before the title: the values the
// keys themselves could reach. `none`: the field is not settable.
enum class StartRule { none, finite, wholeFromOne, zeroOrOne, positiveNormal };

struct StateField {
    const char* name;
    FieldKind kind;
    double SimState::*number = nullptr;      // with FieldKind::number
    std::int16_t SimState::*page = nullptr;  // with FieldKind::page
    std::string SimState::*key = nullptr;    // with FieldKind::key
    StartRule startRule = StartRule::none;
};

constexpr std::size_t STATE_FIELD_COUNT = 46;
extern const StateField STATE_FIELDS[STATE_FIELD_COUNT];

// The six history tables by name, in the order the record declares them.
struct HistoryTable {
    const char* name;
    double (SimState::*table)[HISTORY_SIZE];
};

constexpr std::size_t HISTORY_TABLE_COUNT = 6;
extern const HistoryTable HISTORY_TABLES[HISTORY_TABLE_COUNT];

// The names of the settable fields in their order, separated by ", ".
std::string settableFieldNames();
