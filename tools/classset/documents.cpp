/*
 * Draws the handout and the answer key as A4 PDFs with cairo, straight into an open file. writePdf
 * owns the cairo surface and reports whether all went well, while the caller's function draws the
 * pages. Positions are in points from the top left, and the helpers work on text baselines, moving
 * down the page as y grows. Font and colour are state of the cairo context, which lasts from one
 * call and one page to the next, so each block sets what it needs before it measures or shows
 * text.
 */
#include "tools/classset/documents.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <qrencode.h>

#include <memory>

#include "messages/messages.h"
#include "report/utf8.h"
#include "tools/classset/class_texts.h"
#include "tools/replay/cairo_sink.h"

namespace {

// A4 in points, and its margins.
constexpr double WIDTH = 595.2756, HEIGHT = 841.8898, MARGIN = 50;
constexpr double TEXT_WIDTH = WIDTH - 2 * MARGIN;
// The side includes the light margin around the code, not just the dark modules.
constexpr double QR_SIDE = 150;
constexpr int QR_QUIET = 4;  // light modules around the code, as readers need

// The documents carry a fixed date, so that the same seed gives the same files.
constexpr const char* DOCUMENT_DATE = "2000-01-01T00:00:00";

// Stays in force until the next call, for measuring as well as drawing: set it before showLines,
// which breaks lines by the current font.
void font(cairo_t* cr, double size, bool bold = false, bool mono = false) {
    cairo_select_font_face(cr, mono ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// The advance counts spaces at the ends of the text, which the extents' width leaves out;
// showLines needs them to add up a line.
double advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// `alignment` is the share of the text's width that lies left of x: 0 starts at x, 0.5 centres on
// it, 1 ends there.
void show(cairo_t* cr, double x, double y, const std::string& text, double alignment = 0) {
    cairo_move_to(cr, x - advance(cr, text) * alignment, y);
    cairo_show_text(cr, text.c_str());
}

// The text broken between words (or, for an address, between any characters) into lines no wider
// than `width`, `lead` apart; returns the baseline after the last.
double showLines(cairo_t* cr, double x, double y, double width, double lead, const std::string& text,
                 bool anywhere = false) {
    std::string line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = from + 1;
        if (anywhere) {
            while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
        } else {
            // The search starts one past `from`, so a word carries the space before it: "M = 2"
            // falls into "M", " =" and " 2".
            to = text.find(' ', from + 1);
            if (to == std::string::npos) to = text.size();
        }
        const std::string piece = text.substr(from, to - from);
        // A piece wider than the whole line is still placed when the line is empty, running over
        // the width instead of leaving an empty line before it.
        if (advance(cr, line + piece) > width && !line.empty()) {
            show(cr, x, y, line);
            y += lead;
            // The space that parted two words is dropped when the second begins a new line.
            line = anywhere || piece[0] != ' ' ? piece : piece.substr(1);
        } else {
            line += piece;
        }
        from = to;
    }
    if (!line.empty()) show(cr, x, y, line);
    return y + lead;
}

// The number as the key and the tables write it: four decimals.
std::string decimals(long double value) { return formatted("%.4f", static_cast<double>(value)); }

std::string parameterLine(const Variant& v) {
    std::string line;
    for (const auto& [field, value] : v.values) {
        if (!line.empty()) line += "   ";
        line += formatted("%s = %g", fieldName(field), value);
    }
    return line;
}

bool drawCode(cairo_t* cr, double x, double y, double side, const std::string& address) {
    // Version 0 lets the library choose the smallest code that holds the address, and the last
    // argument keeps upper and lower case apart. It returns null when it can't make a code, and
    // the page then fails.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(address.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!code) return false;
    // A code 37 modules wide counts as 37 + 2 * 4 = 45, so at a side of 150 a module is about 3.33
    // points.
    const int modules = code->width + 2 * QR_QUIET;
    const double module = side / modules;
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int row = 0; row < code->width; ++row)
        for (int column = 0; column < code->width; ++column)
            if (code->data[row * code->width + column] & 1)
                cairo_rectangle(cr, x + (column + QR_QUIET) * module, y + (row + QR_QUIET) * module, module, module);
    cairo_fill(cr);
    return true;
}

bool handoutPage(cairo_t* cr, const Variant& v, const std::string& address, const ClassTexts& t, int count) {
    // Needed on each page: the foot of the page before left the colour grey.
    cairo_set_source_rgb(cr, 0, 0, 0);
    double y = MARGIN + 24;
    font(cr, 24, true);
    show(cr, MARGIN, y, formatted(t.variant, v.number));
    font(cr, 14);
    y += 24;
    show(cr, MARGIN, y, std::string("camsim, ") + (v.trochoid ? t.trochoid : t.ellipse));
    if (!drawCode(cr, WIDTH - MARGIN - QR_SIDE, MARGIN - 10, QR_SIDE, address)) return false;
    y += 30;
    font(cr, 10);
    show(cr, MARGIN, y, t.student);
    y += 34;
    // The code reaches from y = 40 to 190 and the parameters start at 182, still beside it, so
    // they keep to 495.2756 - 150 - 10 = 335.2756 points.
    const double narrow = TEXT_WIDTH - QR_SIDE - 10;
    font(cr, 13, true);
    show(cr, MARGIN, y, t.mechanism);
    y += 20;
    font(cr, 12, false, true);
    y = showLines(cr, MARGIN, y, narrow, 16, parameterLine(v));
    font(cr, 9);
    for (const char* words : t.parameterWords) y = showLines(cr, MARGIN, y, TEXT_WIDTH, 12, words);
    y += 14;
    font(cr, 13, true);
    show(cr, MARGIN, y, t.openHeading);
    y += 18;
    font(cr, 9, false, true);
    y = showLines(cr, MARGIN, y, TEXT_WIDTH, 12, address, true);
    font(cr, 10);
    y = showLines(cr, MARGIN, y + 4, TEXT_WIDTH, 13, t.openText);
    y = showLines(cr, MARGIN, y + 2, TEXT_WIDTH, 13, t.oneFileText);
    y += 14;
    font(cr, 13, true);
    show(cr, MARGIN, y, t.tasksHeading);
    y += 18;
    font(cr, 10);
    int number = 1;
    for (const char* task : t.tasks) {
        // The number goes first, at the baseline of the task's first line, since showLines moves y
        // past the whole task.
        show(cr, MARGIN, y, formatted("%d.", number++));
        y = showLines(cr, MARGIN + 16, y, TEXT_WIDTH - 16, 13, task) + 3;
    }
    y += 12;
    font(cr, 13, true);
    show(cr, MARGIN, y, t.tableHeading);
    y += 10;
    // The table to fill in: a header row and a row a quantity.
    const double rowHeight = 24, columns[5] = {MARGIN, MARGIN + 130, MARGIN + 260, MARGIN + 380, WIDTH - MARGIN};
    cairo_set_line_width(cr, 0.6);
    // Eight lines bound seven rows, the header and six quantities; the 7 here and in the vertical
    // lines must change with the number of rows.
    for (int row = 0; row <= 7; ++row) {
        cairo_move_to(cr, MARGIN, y + row * rowHeight);
        cairo_line_to(cr, WIDTH - MARGIN, y + row * rowHeight);
    }
    for (const double x : columns) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 7 * rowHeight);
    }
    cairo_stroke(cr);
    font(cr, 9, true);
    for (int c = 0; c < 4; ++c) show(cr, columns[c] + 4, y + 16, t.columns[c]);
    font(cr, 10);
    for (int row = 0; row < 6; ++row) show(cr, columns[0] + 4, y + (row + 1) * rowHeight + 16, t.rowNames[row]);
    font(cr, 8);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    // The variant's number serves as the page's number.
    show(cr, WIDTH / 2, HEIGHT - 30, formatted(t.page, v.number, count), 0.5);
    cairo_show_page(cr);
    return true;
}

