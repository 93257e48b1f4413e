// camsim-replay's exact table, error summary and GIF, through the built tool.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/sim_state.h"
#include "display/display.h"

namespace {

namespace fs = std::filesystem;

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    std::size_t column(const std::string& name) const {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    const std::string& text(std::size_t row, const std::string& name) const { return rows[row].at(column(name)); }
    double number(std::size_t row, const std::string& name) const { return std::stod(text(row, name)); }
};

std::vector<std::string> splitCommas(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

const char* const QUANTITIES[] = {"Xk", "Yk", "Xkt", "Ykt", "Xktt", "Yktt"};

struct Errors {
    double max, mean;
};

// An RGB picture: 0xRRGGBB per pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class ExactReplay : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::path(CAMSIM_E2E_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // The tool's exit status; its standard output is kept in stdout.txt. The tool speaks English
    // here whatever the locale of the shell that runs the tests, since the tests read its words.
    int replay(const std::string& arguments) {
        const std::string command = "cd '" + dir.string() + "' && LC_ALL=C '" CAMSIM_REPLAY "' " + arguments +
                                    " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Table readTable(const std::string& name) {
        Table table;
        std::ifstream in(dir / name);
        std::string line;
        if (std::getline(in, line)) table.header = splitCommas(line);
        while (std::getline(in, line)) table.rows.push_back(splitCommas(line));
        return table;
    }

    // The summary lines by quantity.
    std::map<std::string, Errors> readSummary() {
        std::map<std::string, Errors> errors;
        std::stringstream in(read("stdout.txt"));
        std::string name;
        double max = 0, mean = 0;
        std::string line;
        while (std::getline(in, line)) {
            std::stringstream fields(line);
            if (fields >> name >> max >> mean) errors[name] = {max, mean};
        }
        return errors;
    }

    Picture readPng(const std::string& name) {
        Picture picture;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, (dir / name).c_str())) {
            ADD_FAILURE() << "cannot read " << name;
            return picture;
        }
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            picture.pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        return picture;
    }

    // Every image of the GIF in RGB, and the delays in hundredths.
    std::vector<Picture> readGif(const std::string& name, std::vector<int>& delays) {
        std::vector<Picture> pictures;
        int error = 0;
        GifFileType* gif = DGifOpenFileName((dir / name).c_str(), &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
            ADD_FAILURE() << "giflib cannot read " << name;
            if (gif) DGifCloseFile(gif, &error);
            return pictures;
        }
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            Picture picture;
            picture.width = image.ImageDesc.Width;
            picture.height = image.ImageDesc.Height;
            for (int p = 0; p < picture.width * picture.height; ++p) {
                const GifColorType c = gif->SColorMap->Colors[image.RasterBits[p]];
                picture.pixels.push_back(static_cast<std::uint32_t>(c.Red) << 16 | c.Green << 8 | c.Blue);
            }
            pictures.push_back(std::move(picture));
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            delays.push_back(control.DelayTime);
        }
        DGifCloseFile(gif, &error);
        return pictures;
    }
};

TEST_F(ExactReplay, CircleAboutItsCentreHasNoExactMotion) {
    ASSERT_EQ(replay("--keys 'x 1' --frames 60 --exact circle.csv"), 0) << read("stderr.txt");
    const Table table = readTable("circle.csv");
    ASSERT_EQ(table.rows.size(), 60u);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        EXPECT_NEAR(table.number(row, "Xk_exact"), 2, 1e-12) << row;
        EXPECT_NEAR(table.number(row, "Yk_exact"), 4, 1e-12) << row;
        for (const char* q : {"Xkt", "Ykt", "Xktt", "Yktt"})
            EXPECT_NEAR(table.number(row, std::string(q) + "_exact"), 0, 1e-12) << row << " " << q;
    }
    // The first sample sees K come from the origin: 2 and 4 a degree, at 30 degrees a second.
    EXPECT_EQ(table.text(0, "Xkt"), "60");
    EXPECT_EQ(table.text(0, "Xkt_error"), "60");
    EXPECT_EQ(table.text(0, "sample"), "1");
}

