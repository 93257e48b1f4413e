/*
 * Builds CSV text a line at a time in a caller's CsvLine. The append helpers add fields at the end
 * of the buffer, and the header and row writers walk the same tables, STATE_FIELDS or
 * HISTORY_TABLES, so names and values stay in the same columns. The writers never empty the line
 * themselves: flushLine must run between rows, or the next row lands behind the last.
 */
#include "report/csv.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "display/cp866.h"
#include "report/shortest_number.h"
#include "report/utf8.h"

namespace {

// Text beyond the room left is cut off, so size never passes CAPACITY. No terminating zero is
// written: readers must go by size.
void append(CsvLine& line, std::string_view text) {
    const std::size_t room = CsvLine::CAPACITY - line.size;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(line.text + line.size, text.data(), n);
    line.size += n;
}

void appendChar(CsvLine& line, char c) { append(line, std::string_view(&c, 1)); }

// The shortest text that reads back to the same number.
void appendNumber(CsvLine& line, double value) {
    char digits[SHORTEST_NUMBER_CAPACITY];
    append(line, std::string_view(digits, shortestNumber(value, digits)));
}

// A 64-bit long takes at most 20 characters with its sign, so to_chars always has room in the 24.
void appendNumber(CsvLine& line, long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    append(line, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

// Without this overload an int argument would be ambiguous between double and long.
void appendNumber(CsvLine& line, int value) { appendNumber(line, static_cast<long>(value)); }

// Three bytes hold code points up to U+FFFF, so a larger one must not be passed.
void appendUtf8(CsvLine& line, char32_t c) {
    char bytes[3];
    append(line, std::string_view(bytes, encodeUtf8(c, bytes)));
}

// A key as the program holds it: CP866 bytes, or a zero byte and a scan code, written "\0" and
// the code in decimal; another control byte (Enter, Esc, Tab, Backspace) as \xNN, so that no raw
// control byte lands in the file. Quotes are doubled, as CSV wants inside a quoted field.
void appendKey(CsvLine& line, const std::string& key) {
    appendChar(line, '"');
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte == 0) {
            append(line, "\\0");
            // The scan code is consumed here, or the next pass would treat it as a character:
            // bytes 0 and 72 give \072, and a code of 34 is not doubled as a quote. A zero byte at
            // the end gives \0 alone.
            if (i + 1 < key.size()) appendNumber(line, static_cast<int>(static_cast<unsigned char>(key[++i])));
        } else if (byte == '"') {
            append(line, "\"\"");
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters, such as \x1b for Esc, and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            append(line, escaped);
        } else if (byte < 0x80) {
            appendChar(line, static_cast<char>(byte));
        } else {
            appendUtf8(line, CP866_TO_UNICODE[byte]);
        }
    }
    appendChar(line, '"');
}

}  // namespace

void writeTraceHeader(CsvLine& line) {
    append(line, "frame");
    for (const StateField& field : STATE_FIELDS) {
        appendChar(line, ',');
        append(line, field.name);
    }
    appendChar(line, '\n');
}

void writeTraceRow(CsvLine& line, long frame, const SimState& s) {
    appendNumber(line, frame);
    for (const StateField& field : STATE_FIELDS) {
        appendChar(line, ',');
        // The kind tells which member pointer of the field is the one to follow.
        switch (field.kind) {
            case FieldKind::number: appendNumber(line, s.*field.number); break;
            case FieldKind::page: appendNumber(line, s.*field.page); break;
            case FieldKind::key: appendKey(line, s.*field.key); break;
        }
    }
    appendChar(line, '\n');
}

void writeHistoryHeader(CsvLine& line) {
    append(line, "index");
    for (const HistoryTable& table : HISTORY_TABLES) {
        appendChar(line, ',');
        append(line, table.name);
    }
    appendChar(line, '\n');
}

// The index goes straight into each table, so it must lie within 0 to HISTORY_SIZE - 1.
void writeHistoryRow(CsvLine& line, int index, const SimState& s) {
    appendNumber(line, index);
    for (const HistoryTable& table : HISTORY_TABLES) {
        appendChar(line, ',');
        appendNumber(line, (s.*table.table)[index]);
    }
    appendChar(line, '\n');
}

bool flushLine(CsvLine& line, std::FILE* file) {
    const bool written = std::fwrite(line.text, 1, line.size, file) == line.size;
    // Emptied after a failed write too, so that line is dropped, not tried again.
    line.size = 0;
    return written;
}

void flushLine(CsvLine& line, std::string& text) {
    text.append(line.text, line.size);
    line.size = 0;
}

std::string historyTable(const SimState& s) {
    CsvLine line;
    std::string text;
    writeHistoryHeader(line);
    flushLine(line, text);
    for (int i = 0; i < HISTORY_SIZE; ++i) {
        writeHistoryRow(line, i, s);
        flushLine(line, text);
    }
    return text;
}
