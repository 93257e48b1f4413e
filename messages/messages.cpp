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
    line.append(leadColumns < column ? column - leadColumns : 1, ' ');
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

std::string oneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        line += escaped;
    }
    return line;
}

int writeAnswer(const char* program, const char* text, std::FILE* out, std::FILE* err) {
    if (std::fputs(text, out) >= 0 && std::fflush(out) == 0) return 0;
    std::fprintf(err, "%s: %s\n", program, formatted(_("cannot write the answer: %s"), std::strerror(errno)).c_str());
    return 1;
}