// The key's block of one variant: its parameters and a row a quantity; returns its height.
constexpr double KEY_ROW = 13, KEY_BLOCK = 26 + 7 * KEY_ROW + 12;

// `y` is the baseline of the title. The last row stands at y + 28 + 6 * 13 = y + 106, within the
// 129 points of KEY_BLOCK, by which writeKeyPdf moves on; a row added here must be added there.
void keyBlock(cairo_t* cr, double y, const KeyRow& row, const ClassTexts& t) {
    font(cr, 11, true);
    show(cr, MARGIN, y, formatted(t.variant, row.variant.number) + ", " + (row.variant.trochoid ? t.trochoid : t.ellipse));
    font(cr, 9, false, true);
    show(cr, MARGIN, y + 13, parameterLine(row.variant));
    const double columns[7] = {MARGIN, MARGIN + 105, MARGIN + 180, MARGIN + 230, MARGIN + 305, MARGIN + 370, MARGIN + 435};
    y += 28;
    font(cr, 8, true);
    for (int c = 0; c < 7; ++c) show(cr, columns[c], y, t.keyColumns[c]);
    font(cr, 9);
    // A value that was not found leaves its cell blank rather than showing the 0 it starts with.
    const auto cell = [&](int c, double line, const Extreme& e, bool degree) {
        if (e.found) show(cr, columns[c], line, degree ? std::to_string(e.degree) : decimals(e.value));
    };
    for (int a = 0; a < QUESTION_COUNT; ++a) {
        const double line = y + (a + 1) * KEY_ROW;
        const Extreme &exact = row.exact[a], &estimated = row.estimated[0][a];
        show(cr, columns[0], line, t.rowNames[a]);
        cell(1, line, exact, false);
        cell(2, line, exact, true);
        cell(3, line, estimated, false);
        // Taken before rounding, so it may differ in the last digit from the printed values:
        // 1.00016 less 1.00004 prints as 0.0001, beside 1.0002 and 1.0000.
        if (estimated.found && exact.found) show(cr, columns[4], line, decimals(estimated.value - exact.value));
        cell(5, line, row.estimated[1][a], false);
        cell(6, line, row.estimated[2][a], false);
    }
}