// A disc of radius 2 turning about the pole P = (2, 2), its centre C at (3, 1.5) when Fi is 0: C
// turns about P counter-clockwise, and K rides on top of the turned centre, 2 above it. The
// columns are checked against this closed form: the exact ones, the program's own contact point
// and velocities, and the errors as the program's value less the closed form.
TEST_F(ExactReplay, EccentricCircleMatchesItsClosedForm) {
    ASSERT_EQ(replay("--keys 'x 1' --set AlphaC=3 --set BettaC=1.5 --set dfi=40 --frames 300 --exact disc.csv"), 0)
        << read("stderr.txt");
    const Table table = readTable("disc.csv");
    ASSERT_EQ(table.rows.size(), 300u);
    const double AlphaP = 2, BettaP = 2, AlphaC = 3, BettaC = 1.5, radius = 2;
    const double dx = AlphaC - AlphaP, dy = BettaC - BettaP;
    const double w = 40 / 57.29999923706055;  // radians a second at dfi = 40, a degree taken as 1/57.3
    const double speedOfK = w * std::hypot(dx, dy);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const long frame = std::stol(table.text(row, "frame"));
        const bool sample = table.text(row, "sample") == "1";
        const double F = table.number(row, "Fi"), c = std::cos(F), s = std::sin(F);
        const double Xc = AlphaP + dx * c - dy * s, Yc = BettaP + dx * s + dy * c;
        const double expected[] = {Xc,                      Yc + radius,
                                   w * (-dx * s - dy * c),  w * (dx * c - dy * s),
                                   w * w * (-dx * c + dy * s), w * w * (-dx * s - dy * c)};
        for (int q = 0; q < 6; ++q) {
            const std::string name = QUANTITIES[q];
            EXPECT_NEAR(table.number(row, name + "_exact"), expected[q], 1e-9) << "frame " << frame << " " << name;
            EXPECT_NEAR(table.number(row, name + "_error"), table.number(row, name) - expected[q], 1e-9)
                << "frame " << frame << " " << name;
        }
        // The program's K: the search's own point between samples, on sample frames rounded to
        // tenths (x) and hundredths (height).
        EXPECT_NEAR(table.number(row, "Xk"), Xc, sample ? 0.05 + 1e-5 : 1e-5) << "frame " << frame << ": K's x";
        EXPECT_NEAR(table.number(row, "Yk"), Yc + radius, sample ? 0.005 + 1e-8 : 1e-8)
            << "frame " << frame << ": K's height";
        // Once the frame rate is measured (frame 20) and the samples are taken at it, a sample
        // spans 1 to 1.5 degrees that the program takes for one: the estimates stay within half
        // of K's speed of the true velocity.
        if (frame > 40) {
            EXPECT_NEAR(table.number(row, "Xkt"), expected[2], speedOfK / 2) << "frame " << frame << ": Xkt";
            EXPECT_NEAR(table.number(row, "Ykt"), expected[3], speedOfK / 2) << "frame " << frame << ": Ykt";
        }
    }
}

// A path of the figure: its style and its points, in the figure's coordinates.
struct FigurePath {
    std::string style;
    std::vector<std::vector<std::pair<double, double>>> strokes;  // one a "M" and its "L"s
};

// The paths of cairo's SVG, whichever way its version writes the style (one attribute or many).
std::vector<FigurePath> svgPaths(const std::string& svg) {
    std::vector<FigurePath> paths;
    for (std::size_t at = svg.find("<path"); at != std::string::npos; at = svg.find("<path", at + 1)) {
        std::string element = svg.substr(at, svg.find('>', at) - at);
        const std::size_t d = element.find(" d=\"");
        if (d == std::string::npos) continue;
        FigurePath path;
        for (char c : element.substr(0, d) + element.substr(element.find('"', d + 4)))
            if (c != ' ') path.style += c == '=' ? ':' : c == '"' ? ';' : c;
        std::stringstream in(element.substr(d + 4, element.find('"', d + 4) - d - 4));
        std::string command;
        double x = 0, y = 0;
        while (in >> command) {
            if (command == "M" && in >> x >> y) path.strokes.push_back({{x, y}});
            else if (command == "L" && in >> x >> y && !path.strokes.empty()) path.strokes.back().push_back({x, y});
        }
        paths.push_back(path);
    }
    return paths;
}

