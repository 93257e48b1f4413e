#include "messages/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

std::string formatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::size_t columns(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::string optionHelp(const std::string& lead, const std::string& help, std::size_t column) {
    constexpr std::size_t WIDTH = 80;
    std::string text, line = lead;
    const std::size_t leadColumns = columns(lead);
    // A lead that leaves fewer than two blanks before the column would run into its help: the
    // help starts on the next line then.
    if (leadColumns + 2 <= column) {
        line.append(column - leadColumns, ' ');
    } else {
        text = line + "\n";
        line = std::string(column, ' ');
    }
    bool lineHasWord = false;
    std::istringstream words(help);
    for (std::string word; words >> word;) {
        if (lineHasWord && columns(line) + 1 + columns(word) > WIDTH) {
            text += line + "\n";
            line = std::string(column, ' ');
            lineHasWord = false;
        }
        line += (lineHasWord ? " " : "") + word;
        lineHasWord = true;
    }
    return text + line + "\n";
}

namespace {

// The characters that show as nothing or as a plain space, which a message names by their code:
// no-break space, soft hyphen, the zero-width ones and the byte order mark.
bool isInvisible(char32_t c) {
    return c == 0xA0 || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 || c == 0x2060 ||
           c == 0xFEFF;
}

// The code point of the UTF-8 sequence of two or three bytes at `at`, and its length; 0 for any
// other bytes.
char32_t twoOrThreeBytes(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const auto follows = [&](std::size_t i) { return at + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    if ((byte(0) & 0xE0) == 0xC0 && follows(1)) {
        length = 2;
        return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if ((byte(0) & 0xF0) == 0xE0 && follows(1) && follows(2)) {
        length = 3;
        return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    return 0;
}

}  // namespace

std::string oneLine(std::string_view text) {
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 0;
        const char32_t c = byte >= 0x80 ? twoOrThreeBytes(text, at, length) : 0;
        char escaped[12];
        if (length > 0 && isInvisible(c)) {
            std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(c));
            line += escaped;
            at += length;
        } else if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            line += escaped;
            ++at;
        } else {
            line += text[at++];
        }
    }
    return line;
}

int writeAnswer(const char* program, const char* text, std::FILE* out, std::FILE* err) {
    if (std::fputs(text, out) >= 0 && std::fflush(out) == 0) return 0;
    std::fprintf(err, "%s: %s\n", program, formatted(_("cannot write the answer: %s"), std::strerror(errno)).c_str());
    return 1;
}
