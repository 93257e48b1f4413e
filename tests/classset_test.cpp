// The class set: the draw of the variants from a seed (the generator, the ranges, the teacher's
// values and refusals, the checks that keep a mechanism sensible) and the key's exact values
// against a closed form of the ellipse's highest point; the command line's values, joined or separate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tools/classset/answer_key.h"
#include "tools/classset/class_options.h"
#include "tools/classset/variants.h"

namespace {

std::vector<ValueRange> teachers(const std::vector<std::string>& settings) {
    std::vector<ValueRange> ranges;
    for (const std::string& s : settings) {
        const RangeParse parsed = parseRange(s);
        EXPECT_EQ(parsed.refusal, "") << s;
        ranges.push_back(parsed.range);
    }
    return ranges;
}

double get(const Variant& v, const char* name) {
    for (const auto& [field, value] : v.values)
        if (std::string(fieldName(field)) == name) return value;
    ADD_FAILURE() << "variant " << v.number << " has no " << name;
    return NAN;
}

// On the grid of tenths (or ones), as a teacher reading the handout would check it.
bool onGrid(double value, int perUnit) {
    const double scaled = value * perUnit;
    return std::fabs(scaled - std::round(scaled)) < 1e-9;
}

}  // namespace

// SplitMix64's published first outputs for the seed 0: the generator is the same everywhere.
TEST(ClassSetDraw, GeneratorGivesSplitMix64) {
    Generator g{0};
    EXPECT_EQ(nextNumber(g), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(nextNumber(g), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(nextNumber(g), 0x06C45D188009454FULL);
}

// The first variant of seed 7, written down once: a change of the draw's order or of its
// arithmetic would hand a class other variants for the same seed.
TEST(ClassSetDraw, SeedNamesTheSameVariants) {
    const VariantsResult a = drawVariants(30, 7, ClassProfile::ellipse, {});
    const VariantsResult b = drawVariants(30, 7, ClassProfile::ellipse, {});
    ASSERT_EQ(a.refusal, "");
    ASSERT_EQ(a.variants.size(), 30u);
    for (std::size_t i = 0; i < a.variants.size(); ++i) EXPECT_EQ(a.variants[i].values, b.variants[i].values) << i;
    const Variant& first = a.variants[0];
    const std::vector<std::pair<const char*, double>> expected = {{"AlphaP", 1.9}, {"BettaP", 1.3}, {"AlphaC", 1.5},
                                                                   {"BettaC", 1.5}, {"M", 3.4},      {"N", 2.1},
                                                                   {"dfi", 39}};
    for (const auto& [name, value] : expected) EXPECT_EQ(get(first, name), value) << name;
    EXPECT_NE(drawVariants(30, 8, ClassProfile::ellipse, {}).variants[0].values, first.values);
}

// Every default variant inside its profile's ranges, on the grid, sensible by the checks, and no
// two alike.
TEST(ClassSetDraw, DefaultRangesHeld) {
    for (const ClassProfile profile : {ClassProfile::ellipse, ClassProfile::trochoid, ClassProfile::mix}) {
        const VariantsResult r = drawVariants(200, 3, profile, {});
        ASSERT_EQ(r.refusal, "");
        std::set<std::vector<double>> seen;
        int trochoids = 0;
        for (const Variant& v : r.variants) {
            SCOPED_TRACE("variant " + std::to_string(v.number));
            trochoids += v.trochoid;
            std::vector<double> values{static_cast<double>(v.trochoid)};
            for (const auto& [field, value] : v.values) values.push_back(value);
            EXPECT_TRUE(seen.insert(values).second) << "a repeated variant";
            const double M = get(v, "M"), N = get(v, "N"), dfi = get(v, "dfi");
            const double dx = get(v, "AlphaP") - get(v, "AlphaC"), dy = get(v, "BettaP") - get(v, "BettaC");
            for (const char* name : {"AlphaC", "BettaC"}) {
                EXPECT_GE(get(v, name), 1.5) << name;
                EXPECT_LE(get(v, name), 2.5) << name;
            }
            for (const char* name : {"AlphaP", "BettaP", "AlphaC", "BettaC", "N"}) EXPECT_TRUE(onGrid(get(v, name), 10)) << name;
            EXPECT_TRUE(dfi >= 20 && dfi <= 40 && onGrid(dfi, 1)) << dfi;
            EXPECT_LE((dx / M) * (dx / M) + (dy / N) * (dy / N), 0.25) << "the pole within the inner half";
            if (v.trochoid) {
                EXPECT_TRUE(M == 3 || M == 5 || M == 6 || M == 7) << M;
                EXPECT_TRUE(N >= 1 && N <= 2.5) << N;
            } else {
                EXPECT_TRUE(M >= 1.5 && M <= 3.5 && N >= 1.5 && N <= 3.5 && onGrid(M, 10)) << M << " " << N;
                EXPECT_GE(std::fabs(M - N), 0.5 - 1e-12);
                EXPECT_LE(std::max(M, N), 2 * std::min(M, N));
            }
        }
        // The ranges are used to their ends.
        for (const char* name : {"AlphaP", "BettaP"}) {
            double lowest = 10, highest = -10;
            for (const Variant& v : r.variants) {
                lowest = std::min(lowest, get(v, name));
                highest = std::max(highest, get(v, name));
            }
            EXPECT_TRUE(lowest >= 1 && lowest <= 1.3 && highest >= 2.7 && highest <= 3) << name << " " << lowest << ".." << highest;
        }
        // A mix: about half of each.
        const auto [fewest, most] = profile == ClassProfile::ellipse    ? std::pair{0, 0}
                                    : profile == ClassProfile::trochoid ? std::pair{200, 200}
                                                                        : std::pair{61, 139};
        EXPECT_TRUE(trochoids >= fewest && trochoids <= most) << trochoids;
    }
}

// The teacher's values and ranges replace the defaults, and lift the checks they touch: a circle
// about an off-centre pole is the teacher's to ask for.
TEST(ClassSetDraw, TeachersValuesAndRanges) {
    const VariantsResult r =
        drawVariants(40, 1, ClassProfile::ellipse, teachers({"M=2", "N=2", "dfi=25..26", "AlphaP=0.05..0.35", "B=2"}));
    ASSERT_EQ(r.refusal, "");
    for (const Variant& v : r.variants) {
        EXPECT_EQ(get(v, "M"), 2);
        EXPECT_EQ(get(v, "N"), 2);
        EXPECT_EQ(get(v, "B"), 2);
        EXPECT_TRUE(get(v, "dfi") == 25 || get(v, "dfi") == 26);
        const double alpha = get(v, "AlphaP");
        EXPECT_TRUE(alpha == 0.1 || alpha == 0.2 || alpha == 0.3) << alpha;
    }
}

TEST(ClassSetDraw, Refusals) {
    struct Case {
        const char* setting;
        const char* refusal;
    };
    const Case parses[] = {
        {"M=3..2", "bad range for --set: M=3..2 (the low end comes first)"},
        {"dfi=1.5..3", "bad value for --set: dfi=1.5..3 (dfi must be a whole number 1 or more)"},
        {"dfi=20..0", "bad value for --set: dfi=20..0 (dfi must be a whole number 1 or more)"},
        {"Q=1..2", "unknown name for --set: Q=1..2 (one of AlphaP, BettaP, AlphaC, BettaC, M, N, A, B, dfi, profile, graphMode)"},
        {"M=zz", "bad value for --set: M=zz (M must be a finite number)"},
        {"M=1,5..2", "bad value for --set: M=1,5..2 (M must be a finite number; write the decimal point: 1.5)"},
        {"profile=1", "profile=1: the profile is chosen with --profile"},
        {"M=-2e6..1", "bad range for --set: M=-2e6..1 (a range lies within -1000000..1000000)"},
    };
    for (const Case& c : parses) EXPECT_EQ(parseRange(c.setting).refusal, c.refusal) << c.setting;

    struct Draw {
        long students;
        ClassProfile profile;
        std::vector<std::string> settings;
        const char* refusal;
    };
    const Draw draws[] = {
        {5, ClassProfile::ellipse, {"M=2.01..2.05"},
         "no value of M with one decimal lies in the range M=2.0099999999999998..2.0499999999999998"},
        {5, ClassProfile::trochoid, {"M=3.2..3.9"}, "no whole value of M lies in the range M=3.2000000000000002..3.8999999999999999"},
        {3, ClassProfile::ellipse, {"M=2", "N=3", "AlphaP=2", "BettaP=2", "AlphaC=2", "BettaC=2", "dfi=30..31"},
         "the ranges hold only 2 different variants, fewer than 3 students"},
    };
    for (const Draw& d : draws) {
        const VariantsResult r = drawVariants(d.students, 1, d.profile, teachers(d.settings));
        EXPECT_EQ(r.refusal, d.refusal) << d.settings.front();
        EXPECT_TRUE(r.variants.empty());
    }
    // A teacher's trochoid of M = 4 is taken: the check that keeps it out of the defaults is lifted.
    const VariantsResult own = drawVariants(5, 1, ClassProfile::trochoid, teachers({"M=4"}));
    EXPECT_EQ(own.refusal, "");
    EXPECT_EQ(own.variants.size(), 5u);
}

TEST(ClassSetDraw, AddressHoldsTheVariant) {
    const VariantsResult r = drawVariants(1, 7, ClassProfile::ellipse, {});
    EXPECT_EQ(variantAddress("https://school.example/cam/", r.variants[0], ScreenLanguage::english),
              "https://school.example/cam/?variant=1&profile=0&AlphaP=1.9&BettaP=1.3&AlphaC=1.5&BettaC=1.5&M=3.4&N=2.1"
              "&dfi=39&lang=en");
    EXPECT_EQ(variantAddress("file:///media/camsim.html?B=2", r.variants[0], ScreenLanguage::russian).substr(0, 47),
              "file:///media/camsim.html?B=2&variant=1&profile");
    // The values go into the query, before a fragment the page's address ends with (after it the
    // page would open on its defaults), and the class's language replaces one the address names.
    const std::string values = "variant=1&profile=0&AlphaP=1.9&BettaP=1.3&AlphaC=1.5&BettaC=1.5&M=3.4&N=2.1&dfi=39";
    const struct {
        const char* page;
        std::string address;
    } pages[] = {
        {"https://school.example/cam/#lab", "https://school.example/cam/?" + values + "&lang=en#lab"},
        {"https://school.example/cam/?B=2#", "https://school.example/cam/?B=2&" + values + "&lang=en#"},
        {"https://school.example/cam/?lang=ru&B=2", "https://school.example/cam/?B=2&" + values + "&lang=en"},
        {"https://school.example/cam/?lang=ru", "https://school.example/cam/?" + values + "&lang=en"},
    };
    for (const auto& [page, address] : pages)
        EXPECT_EQ(variantAddress(page, r.variants[0], ScreenLanguage::english), address) << "page " << page;
}

namespace {

// The turned ellipse's highest point in closed form: (cos t, sin t) along (M sin Fi, N cos Fi).
struct Point {
    long double x, y;
};

Point closedFormTop(const Variant& v, long double Fi) {
    const long double M = get(v, "M"), N = get(v, "N"), s = std::sin(Fi), c = std::cos(Fi);
    const long double dx = get(v, "AlphaC") - get(v, "AlphaP"), dy = get(v, "BettaC") - get(v, "BettaP");
    const long double Xc = get(v, "AlphaP") + dx * c - dy * s, Yc = get(v, "BettaP") + dx * s + dy * c;
    const long double R = std::sqrt(M * M * s * s + N * N * c * c);
    return {Xc + (M * M - N * N) * s * c / R, Yc + R};
}

// A question's answer (in the order of the key's: the highest Yk, the lowest, the largest Xkt,
// Ykt, Xktt, Yktt) over a dense scan, by central differences of the closed form, and its angle.
constexpr int SCAN = 72000;

long double closedFormAt(const Variant& v, int question, long double Fi) {
    const long double omega = get(v, "dfi") / static_cast<long double>(DEG_PER_RAD), h = 1e-4L;
    const Point a = closedFormTop(v, Fi - h), b = closedFormTop(v, Fi), c = closedFormTop(v, Fi + h);
    const long double values[6] = {b.y, -b.y, (c.x - a.x) / (2 * h) * omega, (c.y - a.y) / (2 * h) * omega,
                                   (c.x - 2 * b.x + a.x) / (h * h) * omega * omega,
                                   (c.y - 2 * b.y + a.y) / (h * h) * omega * omega};
    return values[question];
}

long double bestAngle(const Variant& v, int question) {
    long double best = -INFINITY, angle = 0;
    for (int i = 0; i < SCAN; ++i) {
        const long double Fi = 2 * 3.14159265358L * i / SCAN, value = closedFormAt(v, question, Fi);
        if (value > best) {
            best = value;
            angle = Fi;
        }
    }
    return angle;
}

long double closedFormExtreme(const Variant& v, int question) {
    const long double value = closedFormAt(v, question, bestAngle(v, question));
    return question == 1 ? -value : value;
}

int closedFormDegree(const Variant& v, int question) {
    return static_cast<int>(std::floor(bestAngle(v, question) * static_cast<long double>(DEG_PER_RAD)));
}

}  // namespace

TEST(ClassSetKey, ExactValuesAgreeWithTheClosedForm) {
    const VariantsResult r = drawVariants(3, 11, ClassProfile::ellipse, {});
    ASSERT_EQ(r.refusal, "");
    const std::vector<KeyRow> rows = answerKey(r.variants, 2);
    for (const KeyRow& row : rows) {
        SCOPED_TRACE("variant " + std::to_string(row.variant.number));
        for (int q = 0; q < QUESTION_COUNT; ++q) {
            const Extreme& key = row.exact[q];
            ASSERT_TRUE(key.found) << QUESTIONS[q].column;
            const long double expected = closedFormExtreme(row.variant, q);
            EXPECT_NEAR(static_cast<double>(key.value), static_cast<double>(expected), 2e-6 * std::fabs(static_cast<double>(expected)))
                << QUESTIONS[q].column;
            const int apart = (key.degree - closedFormDegree(row.variant, q) + 360) % 360;
            EXPECT_TRUE(apart <= 1 || apart == 359) << QUESTIONS[q].column << " at " << key.degree;
        }
        // The estimates of the three replays are there; the positions, sampled once a degree, to a few hundredths.
        for (int rate = 0; rate < KEY_RATE_COUNT; ++rate)
            for (int q = 0; q < QUESTION_COUNT; ++q) EXPECT_TRUE(row.estimated[rate][q].found) << rate << " " << q;
        for (int q = 0; q < 2; ++q)
            EXPECT_NEAR(static_cast<double>(row.estimated[0][q].value), static_cast<double>(row.exact[q].value), 0.02)
                << QUESTIONS[q].column;
    }
    // Any number of threads gives the same rows.
    const std::vector<KeyRow> alone = answerKey(r.variants, 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int rate = 0; rate < KEY_RATE_COUNT; ++rate)
            for (int a = 0; a < QUESTION_COUNT; ++a)
                EXPECT_EQ(alone[i].estimated[rate][a].value, rows[i].estimated[rate][a].value);
}

// What the help says was checked of the default ranges: over a turn the exact motion is defined
// almost everywhere, and the largest velocity is neither near zero (a flat cam) nor far beyond
// the typical one (a spiky one).
TEST(ClassSetDraw, DefaultVariantsAreSensible) {
    for (const ClassProfile profile : {ClassProfile::ellipse, ClassProfile::trochoid}) {
        for (const Variant& v : drawVariants(25, 5, profile, {}).variants) {
            SCOPED_TRACE(std::string(v.trochoid ? "trochoid " : "ellipse ") + std::to_string(v.number));
            const CamParameters p = camParameters(variantState(v));
            std::vector<double> speeds;
            for (int degree = 0; degree < 360; ++degree) {
                const ExactMotion m = exactMotion(p, degree / DEG_PER_RAD);
                if (m.defined) speeds.push_back(std::hypot(static_cast<double>(m.Xkt), static_cast<double>(m.Ykt)));
            }
            ASSERT_GE(speeds.size(), 356u) << "degrees with an exact motion";
            std::sort(speeds.begin(), speeds.end());
            const double typical = speeds[speeds.size() / 2], largest = speeds.back();
            EXPECT_GE(largest, 0.2) << "flat";
            EXPECT_LE(largest, 5 * typical) << "spiky";
        }
    }
}

// An address with a comma or a quote stays one field of the key's CSV.
TEST(ClassSetKey, AddressIsOneCsvField) {
    KeyRow row;
    row.variant = drawVariants(1, 7, ClassProfile::ellipse, {}).variants[0];
    const std::string csv = keyCsv({row}, {"https://a.example/?x=1,2&q=\"z\""});
    EXPECT_NE(csv.find(",39,\"https://a.example/?x=1,2&q=\"\"z\"\"\","), std::string::npos) << csv;
}

// Each option's value may follow it as the next argument or be joined to it by "=", alike.
TEST(ClassSetOptions, JoinedValuesAsSeparateOnes) {
    const std::vector<std::vector<std::string_view>> lines = {
        {"--students", "12", "--seed", "9", "--profile", "mix", "--set", "M=2..3", "--address",
         "https://school.example/cam/?B=2", "--lang", "en", "--handout", "h.pdf", "--key", "k.pdf", "--key-csv", "k.csv"},
        {"--students=12", "--seed=9", "--profile=mix", "--set=M=2..3", "--address=https://school.example/cam/?B=2",
         "--lang=en", "--handout=h.pdf", "--key=k.pdf", "--key-csv=k.csv"},
    };
    for (const auto& line : lines) {
        const ParsedClassOptions parsed = parseClassOptions(line);
        const std::string form = line[0] == "--students" ? "separate values" : "joined values";
        ASSERT_EQ(parsed.error, "") << form;
        const ClassOptions& o = parsed.options;
        EXPECT_EQ(o.students, 12) << form;
        EXPECT_EQ(o.seed, 9u) << form;
        EXPECT_EQ(o.profile, ClassProfile::mix) << form;
        ASSERT_EQ(o.ranges.size(), 1u) << form;
        EXPECT_EQ(o.ranges[0].low, 2) << form;
        EXPECT_EQ(o.ranges[0].high, 3) << form;
        EXPECT_EQ(o.address, "https://school.example/cam/?B=2") << form;
        EXPECT_EQ(o.language, ScreenLanguage::english) << form;
        EXPECT_EQ(o.handout + " " + o.key + " " + o.keyCsv, "h.pdf k.pdf k.csv") << form;
    }
}