bool hasStroke(const FigurePath& path, const std::string& colour, const std::string& width) {
    return path.style.find("stroke:" + colour + ";") != std::string::npos &&
           path.style.find("stroke-width:" + width + ";") != std::string::npos;
}

// The longest path of the colour and width: a curve, not its sample in the legend.
const FigurePath* curve(const std::vector<FigurePath>& paths, const std::string& colour, const std::string& width) {
    const FigurePath* longest = nullptr;
    std::size_t points = 0;
    for (const FigurePath& path : paths) {
        std::size_t n = 0;
        for (const auto& stroke : path.strokes) n += stroke.size();
        if (hasStroke(path, colour, width) && n > points) longest = &path, points = n;
    }
    return longest;
}

// The curve's height at x, between the two points around it; NaN where it does not pass.
double heightAt(const FigurePath& path, double x) {
    for (const auto& stroke : path.strokes)
        for (std::size_t i = 1; i < stroke.size(); ++i)
            if (stroke[i - 1].first <= x && x <= stroke[i].first) {
                const double part = (x - stroke[i - 1].first) / (stroke[i].first - stroke[i - 1].first);
                return stroke[i - 1].second + part * (stroke[i].second - stroke[i - 1].second);
            }
    return NAN;
}

// README's disc: radius 2 about the pole (2, 2), its centre (3, 2), at 30 degrees a second. The
// figure's exact velocities pass through the closed form's values, read back from the SVG by
// the panel's frame and two points of the closed form, and the panel spans the estimates' peaks;
// the peaks are the closed form's and the --exact table's; the degrees are those the data window
// prints.
TEST_F(ExactReplay, TheDiscsFigurePeaksAndDegreesAreTheClosedForms) {
    ASSERT_EQ(replay("--keys 'x 1' --set AlphaC=3 --frames 1500 --plot disc.svg --peaks peaks.csv --exact disc.csv "
                     "--text page.txt --summary"),
              0)
        << read("stderr.txt");
    const double w = 30 / 57.29999923706055, dx = 1;  // the centre one unit right of the pole
    const auto closedVelocity = [&](int q, double degree) {
        const double F = degree / 57.29999923706055;
        return q == 2 ? -w * dx * std::sin(F) : w * dx * std::cos(F);
    };
    const Table peaks = readTable("peaks.csv");
    ASSERT_EQ(peaks.rows.size(), 6u);
    double low = INFINITY, high = -INFINITY;
    for (std::size_t row = 0; row < 6; ++row) {
        EXPECT_EQ(peaks.text(row, "quantity"), QUANTITIES[row]);
        // The exact extremes: K's height 3 … 5 and each velocity ±w·1, at the closed form's degrees.
        const double exactMax[] = {3, 5, w, w, w * w, w * w}, maxDegree[] = {0, 90, 270, 0, 180, 270};
        EXPECT_NEAR(peaks.number(row, "exact_max"), exactMax[row], 1e-4) << QUANTITIES[row];
        const double degree = peaks.number(row, "exact_max_degree");
        EXPECT_LE(std::fabs(std::remainder(degree - maxDegree[row], 360)), 1.5) << QUANTITIES[row] << " at " << degree;
        if (row == 2 || row == 3)
            for (const char* column : {"estimated_max", "estimated_min", "exact_max", "exact_min"}) {
                low = std::min(low, peaks.number(row, column));
                high = std::max(high, peaks.number(row, column));
            }
    }
    // The estimates' peaks: the largest value of the samples of the last turn in the exact table.
    const Table table = readTable("disc.csv");
    // The summary names the first and the last sample of the turn.
    long first = 0, last = 0;
    ASSERT_EQ(std::sscanf(read("stdout.txt").c_str(), "error summary: last whole turn, frames %ld to %ld", &first, &last), 2)
        << read("stdout.txt");
    double estimatedMax = -INFINITY;
    int estimatedMaxDegree = -1;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        // A degree is 57.3 in single precision, multiplied in extended precision.
        const double Fi = table.number(row, "Fi");
        EXPECT_EQ(table.number(row, "Fi_degrees"), std::floor(static_cast<long double>(57.3f) * Fi)) << "row " << row;
        const long frame = std::stol(table.text(row, "frame"));
        if (frame >= first && frame <= last && table.text(row, "sample") == "1" && table.number(row, "Ykt") > estimatedMax) {
            estimatedMax = table.number(row, "Ykt");
            estimatedMaxDegree = static_cast<int>(table.number(row, "Fi_degrees"));
        }
    }
    EXPECT_EQ(peaks.number(3, "estimated_max"), estimatedMax);
    EXPECT_EQ(peaks.number(3, "estimated_max_degree"), estimatedMaxDegree);
    // The data window's Fi on the last page is the last row's degree.
    const std::string page = read("page.txt");
    const std::size_t fi = page.find(" Fi=");
    ASSERT_NE(fi, std::string::npos) << page;
    EXPECT_EQ(std::stoi(page.substr(fi + 4)), std::stoi(table.text(table.rows.size() - 1, "Fi_degrees")));

    const std::vector<FigurePath> paths = svgPaths(read("disc.svg"));
    std::vector<const FigurePath*> frames;
    for (const FigurePath& path : paths)
        if (hasStroke(path, "rgb(0%,0%,0%)", "1") && path.strokes.size() >= 1 && path.strokes[0].size() == 4)
            frames.push_back(&path);
    ASSERT_GE(frames.size(), 1u) << "no panel frame in the figure";
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (const auto& [x, y] : frames[0]->strokes[0]) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // The panel's values by height: from the exact x velocity at two degrees, where the closed form
    // is known; every other point of both exact curves must then lie on the closed form.
    const auto exactCurve = [&](const std::string& colour) { return curve(paths, colour, "2"); };
    const FigurePath* xCurve = exactCurve("rgb(0%,66.666667%,0%)");
    ASSERT_NE(xCurve, nullptr) << "no exact Xkt curve";
    const auto heightOf = [&](const FigurePath& path, double degree) {
        return heightAt(path, left + (right - left) * degree / 360);
    };
    const double y1 = heightOf(*xCurve, 45), y2 = heightOf(*xCurve, 270);
    const double v1 = closedVelocity(2, 45), v2 = closedVelocity(2, 270);
    const auto valueAt = [&](double y) { return v1 + (y - y1) / (y2 - y1) * (v2 - v1); };
    // The graph window's colours: x velocity green, y velocity red.
    const std::pair<int, std::string> curves[] = {{2, "rgb(0%,66.666667%,0%)"}, {3, "rgb(66.666667%,0%,0%)"}};
    for (const auto& [q, colour] : curves) {
        const FigurePath* exact = exactCurve(colour);
        ASSERT_NE(exact, nullptr) << "no exact " << QUANTITIES[q] << " curve";
        for (const double degree : {5.0, 90.0, 135.0, 200.0, 333.0, 355.0})
            EXPECT_NEAR(valueAt(heightOf(*exact, degree)), closedVelocity(q, degree), 0.003)
                << QUANTITIES[q] << " at " << degree << " degrees";
    }
    // A smooth motion fits whole: the panel spans the estimates' peaks as well as the exact ones.
    EXPECT_GE(valueAt(top), high) << "the panel's top against the highest velocity";
    EXPECT_LE(valueAt(bottom), low) << "the panel's bottom against the lowest velocity";
}

