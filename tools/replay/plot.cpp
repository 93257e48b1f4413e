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
#include "report/exact_comparison.h"

namespace {

constexpr double WIDTH = 960, HEIGHT = 720;
constexpr double LEFT = 90, RIGHT = 20, PANEL_HEIGHT = 250;
constexpr double PANEL_TOPS[2] = {90, 420};
constexpr double TURN_DEGREES = 360;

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

// The value range of a panel: all it draws, with a twentieth of the span spare on each side.
struct Range {
    double low, high;
};

Range panelRange(const TurnRecord& record, const Panel& panel) {
    double low = INFINITY, high = -INFINITY;
    for (const RecordedFrame& f : record.frames)
        for (const int q : panel.quantities) {
            if (f.values.sample) {
                low = std::min(low, static_cast<double>(f.values.program[q]));
                high = std::max(high, static_cast<double>(f.values.program[q]));
            }
            if (f.values.exact) {
                low = std::min(low, static_cast<double>(f.values.exactValue[q]));
                high = std::max(high, static_cast<double>(f.values.exactValue[q]));
            }
        }
    if (!(low <= high)) return {-1, 1};
    if (high - low < 1e-9) return {low - 1, high + 1};
    const double spare = (high - low) / 20;
    return {low - spare, high + spare};
}

struct Frame {
    double left, top, width, height;
    Range range;
    double x(double degree) const { return left + width * degree / TURN_DEGREES; }
    double y(double value) const { return top + height * (range.high - value) / (range.high - range.low); }
};

// A step of 1, 2 or 5 times a power of ten that gives four to ten ticks over the span.
double tickStep(double span) {
    const double power = std::pow(10.0, std::floor(std::log10(span / 5)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (span / (factor * power) <= 10) return factor * power;
    return 10 * power;
}

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void showText(cairo_t* cr, double x, double y, const std::string& text, double alignment) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance * alignment, y);
    cairo_show_text(cr, text.c_str());
}

void drawAxes(cairo_t* cr, const Frame& frame, const Panel& panel) {
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    // The grid: every 45 degrees, and every tick of the values.
    const double step = tickStep(frame.range.high - frame.range.low);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    for (int degree = 45; degree < 360; degree += 45) {
        cairo_move_to(cr, frame.x(degree), frame.top);
        cairo_line_to(cr, frame.x(degree), frame.top + frame.height);
    }
    const double firstTick = std::ceil(frame.range.low / step), lastTick = std::floor(frame.range.high / step);
    for (double k = firstTick; k <= lastTick; ++k) {
        cairo_move_to(cr, frame.left, frame.y(k * step));
        cairo_line_to(cr, frame.left + frame.width, frame.y(k * step));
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
    // Adding 0 turns the tick at -0 into 0.
    for (double k = firstTick; k <= lastTick; ++k) showText(cr, frame.left - 6, frame.y(k * step) + 4, formatted("%g", k * step + 0.0), 1);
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

void setCurveStyle(cairo_t* cr, Rgb colour, bool exact) {
    setColour(cr, colour);
    cairo_set_line_width(cr, exact ? 2 : 1);
    const double dashes[] = {5, 3};
    cairo_set_dash(cr, dashes, exact ? 0 : 2, 0);
}

// The values of one quantity in the order of the frames, a new stroke where the angle wraps and
// where a value is missing.
void drawCurve(cairo_t* cr, const TurnRecord& record, const Frame& frame, int q, bool exact) {
    bool drawing = false;
    double lastDegree = 0;
    for (const RecordedFrame& f : record.frames) {
        const bool has = exact ? f.values.exact : f.values.sample;
        if (!has) {
            if (exact) drawing = false;
            continue;
        }
        const double degree = DEG_PER_RAD * f.Fi;
        const double value = static_cast<double>(exact ? f.values.exactValue[q] : f.values.program[q]);
        if (drawing && degree >= lastDegree) cairo_line_to(cr, frame.x(degree), frame.y(value));
        else cairo_move_to(cr, frame.x(degree), frame.y(value));
        drawing = true;
        lastDegree = degree;
    }
    cairo_stroke(cr);
}

void drawLegend(cairo_t* cr, const Frame& frame, const Panel& panel) {
    cairo_set_font_size(cr, 12);
    double x = frame.left + frame.width - 4 * 130;
    const double y = frame.top - 8;
    for (int axis = 0; axis < 2; ++axis)
        for (const bool exact : {false, true}) {
            setCurveStyle(cr, paletteColour(panel.colours[axis]), exact);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x + 24, y - 4);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            const std::string name = QUANTITY_NAMES[panel.quantities[axis]];
            showText(cr, x + 30, y, formatted(exact ? _("%s exact") : _("%s estimated"), name.c_str()), 0);
            x += 130;
        }
}

// The parameters to six digits, as a reader compares them with the data window's.
std::string titleLine(const SimState& s) {
    return formatted(_("%s: M=%g, N=%g, AlphaP=%g, BettaP=%g, AlphaC=%g, BettaC=%g, dfi=%g deg/s"),
                     s.profile != 0 ? _("trochoid") : _("ellipse"), s.M, s.N, s.AlphaP, s.BettaP, s.AlphaC, s.BettaC, s.dfi);
}

std::string turnLine(const TurnRecord& record) {
    if (!wholeTurn(record)) return _("the run ended before the cam had made a whole turn");
    return formatted(_("the last whole turn, frames %ld to %ld: estimated once a degree (dashed), exact (solid)"),
                     record.frames.front().frame, record.frames.back().frame);
}

void drawFigure(cairo_t* cr, const TurnRecord& record, const SimState& s) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 16);
    showText(cr, WIDTH / 2, 28, titleLine(s), 0.5);
    cairo_set_font_size(cr, 13);
    showText(cr, WIDTH / 2, 50, turnLine(record), 0.5);
    for (int p = 0; p < 2; ++p) {
        const Panel& panel = PANELS[p];
        const Frame frame{LEFT, PANEL_TOPS[p], WIDTH - LEFT - RIGHT, PANEL_HEIGHT, panelRange(record, panel)};
        drawAxes(cr, frame, panel);
        drawLegend(cr, frame, panel);
        if (!wholeTurn(record)) continue;
        cairo_save(cr);
        cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
        cairo_clip(cr);
        for (int axis = 0; axis < 2; ++axis)
            for (const bool exact : {false, true}) {
                setCurveStyle(cr, paletteColour(panel.colours[axis]), exact);
                drawCurve(cr, record, frame, panel.quantities[axis], exact);
            }
        cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 12);
    showText(cr, LEFT + (WIDTH - LEFT - RIGHT) / 2, HEIGHT - 12, _("Fi, degrees (as the data window counts them)"),
             0.5);
}

