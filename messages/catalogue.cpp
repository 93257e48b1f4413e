// Where the catalogues are and which language they speak: GNU gettext's, beside the program or
// under the installed prefix; in the browser, the page's table.
#include "messages/messages.h"

#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#endif

namespace {

#ifndef __EMSCRIPTEN__
bool isFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder of the running program, from /proc; empty where it cannot be read.
std::string programFolder() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}
#else
MessageLookup messageLookup = nullptr;
#endif

}  // namespace

bool keepStandardErrorOpen() {
#ifndef __EMSCRIPTEN__
    if (fcntl(2, F_GETFD) >= 0) return false;
    // With standard output closed too, /dev/null first takes its number, which it then gives back.
    const int fd = open("/dev/null", O_WRONLY);
    if (fd < 0 || fd == 2) return true;
    dup2(fd, 2);
    close(fd);
    return true;
#else
    return false;
#endif
}

#ifdef __EMSCRIPTEN__
void setMessageLookup(MessageLookup lookup) { messageLookup = lookup; }
#endif

void setUpMessages() {
#ifndef __EMSCRIPTEN__
    // Only the messages follow the environment. LC_NUMERIC stays "C", so that strtod and printf
    // keep the decimal point in every locale; and LC_CTYPE too, since SDL's X11 keyboard reads past
    // the end of a key's text under a UTF-8 character type (the catalogue's own codeset below gives
    // the translations in UTF-8 all the same).
    // A locale the system lacks (ru_RU.UTF-8 never generated) leaves "C", where gettext reads no
    // LANGUAGE; C.UTF-8 in its place lets LANGUAGE=ru choose the messages all the same.
    if (std::setlocale(LC_MESSAGES, "") == nullptr) std::setlocale(LC_MESSAGES, "C.UTF-8");
    const std::string folder = programFolder();
    if (!folder.empty()) {
        const std::string inBuildTree = folder + "/locale";
        bindtextdomain(MESSAGE_DOMAIN, (isFolder(inBuildTree) ? inBuildTree : folder + "/../share/locale").c_str());
    }
    bind_textdomain_codeset(MESSAGE_DOMAIN, "UTF-8");
    bind_textdomain_codeset("libc", "UTF-8");  // strerror's texts
#endif
}

const char* translate(const char* english) {
#ifdef __EMSCRIPTEN__
    const char* found = messageLookup != nullptr ? messageLookup(english) : nullptr;
    return found != nullptr ? found : english;
#else
    return dgettext(MESSAGE_DOMAIN, english);
#endif
}