// The caption's styles: the estimates as dots (a filled path of many small closed curves, no
// stroke), the exact values as solid lines (a stroked path of width 2 without dashes), in the
// colours of both velocities and both accelerations; the legend draws each kind as the plot does.
TEST_F(ExactReplay, TheFiguresEstimatesAreDotsAndItsExactValuesSolidLines) {
    ASSERT_EQ(replay("--keys 'x 1' --set AlphaC=3 --frames 1500 --plot styles.svg"), 0) << read("stderr.txt");
    const std::vector<FigurePath> paths = svgPaths(read("styles.svg"));
    for (const std::string colour : {"rgb(0%,66.666667%,0%)", "rgb(66.666667%,0%,0%)", "rgb(33.333333%,100%,33.333333%)",
                                     "rgb(100%,33.333333%,100%)"}) {
        std::size_t dots = 0, legendDots = 0, linePoints = 0, dashedPaths = 0;
        for (const FigurePath& path : paths) {
            const bool filled = path.style.find("fill:" + colour + ";") != std::string::npos &&
                                path.style.find("stroke:none;") != std::string::npos;
            const bool stroked = path.style.find("stroke:" + colour + ";") != std::string::npos;
            if (filled) {
                // A dot is a closed curve: its move has no straight lines after it.
                std::size_t moves = 0;
                for (const auto& stroke : path.strokes) moves += stroke.size() == 1 ? 1 : 0;
                if (moves == path.strokes.size()) (moves > 10 ? dots : legendDots) += moves;
            }
            if (stroked && path.style.find("stroke-dasharray") != std::string::npos) ++dashedPaths;
            if (stroked && path.style.find("stroke-width:2;") != std::string::npos)
                for (const auto& stroke : path.strokes) linePoints = std::max(linePoints, stroke.size());
        }
        EXPECT_GE(dots, 200u) << colour << ": the estimates' dots";
        EXPECT_GE(legendDots, 1u) << colour << ": the legend's dots";
        EXPECT_GE(linePoints, 200u) << colour << ": the exact values' line";
        EXPECT_EQ(dashedPaths, 0u) << colour << ": dashed paths";
    }
}

