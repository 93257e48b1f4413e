// The CSV tables of a run: the state after every frame and the history tables.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "core/sim_state.h"

// Formats into one fixed buffer, so that a row costs no allocation however long the run.
struct CsvLine {
    static constexpr std::size_t CAPACITY = 8192;
    char text[CAPACITY];
    std::size_t size = 0;
};

void writeTraceHeader(CsvLine& line);
void writeTraceRow(CsvLine& line, long frame, const SimState& s);
void writeHistoryHeader(CsvLine& line);
void writeHistoryRow(CsvLine& line, int index, const SimState& s);

// Appends the line to the file, or to the text, and empties it; false on a write error.
bool flushLine(CsvLine& line, std::FILE* file);
void flushLine(CsvLine& line, std::string& text);

// The six history tables, header and rows.
std::string historyTable(const SimState& s);
