/*
 * Builds the constant tables that pair a name with a pointer to a SimState member, so that other
 * code can walk the variables or find one by name. The helpers number and page fill the one member
 * pointer that suits the kind and leave the others null; keyPressed, the only string, has its
 * entry written out. The start rule of an entry decides whether settableFieldNames lists it.
 */
#include "core/state_fields.h"

namespace {

// The rule defaults to none, so a newly added number stays unsettable until its entry names a
// rule.
constexpr StateField number(const char* name, double SimState::*field, StartRule rule = StartRule::none) {
    return StateField{name, FieldKind::number, field, nullptr, nullptr, rule};
}

constexpr StateField page(const char* name, std::int16_t SimState::*field) {
    return StateField{name, FieldKind::page, nullptr, field, nullptr, StartRule::none};
}

}  // namespace

// The keys can only reach a whole dfi of at least 1, switches of 0 or 1, and scales that are
// positive normal numbers; the pole, the centre and the semi-axes take any finite value.
const StateField STATE_FIELDS[STATE_FIELD_COUNT] = {
    number("Fi", &SimState::Fi),
    number("paramIndex", &SimState::paramIndex),
    page("activePage", &SimState::activePage),
    page("visiblePage", &SimState::visiblePage),
    number("AlphaP", &SimState::AlphaP, StartRule::finite),
    number("BettaP", &SimState::BettaP, StartRule::finite),
    number("AlphaC", &SimState::AlphaC, StartRule::finite),
    number("BettaC", &SimState::BettaC, StartRule::finite),
    number("M", &SimState::M, StartRule::finite),
    number("N", &SimState::N, StartRule::finite),
    number("A", &SimState::A, StartRule::positiveNormal),
    number("B", &SimState::B, StartRule::positiveNormal),
    number("dfi", &SimState::dfi, StartRule::wholeFromOne),
    number("fps", &SimState::fps),
    number("piValue", &SimState::piValue),
    number("frameCount", &SimState::frameCount),
    number("XkPrev", &SimState::XkPrev),
    number("YkPrev", &SimState::YkPrev),
    number("XktMeanPrev", &SimState::XktMeanPrev),
    number("YktMeanPrev", &SimState::YktMeanPrev),
    number("frameStart", &SimState::frameStart),
    number("Xc", &SimState::Xc),
    number("Yc", &SimState::Yc),
    number("maxSemiAxis", &SimState::maxSemiAxis),
    number("reach", &SimState::reach),
    number("t", &SimState::t),
    number("Xe", &SimState::Xe),
    number("Ye", &SimState::Ye),
    number("Yk", &SimState::Yk),
    number("profile", &SimState::profile, StartRule::zeroOrOne),
    number("degAccum", &SimState::degAccum),
    number("dtDeg", &SimState::dtDeg),
    number("Xk", &SimState::Xk),
    number("Xkt", &SimState::Xkt),
    number("Ykt", &SimState::Ykt),
    number("XktMean", &SimState::XktMean),
    number("YktMean", &SimState::YktMean),
    number("sampleCount", &SimState::sampleCount),
    number("Xktt", &SimState::Xktt),
    number("Yktt", &SimState::Yktt),
    number("graphMode", &SimState::graphMode, StartRule::zeroOrOne),
    number("frameEnd", &SimState::frameEnd),
    number("frameTimeSum", &SimState::frameTimeSum),
    number("deg", &SimState::deg),
    StateField{"keyPressed", FieldKind::key, nullptr, nullptr, &SimState::keyPressed, StartRule::none},
    number("tBest", &SimState::tBest),
};

// Each pointer is to a whole array, so it is applied to a record before indexing, as in
// (s.*table)[i]. The sizes of both tables are fixed in the header: an entry too many does not
// compile, but one too few leaves a last entry with a null name.
const HistoryTable HISTORY_TABLES[HISTORY_TABLE_COUNT] = {
    {"histXkt", &SimState::histXkt}, {"histYkt", &SimState::histYkt}, {"histXktt", &SimState::histXktt},
    {"histYktt", &SimState::histYktt}, {"histXk", &SimState::histXk},  {"histYk", &SimState::histYk},
};

std::string settableFieldNames() {
    std::string names;
    for (const StateField& field : STATE_FIELDS) {
        if (field.startRule == StartRule::none) continue;
        // The separator goes in front of each name but the first, so none trails: the text begins
        // "AlphaP, BettaP, AlphaC".
        if (!names.empty()) names += ", ";
        names += field.name;
    }
    return names;
}