// The figure's format follows its file name's extension, in any case; a run shorter than a turn
// still draws its axes.
TEST_F(ExactReplay, TheFigureIsWrittenAsItsExtensionSays) {
    const std::pair<const char*, std::string> formats[] = {
        {"turn.svg", "<?xml"}, {"turn.pdf", "%PDF-"}, {"turn.PNG", "\x89PNG"}, {"turn.Svg", "<?xml"}};
    for (const auto& [file, start] : formats) {
        ASSERT_EQ(replay(std::string("--keys 'x 1' --frames 30 --plot ") + file), 0) << file << ": " << read("stderr.txt");
        EXPECT_EQ(read(file).substr(0, start.size()), start) << file;
    }
}

// A trochoid whose centre lies at the largest double: its panels hold values near ±1.8e308, a
// span of 0 and values that are not finite; the figure is drawn all the same.
TEST_F(ExactReplay, TheFigureOfValuesNearTheLargestDoubleIsDrawn) {
    ASSERT_EQ(replay("--keys 'x 1 34:+*5 114:+' --frames 200 --frame-time 0.1 --set profile=1 --set M=5 "
                     "--set N=4.999999999999999e-06 --set BettaC=1.7976931348623157e+308 --set dfi=179 --plot huge.svg"),
              0)
        << read("stderr.txt");
    const std::string svg = read("huge.svg");
    EXPECT_EQ(svg.substr(0, 5), "<?xml");
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// With the hundredths of the clock at 60 frames a second the samples are one to one and a half
// degrees apart; at 10 frames a second each covers three degrees that the program takes for one.
TEST_F(ExactReplay, VelocityErrorsShrinkWithTheFrameTime) {
    std::map<std::string, Errors> errors[2];
    const char* frameTimes[] = {"0.016666666666666666", "0.1"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(replay(std::string("--keys 'x 1' --set AlphaC=3 --frames 1500 --summary --frame-time ") +
                         frameTimes[i]),
                  0)
            << read("stderr.txt");
        EXPECT_NE(read("stdout.txt").find("last whole turn"), std::string::npos) << read("stdout.txt");
        errors[i] = readSummary();
        ASSERT_EQ(errors[i].count("Yktt"), 1u) << read("stdout.txt");
    }
    for (const char* q : {"Xkt", "Ykt"}) {
        EXPECT_LT(errors[0][q].max, errors[1][q].max / 2) << q;
        EXPECT_LT(errors[0][q].mean, errors[1][q].mean / 4) << q;
    }
    // The positions are those of the search, rounded on sample frames to 0.1 and 0.01.
    EXPECT_LE(errors[0]["Xk"].max, 0.05 + 1e-9);
    EXPECT_LE(errors[0]["Yk"].max, 0.005 + 1e-9);
}

TEST_F(ExactReplay, NoExactValuesWhereTheTopIsNotSmooth) {
    // The trochoid with M = 2.5 does not close: where its top is an end of the drawn arc, the
    // exact columns are empty; a segment has no smooth top at all.
    ASSERT_EQ(replay("--keys 'x 1' --set profile=1 --set M=2.5 --frames 200 --exact open.csv"), 0);
    ASSERT_EQ(replay("--keys 'x 1' --set N=-2.98e-8 --frames 50 --exact segment.csv"), 0);
    const Table open = readTable("open.csv"), segment = readTable("segment.csv");
    int empty = 0;
    for (std::size_t row = 0; row < open.rows.size(); ++row) {
        const bool none = open.text(row, "Yk_exact").empty();
        empty += none;
        for (const char* q : QUANTITIES) {
            EXPECT_EQ(open.text(row, std::string(q) + "_exact").empty(), none) << row << q;
            EXPECT_EQ(open.text(row, std::string(q) + "_error").empty(), none) << row << q;
            EXPECT_FALSE(open.text(row, q).empty()) << row << q;
        }
    }
    EXPECT_GT(empty, 0);
    EXPECT_LT(empty, static_cast<int>(open.rows.size()));
    for (std::size_t row = 0; row < segment.rows.size(); ++row) EXPECT_EQ(segment.text(row, "Xk_exact"), "") << row;
}

// The star (M = N = 4) turning at 60 degrees a second about its centre: the rocker rests on the
// highest of its five tips, t = 2πk/5, 5 from the centre, a point of the cam turning with it. Every
// row's exact values are that tip's, but where two tips stand within a millionth of equally high;
// the summary counts the samples at the five jumps apart; the figure's exact line
// breaks there, and the peaks are the tips' own.
TEST_F(ExactReplay, TheStarsExactMotionIsItsTopTipsOwn) {
    ASSERT_EQ(replay("--keys 'x 1' --set profile=1 --set M=4 --set N=4 --set dfi=60 --frames 1500 --exact star.csv "
                     "--plot star.svg --peaks peaks.csv --summary"),
              0)
        << read("stderr.txt");
    const double pi = std::acos(-1.0), w = 60 / 57.29999923706055;
    const Table table = readTable("star.csv");
    ASSERT_EQ(table.rows.size(), 1500u);
    int compared = 0;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const double Fi = table.number(row, "Fi");
        // The tips' directions from the centre, Fi + 2πk/5: the highest is the one nearest straight up.
        double best = -2, second = -2, direction = 0;
        for (int k = 0; k < 5; ++k) {
            const double a = Fi + 2 * pi * k / 5, height = std::sin(a);
            if (height > best) second = best, best = height, direction = a;
            else if (height > second) second = height;
        }
        if (best - second < 1e-6) continue;
        ++compared;
        const double x = 2 + 5 * std::cos(direction), y = 2 + 5 * std::sin(direction);
        const double expected[] = {x, y, -w * (y - 2), w * (x - 2), -w * w * (x - 2), -w * w * (y - 2)};
        for (int q = 0; q < 6; ++q)
            EXPECT_NEAR(table.number(row, std::string(QUANTITIES[q]) + "_exact"), expected[q], 1e-9)
                << "row " << row << ", " << QUANTITIES[q];
    }
    EXPECT_GE(compared, 1495);
    int jumps = 0;
    EXPECT_EQ(std::sscanf(read("stdout.txt").c_str(), "error summary: last whole turn, frames %*d to %*d, %*d samples (%d more where the contact jumps", &jumps), 1)
        << read("stdout.txt");
    EXPECT_GE(jumps, 10) << read("stdout.txt");
    EXPECT_LE(jumps, 15) << read("stdout.txt");
    // The exact y velocity's line breaks at each of the five jumps (and where the angle wraps).
    const std::vector<FigurePath> paths = svgPaths(read("star.svg"));
    const FigurePath* ykt = curve(paths, "rgb(66.666667%,0%,0%)", "2");
    ASSERT_NE(ykt, nullptr);
    EXPECT_GE(ykt->strokes.size(), 6u);
    EXPECT_LE(ykt->strokes.size(), 7u);
    const Table peaks = readTable("peaks.csv");
    // K's height: the top tip 5 above the centre at most, 5 cos 36° at least.
    EXPECT_NEAR(peaks.number(1, "exact_max"), 7, 1e-4);
    EXPECT_NEAR(peaks.number(1, "exact_min"), 2 + 5 * std::cos(pi / 5), 1e-2);
}