// What cairo writes goes into the file; a short write is remembered.
struct Sink {
    std::FILE* file;
    bool failed = false;
};

cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<Sink*>(closure);
    if (std::fwrite(data, 1, length, sink->file) != length) sink->failed = true;
    return sink->failed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool figureFormat(std::string_view file, FigureFormat& format) {
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || file.find('/', dot) != std::string_view::npos) return false;
    std::string extension(file.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "svg") format = FigureFormat::svg;
    else if (extension == "pdf") format = FigureFormat::pdf;
    else if (extension == "png") format = FigureFormat::png;
    else return false;
    return true;
}

bool writeTurnFigure(std::FILE* file, FigureFormat format, const TurnRecord& record, const SimState& s) {
    Sink sink{file};
    cairo_surface_t* surface = nullptr;
    switch (format) {
    case FigureFormat::svg: surface = cairo_svg_surface_create_for_stream(writeToSink, &sink, WIDTH, HEIGHT); break;
    case FigureFormat::pdf: surface = cairo_pdf_surface_create_for_stream(writeToSink, &sink, WIDTH, HEIGHT); break;
    case FigureFormat::png:
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
        break;
    }
    cairo_t* cr = cairo_create(surface);
    drawFigure(cr, record, s);
    cairo_destroy(cr);
    if (format == FigureFormat::png) cairo_surface_write_to_png_stream(surface, writeToSink, &sink);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !sink.failed;
    cairo_surface_destroy(surface);
    // The font caches of cairo and fontconfig are let go with the figure, so that a leak check
    // of the run sees only the program's own memory.
    cairo_debug_reset_static_data();
    FcFini();
    return written;
}
