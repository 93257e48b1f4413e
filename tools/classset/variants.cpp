#include "tools/classset/variants.h"

#include <algorithm>
#include <cstring>

#include "app/start_values.h"
#include "core/state_fields.h"
#include "messages/messages.h"

namespace {

// Teachers' ranges lie within this, so that every grid index is a modest whole number.
constexpr double RANGE_LIMIT = 1e6;
// Draws of one student before the ranges are taken to leave no sensible or new variant.
constexpr int TRIES = 10000;

const StateField* settableField(double SimState::*field) {
    for (const StateField& f : STATE_FIELDS)
        if (f.number == field && f.startRule != StartRule::none) return &f;
    return nullptr;
}

// Tenths for lengths, ones for whole-number fields and for the trochoid's M, whose profile
// closes only for a whole M.
long long gridDivisor(double SimState::*field, bool trochoid) {
    const StateField* f = settableField(field);
    if (f != nullptr && f->startRule == StartRule::wholeFromOne) return 1;
    if (trochoid && field == &SimState::M) return 1;
    return 10;
}

double gridValue(long long k, long long divisor) { return static_cast<double>(k) / static_cast<double>(divisor); }

// The first grid index at or above `value` (|value| ≤ RANGE_LIMIT): a cast, then exact steps.
long long firstIndexFrom(double value, long long divisor) {
    long long k = static_cast<long long>(value * static_cast<double>(divisor));
    while (gridValue(k, divisor) < value) ++k;
    while (gridValue(k - 1, divisor) >= value) --k;
    return k;
}

long long lastIndexTo(double value, long long divisor) {
    long long k = static_cast<long long>(value * static_cast<double>(divisor));
    while (gridValue(k, divisor) > value) --k;
    while (gridValue(k + 1, divisor) <= value) ++k;
    return k;
}

struct Grid {
    long long first = 0, last = -1, divisor = 10;
    bool fixed = false;
    double value = 0;  // when fixed
};

Grid gridOf(const ValueRange& r, bool trochoid) {
    Grid g;
    if (r.low == r.high) {
        g.fixed = true;
        g.value = r.low;
        return g;
    }
    g.divisor = gridDivisor(r.field, trochoid);
    g.first = firstIndexFrom(r.low, g.divisor);
    g.last = lastIndexTo(r.high, g.divisor);
    return g;
}

double square(double x) { return x * x; }

bool given(const std::vector<ValueRange>& ranges, double SimState::*field) {
    for (const ValueRange& r : ranges)
        if (r.field == field) return r.teachers;
    return false;
}

// What a check looks at: the fields it needs, and whether it holds.
struct Check {
    bool trochoid;
    std::vector<double SimState::*> fields;
    bool (*holds)(const Variant& v);
};

double value(const Variant& v, double SimState::*field) { return variantValue(v, field); }

// The ellipse clearly no circle (the rocker would only follow the centre), and no longer than
// twice its width (its ends would turn the contact point fast and spiky).
bool ellipseShaped(const Variant& v) {
    const double M = value(v, &SimState::M), N = value(v, &SimState::N);
    const double larger = std::max(M, N), smaller = std::min(M, N);
    return larger - smaller >= 0.5 && larger <= 2 * smaller;
}

// The pole within the inner half of the cam, as on a shaft through it.
bool poleInside(const Variant& v) {
    const double dx = value(v, &SimState::AlphaP) - value(v, &SimState::AlphaC);
    const double dy = value(v, &SimState::BettaP) - value(v, &SimState::BettaC);
    return square(dx / value(v, &SimState::M)) + square(dy / value(v, &SimState::N)) <= 0.25;
}

// At M = 4 the trochoid's highest point is never unique: there is no motion to read.
bool trochoidShaped(const Variant& v) { return value(v, &SimState::M) != 4; }

const Check CHECKS[] = {
    {false, {&SimState::M, &SimState::N}, ellipseShaped},
    {true, {&SimState::M}, trochoidShaped},
    {false, {&SimState::M, &SimState::N, &SimState::AlphaP, &SimState::BettaP, &SimState::AlphaC, &SimState::BettaC},
     poleInside},
    {true, {&SimState::M, &SimState::N, &SimState::AlphaP, &SimState::BettaP, &SimState::AlphaC, &SimState::BettaC},
     poleInside},
};

std::string rangeText(const ValueRange& r) {
    return formatted("%s=%.17g..%.17g", fieldName(r.field), r.low, r.high);
}

bool sameValues(const Variant& a, const Variant& b) { return a.trochoid == b.trochoid && a.values == b.values; }

std::vector<ValueRange> defaultRanges(bool trochoid) {
    // Semi-axes from 1.5 to 3.5 (the trochoid's M whole, its N from 1 to 2.5), the centre about
    // the initial (2, 2), the pole about it, and 20 to 40 degrees a second: a turn in 9 to 18 s.
    if (trochoid)
        return {{&SimState::M, 3, 7},        {&SimState::N, 1, 2.5},      {&SimState::AlphaP, 1, 3},
                {&SimState::BettaP, 1, 3},   {&SimState::AlphaC, 1.5, 2.5}, {&SimState::BettaC, 1.5, 2.5},
                {&SimState::dfi, 20, 40}};
    return {{&SimState::M, 1.5, 3.5},      {&SimState::N, 1.5, 3.5},      {&SimState::AlphaP, 1, 3},
            {&SimState::BettaP, 1, 3},     {&SimState::AlphaC, 1.5, 2.5}, {&SimState::BettaC, 1.5, 2.5},
            {&SimState::dfi, 20, 40}};
}

std::vector<ValueRange> withTeachersRanges(std::vector<ValueRange> ranges, const std::vector<ValueRange>& teachers) {
    for (const ValueRange& t : teachers) {
        const auto same = std::find_if(ranges.begin(), ranges.end(), [&](const ValueRange& r) { return r.field == t.field; });
        if (same != ranges.end()) *same = t;
        else ranges.push_back(t);
    }
    return ranges;
}

bool sensible(bool trochoid, const std::vector<ValueRange>& ranges, const Variant& v) {
    for (const Check& check : CHECKS) {
        if (check.trochoid != trochoid) continue;
        const bool anyGiven = std::any_of(check.fields.begin(), check.fields.end(),
                                          [&](double SimState::*f) { return given(ranges, f); });
        if (!anyGiven && !check.holds(v)) return false;
    }
    return true;
}

}  // namespace