TEST_F(ExactReplay, GifFramesAreTheShownPages) {
    ASSERT_EQ(replay("--keys 'x 1' --frames 6 --gif every.gif --gif-every 3 --png shown.png"), 0) << read("stderr.txt");
    ASSERT_EQ(replay("--keys 'x 1' --frames 6 --gif tall.gif --gif-aspect 4:3 --gif-every 2"), 0);
    ASSERT_EQ(replay("--keys 'x 1' --frames 3 --png third.png"), 0);
    std::vector<int> delays, tallDelays;
    const std::vector<Picture> every = readGif("every.gif", delays), tall = readGif("tall.gif", tallDelays);
    const Picture shown = readPng("shown.png"), third = readPng("third.png");
    ASSERT_EQ(every.size(), 2u);
    ASSERT_EQ(tall.size(), 3u);
    EXPECT_EQ(every[0].width, 640);
    EXPECT_EQ(every[0].height, 350);
    EXPECT_TRUE(every[0].pixels == third.pixels) << "frame 3";
    EXPECT_TRUE(every[1].pixels == shown.pixels) << "frame 6";
    EXPECT_FALSE(every[0].pixels == every[1].pixels);
    // One key poll of 1/60 s a frame: 3 frames are 5 hundredths, 2 frames 3 then 4 (rounded on the clock).
    EXPECT_EQ(delays, (std::vector<int>{5, 5}));
    EXPECT_EQ(tallDelays, (std::vector<int>{3, 4, 4}));
    ASSERT_EQ(tall[2].height, 480);
    for (int row = 0; row < 480; ++row) {
        const auto line = tall[2].pixels.begin() + row * 640;
        const auto source = shown.pixels.begin() + row * 350 / 480 * 640;
        EXPECT_TRUE(std::equal(line, line + 640, source)) << "row " << row;
    }
}

TEST_F(ExactReplay, RefusesBadValues) {
    for (const char* arguments : {"--gif-every 0", "--gif-every x", "--gif-aspect 16:9", "--exact ''", "--summary=1"}) {
        EXPECT_EQ(replay(arguments), 2) << arguments;
        EXPECT_NE(read("stderr.txt").find("camsim-replay: "), std::string::npos) << arguments;
    }
}

}  // namespace
