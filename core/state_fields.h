// Every variable of the state by name and kind, in the order the record declares them: the one
// list from which the trace, the start values, the page's link, the usage text and the tests take
// theirs. The kinematics cache is no variable of the simulation and is not listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The rows of STATE_FIELDS by their kind.
namespace field_row {

constexpr StateField number(const char* name, double SimState::*field, StartRule rule = StartRule::none) {
    return StateField{name, FieldKind::number, field, nullptr, nullptr, rule};
}

constexpr StateField page(const char* name, std::int16_t SimState::*field) {
    return StateField{name, FieldKind::page, nullptr, field, nullptr, StartRule::none};
}

}  // namespace field_row

// The keys can only reach a whole dfi of at least 1, switches of 0 or 1, and scales that are
// positive normal numbers; the pole, the centre and the semi-axes take any finite value.
inline constexpr StateField STATE_FIELDS[] = {
    field_row::number("Fi", &SimState::Fi),
    field_row::number("paramIndex", &SimState::paramIndex),
    field_row::page("activePage", &SimState::activePage),
    field_row::page("visiblePage", &SimState::visiblePage),
    field_row::number("AlphaP", &SimState::AlphaP, StartRule::finite),
    field_row::number("BettaP", &SimState::BettaP, StartRule::finite),
    field_row::number("AlphaC", &SimState::AlphaC, StartRule::finite),
    field_row::number("BettaC", &SimState::BettaC, StartRule::finite),
    field_row::number("M", &SimState::M, StartRule::finite),
    field_row::number("N", &SimState::N, StartRule::finite),
    field_row::number("A", &SimState::A, StartRule::positiveNormal),
    field_row::number("B", &SimState::B, StartRule::positiveNormal),
    field_row::number("dfi", &SimState::dfi, StartRule::wholeFromOne),
    field_row::number("fps", &SimState::fps),
    field_row::number("piValue", &SimState::piValue),
    field_row::number("frameCount", &SimState::frameCount),
    field_row::number("XkPrev", &SimState::XkPrev),
    field_row::number("YkPrev", &SimState::YkPrev),
    field_row::number("XktMeanPrev", &SimState::XktMeanPrev),
    field_row::number("YktMeanPrev", &SimState::YktMeanPrev),
    field_row::number("frameStart", &SimState::frameStart),
    field_row::number("Xc", &SimState::Xc),
    field_row::number("Yc", &SimState::Yc),
    field_row::number("maxSemiAxis", &SimState::maxSemiAxis),
    field_row::number("reach", &SimState::reach),
    field_row::number("t", &SimState::t),
    field_row::number("Xe", &SimState::Xe),
    field_row::number("Ye", &SimState::Ye),
    field_row::number("Yk", &SimState::Yk),
    field_row::number("profile", &SimState::profile, StartRule::zeroOrOne),
    field_row::number("degAccum", &SimState::degAccum),
    field_row::number("dtDeg", &SimState::dtDeg),
    field_row::number("Xk", &SimState::Xk),
    field_row::number("Xkt", &SimState::Xkt),
    field_row::number("Ykt", &SimState::Ykt),
    field_row::number("XktMean", &SimState::XktMean),
    field_row::number("YktMean", &SimState::YktMean),
    field_row::number("sampleCount", &SimState::sampleCount),
    field_row::number("Xktt", &SimState::Xktt),
    field_row::number("Yktt", &SimState::Yktt),
    field_row::number("graphMode", &SimState::graphMode, StartRule::zeroOrOne),
    field_row::number("frameEnd", &SimState::frameEnd),
    field_row::number("frameTimeSum", &SimState::frameTimeSum),
    field_row::number("deg", &SimState::deg),
    StateField{"keyPressed", FieldKind::key, nullptr, nullptr, &SimState::keyPressed, StartRule::none},
    field_row::number("tBest", &SimState::tBest),
};

constexpr std::size_t STATE_FIELD_COUNT = std::size(STATE_FIELDS);

// The six history tables by name, in the order the record declares them.
struct HistoryTable {
    const char* name;
    double (SimState::*table)[HISTORY_SIZE];
};

inline constexpr HistoryTable HISTORY_TABLES[] = {
    {"histXkt", &SimState::histXkt}, {"histYkt", &SimState::histYkt}, {"histXktt", &SimState::histXktt},
    {"histYktt", &SimState::histYktt}, {"histXk", &SimState::histXk},  {"histYk", &SimState::histYk},
};

constexpr std::size_t HISTORY_TABLE_COUNT = std::size(HISTORY_TABLES);

// The names of the settable fields in their order, separated by ", ".
std::string settableFieldNames();
