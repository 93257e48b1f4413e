// Windows has no gettext: the program reads its compiled catalogue (locale/LANG/LC_MESSAGES/
// camsim.mo beside camsim.exe, as in the build tree) itself. The language is gettext's choice
// where the environment names one (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else the user's
// Windows display language.
#include "messages/messages.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::unordered_map<std::string, std::string> translations;

std::wstring wide(const std::string& text) {
    std::wstring out(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()));
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

// The folder of the running program.
std::wstring programFolder() {
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    const std::wstring program(path.data(), length);
    return program.substr(0, program.find_last_of(L"\\/"));
}

// A locale name's language: "ru" of "ru_RU.UTF-8", "ru-RU" or "ru".
std::string languageOf(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@-")); }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The languages to try, in order: gettext's LANGUAGE list when the locale is not C, then the
// locale's own language.
std::vector<std::string> chosenLanguages() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = environment(name); !locale.empty()) break;
    if (locale.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH];
        if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) {
            char narrow[LOCALE_NAME_MAX_LENGTH * 4];
            WideCharToMultiByte(CP_UTF8, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr);
            locale = narrow;
        }
        const LANGID ui = GetUserDefaultUILanguage();
        if (PRIMARYLANGID(ui) == LANG_RUSSIAN) locale = "ru";
    }
    const std::string language = languageOf(locale);
    if (language.empty() || language == "C" || language == "POSIX") return {};
    std::vector<std::string> languages;
    const std::string list = environment("LANGUAGE");
    for (std::size_t from = 0; from < list.size();) {
        const std::size_t colon = std::min(list.find(':', from), list.size());
        if (colon > from) languages.push_back(list.substr(from, colon - from));
        from = colon + 1;
    }
    languages.push_back(locale);
    languages.push_back(language);
    return languages;
}

std::uint32_t word(const std::string& data, std::size_t at) {
    if (at + 4 > data.size()) return 0;
    std::uint32_t value;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

// A compiled catalogue's strings, each original with its translation; false when the file is
// not one (msgfmt writes the machine's byte order, little-endian here).
bool readCatalogue(const std::wstring& path) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) return false;
    std::string data;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) data.append(buffer, n);
    std::fclose(file);
    if (word(data, 0) != 0x950412deU) return false;
    const std::uint32_t count = word(data, 8), originals = word(data, 12), translated = word(data, 16);
    const auto text = [&data](std::uint32_t table, std::uint32_t i) {
        const std::uint32_t length = word(data, table + 8 * i), offset = word(data, table + 8 * i + 4);
        return offset + static_cast<std::size_t>(length) <= data.size() ? data.substr(offset, length) : std::string();
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string original = text(originals, i);
        if (!original.empty()) translations[original] = text(translated, i);
    }
    return true;
}

}  // namespace

// Standard output carries PNG, GIF and CSV bytes: binary, as on Linux. The console shows the
// UTF-8 that the messages are. camsim.exe, a window program, has no standard output of its own
// when started from a console without redirection: it writes to that console (--help, refusals).
// A standard error closed at the start is not told here: false.
bool keepStandardErrorOpen() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && GetStdHandle(STD_ERROR_HANDLE) == nullptr &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    return false;
}

void setUpMessages() {
    translations.clear();
    const std::wstring folder = programFolder() + L"\\locale\\";
    for (const std::string& language : chosenLanguages())
        if (readCatalogue(folder + wide(language) + L"\\LC_MESSAGES\\" + wide(MESSAGE_DOMAIN) + L".mo")) break;
}

const char* translate(const char* english) {
    const auto found = translations.find(english);
    return found != translations.end() && !found->second.empty() ? found->second.c_str() : english;
}