// `draw` gets the context and returns false to give up; it must end its own pages. The file stays
// open for the caller.
template <typename Draw>
bool writePdf(std::FILE* file, const char* title, Draw draw) {
    CairoSink sink{file};
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writeToCairoSink, &sink, WIDTH, HEIGHT);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, DOCUMENT_DATE);
    cairo_t* cr = cairo_create(surface);
    const bool drawn = draw(cr);
    cairo_destroy(cr);
    // Finishing writes out what cairo still holds, so the surface's status and the sink's flag are
    // read only after it, and the sink must live until then.
    cairo_surface_finish(surface);
    const bool written = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !sink.failed;
    cairo_surface_destroy(surface);
    // The font caches of cairo and fontconfig are let go with the document, as the figure of
    // camsim-replay lets them go.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, as cairo's caches may still hold fontconfig's objects. Both need
    // every other cairo object in the process to be gone by now.
    FcFini();
    return written;
}

}  // namespace

// variants[i] goes with addresses[i], so the two lists must be equally long. The first page that
// fails ends the document.
bool writeHandout(std::FILE* file, const std::vector<Variant>& variants, const std::vector<std::string>& addresses,
                  ScreenLanguage language) {
    const ClassTexts& t = classTexts(language);
    return writePdf(file, "camsim", [&](cairo_t* cr) {
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (!handoutPage(cr, variants[i], addresses[i], t, static_cast<int>(variants.size()))) return false;
        return true;
    });
}

bool writeKeyPdf(std::FILE* file, const std::vector<KeyRow>& rows, const std::string& seed, ScreenLanguage language) {
    const ClassTexts& t = classTexts(language);
    return writePdf(file, "camsim", [&](cairo_t* cr) {
        // Starting at the foot of the page makes the first row open a page, heading and all, by
        // the same test as later ones.
        double y = HEIGHT;
        int pages = 0;
        for (const KeyRow& row : rows) {
            // A block is not split over two pages. With a note of three lines the first block
            // starts at 126, five blocks end at 126 + 5 * 129 = 771, and a sixth would pass the
            // limit of about 792.
            if (y + KEY_BLOCK > HEIGHT - MARGIN) {
                // The page before is ended only if there was one, so the key has no blank first
                // page; the last is ended after the loop.
                if (pages++ > 0) cairo_show_page(cr);
                y = MARGIN + 16;
                cairo_set_source_rgb(cr, 0, 0, 0);
                font(cr, 15, true);
                show(cr, MARGIN, y, formatted(t.keyTitle, seed.c_str()));
                font(cr, 8);
                y = showLines(cr, MARGIN, y + 16, TEXT_WIDTH, 10, t.keyNote) + 14;
            }
            keyBlock(cr, y, row, t);
            y += KEY_BLOCK;
        }
        cairo_show_page(cr);
        return true;
    });
}
