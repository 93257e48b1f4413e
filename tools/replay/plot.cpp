#include "tools/replay/plot.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "display/display.h"
#include "report/error_summary.h"
#include "report/exact_comparison.h"
#include "report/figure_range.h"
#include "tools/replay/cairo_sink.h"

namespace {

// The notes under the lower panel take up to six lines above the angle's label.
constexpr double WIDTH = 960, HEIGHT = 800;
constexpr double LEFT = 90, RIGHT = 20, PANEL_HEIGHT = 250;
// The panels span 90 to 340 and 420 to 670. The gap of 80 holds the degree labels of the upper
// panel and the heading of the lower one; the last 50 hold the lower labels and the caption.
constexpr double PANEL_TOPS[2] = {90, 420};
constexpr double TURN_DEGREES = 360;

// Each part runs from 0 to 1, as cairo expects; a colour byte of 170 becomes about 0.667.
struct Rgb {
    double r, g, b;
};

// A colour of the program's palette, as its graph window draws the curves.
Rgb paletteColour(int index) {
    const std::uint32_t rgb = paletteCodeToRgb(DEFAULT_PALETTE[index]);
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// One panel: two quantities, x and y, each estimated and exact.
struct Panel {
    int quantities[2];  // indices in QUANTITY_NAMES
    int colours[2];     // the graph window's palette entries for x and y
    const char* heading;
    const char* unit;
};

const Panel PANELS[2] = {
    {{2, 3}, {2, 4}, N_("Velocity of the contact point"), N_("length units per second")},
    {{4, 5}, {10, 13}, N_("Acceleration of the contact point"), N_("length units per second squared")},
};

// The value range of a panel: all the values it draws, estimated and exact, by the rule that the
// page's exact-motion panel draws by as well.
FigureRange panelRange(const TurnRecord& record, const Panel& panel) {
    std::vector<double> values;
    for (const RecordedFrame& f : record.frames)
        for (const int q : panel.quantities) {
            if (f.values.sample) values.push_back(static_cast<double>(f.values.program[q]));
            if (f.values.exact) values.push_back(static_cast<double>(f.values.exactValue[q]));
        }
    return figureRange(std::move(values));
}

struct Frame {
    double left, top, width, height;
    FigureRange range;
    // With left at 90 and a width of 850, 180 degrees falls at 515.
    double x(double degree) const { return left + width * degree / TURN_DEGREES; }
    // Cairo's y grows downwards, so the highest value lands on top and the lowest on top + height.
    // Needs high above low, which panelRange ensures.
    double y(double value) const { return top + height * (range.high - value) / (range.high - range.low); }
};

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// y is the text's baseline. Alignment 0 starts the text at x, 0.5 centres it there and 1 ends it
// there: a text 40 wide centred on 100 starts at 80.
void showText(cairo_t* cr, double x, double y, const std::string& text, double alignment) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * alignment, y);
    cairo_show_text(cr, text.c_str());
}

// The text in lines no wider than `width`, broken between words, 14 units apart.
void showLines(cairo_t* cr, double x, double y, double width, const std::string& text) {
    std::string line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from + 1);
        if (to == std::string::npos) to = text.size();
        const std::string longer = line + text.substr(from, to - from);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, longer.c_str(), &extents);
        if (extents.x_advance > width && !line.empty()) {
            showText(cr, x, y, line, 0);
            y += 14;
            line = text.substr(from + 1, to - from - 1);
        } else {
            line = longer;
        }
        from = to;
    }
    if (!line.empty()) showText(cr, x, y, line, 0);
}

