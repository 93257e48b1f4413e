// A page checked against another page, pixel by pixel and cell by cell, or against its golden
// file in tests/e2e/pages; a failure names the first pixel or cell that differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "display/cp866.h"
#include "display/display.h"

// Every pixel and every text cell of a page of one display against a page of another.
inline ::testing::AssertionResult samePage(const Display& a, int pageA, const Display& b, int pageB) {
    long pixels = 0, cells = 0;
    std::string first;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const int p = pixelAt(a, pageA, x, y), q = pixelAt(b, pageB, x, y);
            if (p != q && pixels++ == 0)
                first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p) +
                        ", not " + std::to_string(q);
        }
    for (int row = 1; row <= MAX_TEXT_ROWS; ++row)
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const int p = cellCharacter(a, pageA, row, column), q = cellCharacter(b, pageB, row, column);
            if (p != q && cells++ == 0 && first.empty())
                first = "the cell at row " + std::to_string(row) + ", column " + std::to_string(column) + " holds " +
                        std::to_string(p) + ", not " + std::to_string(q);
        }
    if (pixels == 0 && cells == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << pixels << " pixels and " << cells << " cells differ; " << first;
}

// The rows of a golden page file as CP866 bytes, 80 a row; a space stands where no character does.
inline std::vector<std::string> goldenPage(const std::string& name) {
    const std::string file = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/e2e/pages/" + name;
    std::ifstream in(file);
    EXPECT_TRUE(in) << "no golden page " << file;
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        std::string row;
        for (std::size_t i = 0; i < line.size();) {
            const int byte = unicodeToCp866(decodeUtf8(line.data(), line.size(), i));
            EXPECT_GE(byte, 0) << name << " row " << rows.size() + 1 << ": a character outside code page 866";
            row += static_cast<char>(byte);
        }
        row.resize(TEXT_COLUMNS, ' ');
        rows.push_back(row);
    }
    return rows;
}

// The text of the page is the golden file's, row by row; a row of the file without any text is
// empty on the page too. The rows in ownRows are the program's own wording, which the file
// leaves blank: they must hold some text.
inline ::testing::AssertionResult matchesGoldenPage(const Display& d, int page, const std::string& name,
                                                    const std::set<int>& ownRows = {}) {
    const std::vector<std::string> rows = goldenPage(name);
    if (static_cast<int>(rows.size()) != d.screen.textRows)
        return ::testing::AssertionFailure() << name << " has " << rows.size() << " rows, the page "
                                             << d.screen.textRows;
    for (int row = 1; row <= d.screen.textRows; ++row) {
        const std::string& want = rows[row - 1];
        bool empty = true;
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const auto cell = cellCharacter(d, page, row, column);
            empty = empty && cell == 0;
            const char shown = cell == 0 ? ' ' : static_cast<char>(cell);
            if (ownRows.count(row) || shown == want[column - 1]) continue;
            char bytes[64];
            std::snprintf(bytes, sizeof bytes, "byte 0x%02X where %s has 0x%02X", cell, name.c_str(),
                          static_cast<unsigned char>(want[column - 1]));
            return ::testing::AssertionFailure() << "row " << row << ", column " << column << " of page " << page
                                                 << " holds " << bytes;
        }
        if (ownRows.count(row) && empty)
            return ::testing::AssertionFailure() << "row " << row << " of page " << page
                                                 << " holds none of the program's own text";
        if (!ownRows.count(row) && want.find_first_not_of(' ') == std::string::npos && !empty)
            return ::testing::AssertionFailure() << "row " << row << " of page " << page
                                                 << " holds spaces where " << name << " has an empty row";
    }
    return ::testing::AssertionSuccess();
}
