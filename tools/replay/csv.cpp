/*
 * Builds CSV text from a SimState: a trace row takes the state's fields for one frame, a history
 * row takes one entry from each of six tables. The writers only append to the caller's CsvLine, a
 * fixed buffer, and nothing reaches a file until flushLine writes the buffer out and empties it.
 * Without a flush in between, a second row lands behind the first in the same buffer.
 */
#include "tools/replay/csv.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "display/cp866.h"
#include "tools/replay/utf8.h"

namespace {

// Copies only what still fits, so line.size never passes CAPACITY: with 5 bytes of room, a text of
// 9 gives its first 5 and the rest is dropped. No closing zero is written; line.size alone marks
// the end.
void append(CsvLine& line, std::string_view text) {
    const std::size_t room = CsvLine::CAPACITY - line.size;
    const std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(line.text + line.size, text.data(), n);
    line.size += n;
}

void appendChar(CsvLine& line, char c) { append(line, std::string_view(&c, 1)); }

// The shortest text that reads back to the same number.
template <typename Number>
void appendNumber(CsvLine& line, Number value) {
    char digits[32];
    // to_chars ignores the locale, so the decimal mark is a point and cannot split the field as a
    // comma would.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    append(line, std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void appendUtf8(CsvLine& line, char32_t c) {
    // Three bytes hold any character up to U+FFFF in UTF-8, which covers all of CP866.
    char bytes[3];
    append(line, std::string_view(bytes, encodeUtf8(c, bytes)));
}

// A key as the program holds it: CP866 bytes, or a zero byte and a scan code, written "\0" and
// the code in decimal. Quotes are doubled, as CSV wants inside a quoted field.
void appendKey(CsvLine& line, const std::string& key) {
    appendChar(line, '"');
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte == 0) {
            append(line, "\\0");
            // Moving i on here consumes the scan code; otherwise code 34 would be taken for a
            // quote in the next round. The bytes 0, 72 come out as \072, and a zero byte at the
            // very end as \0 alone.
            if (i + 1 < key.size()) appendNumber(line, static_cast<int>(static_cast<unsigned char>(key[++i])));
        } else if (byte == '"') {
            append(line, "\"\"");
        } else if (byte < 0x80) {
            appendChar(line, static_cast<char>(byte));
        } else {
            appendUtf8(line, CP866_TO_UNICODE[byte]);
        }
    }
    appendChar(line, '"');
}

// Every field of the state, in the order the record declares them, with its name.
template <typename Visit>
void visitFields(const SimState& s, Visit&& visit) {
    // Header and rows both walk this one list, so a field added or moved here keeps its name and
    // its values in the same column.
    visit("Fi", s.Fi);
    visit("paramIndex", s.paramIndex);
    visit("activePage", s.activePage);
    visit("visiblePage", s.visiblePage);
    visit("AlphaP", s.AlphaP);
    visit("BettaP", s.BettaP);
    visit("AlphaC", s.AlphaC);
    visit("BettaC", s.BettaC);
    visit("M", s.M);
    visit("N", s.N);
    visit("A", s.A);
    visit("B", s.B);
    visit("dfi", s.dfi);
    visit("fps", s.fps);
    visit("piValue", s.piValue);
    visit("frameCount", s.frameCount);
    visit("XkPrev", s.XkPrev);
    visit("YkPrev", s.YkPrev);
    visit("XktMeanPrev", s.XktMeanPrev);
    visit("YktMeanPrev", s.YktMeanPrev);
    visit("frameStart", s.frameStart);
    visit("Xc", s.Xc);
    visit("Yc", s.Yc);
    visit("maxSemiAxis", s.maxSemiAxis);
    visit("reach", s.reach);
    visit("t", s.t);
    visit("Xe", s.Xe);
    visit("Ye", s.Ye);
    visit("Yk", s.Yk);
    visit("profile", s.profile);
    visit("degAccum", s.degAccum);
    visit("dtDeg", s.dtDeg);
    visit("Xk", s.Xk);
    visit("Xkt", s.Xkt);
    visit("Ykt", s.Ykt);
    visit("XktMean", s.XktMean);
    visit("YktMean", s.YktMean);
    visit("sampleCount", s.sampleCount);
    visit("Xktt", s.Xktt);
    visit("Yktt", s.Yktt);
    visit("graphMode", s.graphMode);
    visit("frameEnd", s.frameEnd);
    visit("frameTimeSum", s.frameTimeSum);
    visit("deg", s.deg);
    visit("keyPressed", s.keyPressed);
    visit("tBest", s.tBest);
}

}  // namespace

void writeTraceHeader(CsvLine& line) {
    append(line, "frame");
    // Only the names are used, but visitFields needs some state to refer to.
    static const SimState names_only;
    visitFields(names_only, [&line](const char* name, const auto&) {
        appendChar(line, ',');
        append(line, name);
    });
    appendChar(line, '\n');
}

void writeTraceRow(CsvLine& line, long frame, const SimState& s) {
    appendNumber(line, frame);
    visitFields(s, [&line](const char*, const auto& value) {
        appendChar(line, ',');
        // The choice must be made at compile time, since appendNumber would not compile for a
        // string.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) appendKey(line, value);
        else appendNumber(line, value);
    });
    appendChar(line, '\n');
}

void writeHistoryHeader(CsvLine& line) { append(line, "index,histXkt,histYkt,histXktt,histYktt,histXk,histYk\n"); }

void writeHistoryRow(CsvLine& line, int index, const SimState& s) {
    appendNumber(line, index);
    // The order must repeat that of the names in writeHistoryHeader. The index is not checked, so
    // it has to lie within the tables.
    for (const double* table : {s.histXkt, s.histYkt, s.histXktt, s.histYktt, s.histXk, s.histYk}) {
        appendChar(line, ',');
        appendNumber(line, table[index]);
    }
    appendChar(line, '\n');
}

bool flushLine(CsvLine& line, std::FILE* file) {
    const bool written = std::fwrite(line.text, 1, line.size, file) == line.size;
    // Emptied even after a short write, so a failed line is not sent again with the next one.
    line.size = 0;
    return written;
}
