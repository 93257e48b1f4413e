// The figure of the last whole turn: the velocities and the accelerations of the contact point,
// the program's estimates beside the exact values, x and y, by degree as the data window counts
// it, with the mechanism's parameters in the title. Drawn with cairo as SVG, PDF or PNG.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/sim_state.h"
#include "report/figure_range.h"
#include "report/turn_record.h"

enum class FigureFormat { svg, pdf, png };

// The format that the file name's extension names (in any case); false where it names none.
bool figureFormat(std::string_view file, FigureFormat& format);

// What the figure states as values: its title line, and the range of each panel (the velocities,
// then the accelerations) from its bottom edge to its top one.
struct FigureValues {
    std::string title;
    FigureRange ranges[2];
};
FigureValues figureValues(const TurnRecord& record, const SimState& s);

// Draws the figure; `s` is the state at the end, whose parameters the title names. False on a
// write error.
bool writeTurnFigure(std::FILE* file, FigureFormat format, const TurnRecord& record, const SimState& s);