void drawAxes(cairo_t* cr, const Frame& frame, const Panel& panel) {
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    // The grid: every 45 degrees, and every tick of the values.
    const FigureTicks ticks = figureTicks(frame.range);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    for (int degree = 45; degree < 360; degree += 45) {
        cairo_move_to(cr, frame.x(degree), frame.top);
        cairo_line_to(cr, frame.x(degree), frame.top + frame.height);
    }
    for (int k = 0; k < ticks.count; ++k) {
        cairo_move_to(cr, frame.left, frame.y(ticks.value[k]));
        cairo_line_to(cr, frame.left + frame.width, frame.y(ticks.value[k]));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    if (frame.range.low < 0 && frame.range.high > 0) {
        cairo_move_to(cr, frame.left, frame.y(0));
        cairo_line_to(cr, frame.left + frame.width, frame.y(0));
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int degree = 0; degree <= 360; degree += 45) showText(cr, frame.x(degree), frame.top + frame.height + 16, std::to_string(degree), 0.5);
    for (int k = 0; k < ticks.count; ++k)
        showText(cr, frame.left - 6, frame.y(ticks.value[k]) + 4, formatted("%g", ticks.value[k]), 1);
    // The frame, drawn as one closed rectangle.
    cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 14);
    showText(cr, frame.left, frame.top - 8, _(panel.heading), 0);
    cairo_save(cr);
    cairo_set_font_size(cr, 12);
    cairo_translate(cr, 24, frame.top + frame.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    showText(cr, 0, 0, _(panel.unit), 0.5);
    cairo_restore(cr);
}

// The estimates are dots, one a sample; the exact values a solid line.
constexpr double DOT_RADIUS = 1.6, MARK_RADIUS = 3.5;

void setCurveStyle(cairo_t* cr, Rgb colour, bool exact) {
    setColour(cr, colour);
    cairo_set_line_width(cr, exact ? 2 : 1);
}

void dot(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
}

// The degrees whose values a panel holds at its edge, and whether an exact value is missing.
struct PanelNotes {
    std::vector<int> beyond;   // whole degrees, as the data window counts them
    std::vector<int> missing;  // whole degrees of the samples without an exact value
    std::vector<int> jumps;    // whole degrees of the frames where the contact has jumped
    bool anyExact = false;
};

// The values of one quantity in the order of the frames: the estimates as dots, the exact values
// as a line with a new stroke where the angle wraps, where a value is missing and where the contact
// jumps from one point of the profile to another. A value beyond
// the range is drawn at its edge and ringed there.
void drawCurve(cairo_t* cr, const TurnRecord& record, const Frame& frame, int q, bool exact, PanelNotes& notes) {
    bool drawing = false;
    double lastDegree = 0;
    std::vector<std::pair<double, double>> marks;
    for (const RecordedFrame& f : record.frames) {
        const bool has = exact ? f.values.exact : f.values.sample;
        if (exact && f.values.sample && !f.values.exact) notes.missing.push_back(wholeDegrees(f.Fi));
        if (!has) {
            if (exact) drawing = false;
            continue;
        }
        if (exact) notes.anyExact = true;
        if (exact && f.values.jumped) {
            drawing = false;
            notes.jumps.push_back(wholeDegrees(f.Fi));
        }
        const double degree = DEG_PER_RAD * f.Fi;
        double value = static_cast<double>(exact ? f.values.exactValue[q] : f.values.program[q]);
        // A value that is not a number has no place on the axis.
        if (std::isnan(value)) {
            drawing = false;
            continue;
        }
        if (value > frame.range.high || value < frame.range.low) {
            value = value > frame.range.high ? frame.range.high : frame.range.low;
            marks.push_back({frame.x(degree), frame.y(value)});
            notes.beyond.push_back(wholeDegrees(f.Fi));
        }
        if (!exact) dot(cr, frame.x(degree), frame.y(value), DOT_RADIUS);
        else if (drawing && degree >= lastDegree) cairo_line_to(cr, frame.x(degree), frame.y(value));
        else cairo_move_to(cr, frame.x(degree), frame.y(value));
        drawing = true;
        lastDegree = degree;
    }
    if (exact) cairo_stroke(cr);
    else cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    for (const auto& [x, y] : marks) dot(cr, x, y, MARK_RADIUS);
    cairo_stroke(cr);
}

void drawLegend(cairo_t* cr, const Frame& frame, const Panel& panel) {
    cairo_set_font_size(cr, 12);
    double x = frame.left + frame.width - 4 * 130;
    const double y = frame.top - 8;
    for (int axis = 0; axis < 2; ++axis)
        for (const bool exact : {false, true}) {
            setCurveStyle(cr, paletteColour(panel.colours[axis]), exact);
            if (exact) {
                cairo_move_to(cr, x, y - 4);
                cairo_line_to(cr, x + 24, y - 4);
                cairo_stroke(cr);
            } else {
                for (int i = 0; i < 4; ++i) dot(cr, x + 3 + 6 * i, y - 4, DOT_RADIUS);
                cairo_fill(cr);
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            const std::string name = QUANTITY_NAMES[panel.quantities[axis]];
            showText(cr, x + 30, y, formatted(exact ? _("%s exact") : _("%s estimated"), name.c_str()), 0);
            x += 130;
        }
}

// Degrees as a short list of runs: "12, 78-80".
std::string degreeRuns(std::vector<int> degrees) {
    std::sort(degrees.begin(), degrees.end());
    degrees.erase(std::unique(degrees.begin(), degrees.end()), degrees.end());
    std::string text;
    for (std::size_t i = 0; i < degrees.size();) {
        std::size_t j = i;
        while (j + 1 < degrees.size() && degrees[j + 1] == degrees[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(degrees[i]);
        if (j > i) text += "-" + std::to_string(degrees[j]);
        i = j + 1;
    }
    return text;
}

// The figure's notes under a panel, in one place for their translation.
const char* const NOTE_CORNERS = N_("values beyond the axis at %s degrees, drawn at its edge and ringed: the profile's corners, where the motion jumps");
const char* const NOTE_PEAKS = N_("values beyond the axis at %s degrees, drawn at its edge and ringed: short peaks of the motion");
const char* const NOTE_MISSING = N_("no exact value at %s degrees: the highest point is not unique there, or the profile is not smooth");
const char* const NOTE_NO_EXACT = N_("no exact motion for this cam: its highest point is not unique, or the profile is not smooth");
const char* const NOTE_JUMPS = N_("the contact jumps from one point of the profile to another at %s degrees");

std::string panelNote(const PanelNotes& notes, bool trochoid) {
    std::string text;
    if (!notes.anyExact && !notes.missing.empty()) text = _(NOTE_NO_EXACT);
    else if (!notes.missing.empty()) text = formatted(_(NOTE_MISSING), degreeRuns(notes.missing).c_str());
    if (!notes.jumps.empty()) {
        if (!text.empty()) text += "; ";
        text += formatted(_(NOTE_JUMPS), degreeRuns(notes.jumps).c_str());
    }
    if (!notes.beyond.empty()) {
        if (!text.empty()) text += "; ";
        text += formatted(_(trochoid ? NOTE_CORNERS : NOTE_PEAKS), degreeRuns(notes.beyond).c_str());
    }
    return text;
}

// The parameters to six digits, as a reader compares them with the data window's.
std::string titleLine(const SimState& s) {
    return formatted(_("%s: M=%g, N=%g, AlphaP=%g, BettaP=%g, AlphaC=%g, BettaC=%g, dfi=%g deg/s"),
                     s.profile != 0 ? _("trochoid") : _("ellipse"), s.M, s.N, s.AlphaP, s.BettaP, s.AlphaC, s.BettaC, s.dfi);
}

// The frames named are those of the error summary: the turn's first and last sample.
std::string turnLine(const TurnRecord& record) {
    const TurnErrors errors = lastTurnErrors(record);
    if (!errors.whole && errors.lastStartUpFrame > 0)
        return formatted(_("the run ended before the cam had made a whole turn after the start-up (frames 1 to %ld, "
                           "whose estimates go back to the frame rate assumed before it is measured)"),
                         errors.lastStartUpFrame);
    if (!errors.whole) return _("the run ended before the cam had made a whole turn");
    return formatted(_("the last whole turn, frames %ld to %ld: estimated once a degree (dots), exact (lines)"),
                     errors.firstFrame, errors.lastFrame);
}

void drawFigure(cairo_t* cr, const TurnRecord& record, const SimState& s) {
    const FigureValues values = figureValues(record, s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 16);
    showText(cr, WIDTH / 2, 28, values.title, 0.5);
    cairo_set_font_size(cr, 13);
    showText(cr, WIDTH / 2, 50, turnLine(record), 0.5);
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = PANELS[p];
        const Frame frame{LEFT, PANEL_TOPS[p], WIDTH - LEFT - RIGHT, PANEL_HEIGHT, values.ranges[p]};
        drawAxes(cr, frame, panel);
        drawLegend(cr, frame, panel);
        if (!wholeTurn(record)) continue;
        cairo_save(cr);
        cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
        cairo_clip(cr);
        PanelNotes notes;
        for (int axis = 0; axis < 2; ++axis)
            for (const bool exact : {false, true}) {
                setCurveStyle(cr, paletteColour(panel.colours[axis]), exact);
                drawCurve(cr, record, frame, panel.quantities[axis], exact, notes);
            }
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, 11);
        showLines(cr, frame.left, frame.top + frame.height + 32, frame.width, panelNote(notes, s.profile != 0));
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 12);
    showText(cr, LEFT + (WIDTH - LEFT - RIGHT) / 2, HEIGHT - 12, _("Fi, degrees (as the data window counts them)"),
             0.5);
}

}  // namespace

FigureValues figureValues(const TurnRecord& record, const SimState& s) {
    FigureValues values{titleLine(s), {}};
    for (int p = 0; p < 2; ++p) values.ranges[p] = panelRange(record, PANELS[p]);
    return values;
}

bool figureFormat(std::string_view file, FigureFormat& format) {
    const std::size_t dot = file.rfind('.');
    // The dot must belong to the last part of the path: "out.d/plot" has no extension, while
    // "out.d/plot.SVG" is an SVG.
    if (dot == std::string_view::npos || file.find('/', dot) != std::string_view::npos) return false;
    std::string extension(file.substr(dot + 1));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "svg") format = FigureFormat::svg;
    else if (extension == "pdf") format = FigureFormat::pdf;
    else if (extension == "png") format = FigureFormat::png;
    else return false;
    return true;
}

bool writeTurnFigure(std::FILE* file, FigureFormat format, const TurnRecord& record, const SimState& s) {
    CairoSink sink{file};
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case FigureFormat::svg: surface = cairo_svg_surface_create_for_stream(writeToCairoSink, &sink, WIDTH, HEIGHT); break;
    case FigureFormat::pdf: surface = cairo_pdf_surface_create_for_stream(writeToCairoSink, &sink, WIDTH, HEIGHT); break;
    case FigureFormat::png:
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
        break;
    }
    cairo_t* cr = cairo_create(surface);
    drawFigure(cr, record, s);
    cairo_destroy(cr);
    if (format == FigureFormat::png) cairo_surface_write_to_png_stream(surface, writeToCairoSink, &sink);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !sink.failed;
    cairo_surface_destroy(surface);
    // The font caches of cairo and fontconfig are let go with the figure, so that a leak check
    // of the run sees only the program's own memory.
    cairo_debug_reset_static_data();
    FcFini();
    return written;
}