std::uint64_t nextNumber(Generator& g) {
    std::uint64_t z = (g.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t below(Generator& g, std::uint64_t count) {
    // Numbers from the last, incomplete run of `count` are drawn again, so that none is favoured.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % count;
    std::uint64_t n = nextNumber(g);
    while (n >= limit) n = nextNumber(g);
    return n % count;
}

const char* fieldName(double SimState::*field) {
    for (const StateField& f : STATE_FIELDS)
        if (f.number == field) return f.name;
    return "";
}

double variantValue(const Variant& v, double SimState::*field) {
    for (const auto& [f, x] : v.values)
        if (f == field) return x;
    SimState s;
    initState(s);
    return s.*field;
}

RangeParse parseRange(std::string_view setting) {
    RangeParse parsed;
    const std::size_t equals = setting.find('=');
    const std::size_t dots = setting.find("..", equals == std::string_view::npos ? 0 : equals);
    const std::string_view name = setting.substr(0, equals);
    const auto refused = [&](const StartValueParse& p) {
        parsed.refusal = setRefusal(setting, p);
        return parsed;
    };
    const StartValueParse low = parseStartValue(dots == std::string_view::npos ? setting : setting.substr(0, dots));
    if (low.fault != StartValueFault::none) return refused(low);
    if (name == "profile") {
        parsed.refusal = formatted(_("%s: the profile is chosen with --profile"), std::string(setting).c_str());
        return parsed;
    }
    StartValueParse high = low;
    if (dots != std::string_view::npos) {
        high = parseStartValue(std::string(name) + "=" + std::string(setting.substr(dots + 2)));
        if (high.fault != StartValueFault::none) return refused(high);
    }
    parsed.range = {low.start.field, low.start.value, high.start.value, true};
    if (parsed.range.low > parsed.range.high)
        parsed.refusal = formatted(_("bad range for --set: %s (the low end comes first)"), std::string(setting).c_str());
    else if (parsed.range.low != parsed.range.high &&
             (parsed.range.low < -RANGE_LIMIT || parsed.range.high > RANGE_LIMIT))
        parsed.refusal = formatted(_("bad range for --set: %s (a range lies within -1000000..1000000)"),
                                   std::string(setting).c_str());
    return parsed;
}




VariantsResult drawVariants(long students, std::uint64_t seed, ClassProfile profile,
                            const std::vector<ValueRange>& teachers) {
    VariantsResult result;
    Generator g{seed};
    for (long student = 1; student <= students; ++student) {
        bool placed = false;
        std::string empty;
        for (int attempt = 0; attempt < TRIES && !placed && empty.empty(); ++attempt) {
            Variant v;
            v.number = static_cast<int>(student);
            v.trochoid = profile == ClassProfile::trochoid || (profile == ClassProfile::mix && below(g, 2) == 1);
            const std::vector<ValueRange> ranges = withTeachersRanges(defaultRanges(v.trochoid), teachers);
            for (const StateField& f : STATE_FIELDS) {
                const auto r = std::find_if(ranges.begin(), ranges.end(), [&](const ValueRange& x) { return x.field == f.number; });
                if (f.kind != FieldKind::number || r == ranges.end()) continue;
                const Grid grid = gridOf(*r, v.trochoid);
                if (!grid.fixed && grid.last < grid.first) {
                    empty = formatted(grid.divisor == 1 ? _("no whole value of %s lies in the range %s")
                                                        : _("no value of %s with one decimal lies in the range %s"),
                                      f.name, rangeText(*r).c_str());
                    break;
                }
                const double x = grid.fixed ? grid.value
                                            : gridValue(grid.first + static_cast<long long>(below(
                                                                         g, static_cast<std::uint64_t>(grid.last - grid.first + 1))),
                                                        grid.divisor);
                v.values.emplace_back(f.number, x);
            }
            if (!empty.empty()) break;
            if (!sensible(v.trochoid, ranges, v)) continue;
            if (std::any_of(result.variants.begin(), result.variants.end(), [&](const Variant& w) { return sameValues(v, w); }))
                continue;
            result.variants.push_back(v);
            placed = true;
        }
        if (!empty.empty()) {
            result.refusal = empty;
            break;
        }
        // The checks can always be met within the default ranges; what is left is a class larger
        // than the variants the teacher's ranges hold.
        if (!placed) {
            result.refusal = formatted(_("the ranges hold only %zu different variants, fewer than %ld students"),
                                       result.variants.size(), students);
            break;
        }
    }
    if (!result.refusal.empty()) result.variants.clear();
    return result;
}
