// The variants of a class set: one mechanism a student, drawn from a seed on a grid of values,
// the same on every machine. The draw uses only whole-number arithmetic and the exactly rounded
// operations of doubles (no library function), so that a seed names its variants everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sim_state.h"

enum class ClassProfile { ellipse, trochoid, mix };

// The values one start value may take: a grid from `low` to `high` (the same value: fixed).
// Lengths are drawn in tenths, whole-number fields (dfi) in ones.
struct ValueRange {
    double SimState::*field = nullptr;
    double low = 0, high = 0;
    bool teachers = false;  // given on the command line, not one of the defaults
};

// The largest class: a set for a few hundred students, with room.
constexpr long MAX_STUDENTS = 999;

struct Variant {
    int number = 0;  // from 1
    bool trochoid = false;
    // The start values of the variant, in the order of STATE_FIELDS.
    std::vector<std::pair<double SimState::*, double>> values;
};

// The teacher's start values and ranges, each "NAME=VALUE" or "NAME=LOW..HIGH" by the names and
// rules of --set; each end of a range obeys the field's rule.
struct RangeParse {
    ValueRange range;
    std::string refusal;  // empty when taken
};
RangeParse parseRange(std::string_view setting);

struct VariantsResult {
    std::vector<Variant> variants;
    std::string refusal;  // empty when every student has a variant
};

// `students` distinct variants from `seed`: the teacher's ranges in the place of the profile's
// defaults, and the checks that keep the defaults' mechanisms sensible (the ellipse no circle nor
// longer than twice its width, the trochoid's M not 4, the pole within the inner half of the cam)
// applied only among the fields left to their defaults.
VariantsResult drawVariants(long students, std::uint64_t seed, ClassProfile profile,
                            const std::vector<ValueRange>& teachers);

// The variant's value of a field, or the initial state's where the variant does not set it.
double variantValue(const Variant& v, double SimState::*field);
// The state's name of a field ("M").
const char* fieldName(double SimState::*field);

// The generator: SplitMix64, whole numbers only.
struct Generator {
    std::uint64_t state;
};
std::uint64_t nextNumber(Generator& g);
// A whole number from 0 to count − 1, each as likely (count ≥ 1).
std::uint64_t below(Generator& g, std::uint64_t count);
