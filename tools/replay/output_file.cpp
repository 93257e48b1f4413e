#include "tools/replay/output_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The aside files that exist, in fixed storage that a signal handler can read without
// allocating: a slot is filled with signals blocked, and marked used only once it is whole.
constexpr int ASIDE_SLOTS = 16;
struct AsideSlot {
    char path[PATH_MAX];
    volatile std::sig_atomic_t used;
};
AsideSlot asideSlots[ASIDE_SLOTS];

constexpr int CLEANED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t cleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : CLEANED_SIGNALS) sigaddset(&set, signal);
    return set;
}

// Removes the aside files, then ends the program as the signal would have: the handler was
// reset to the default on entry, so the signal raised again ends it once the handler returns.
void removeAsideFilesAndEnd(int signal) {
    for (AsideSlot& slot : asideSlots)
        if (slot.used) unlink(slot.path);
    raise(signal);
}

// Creates the aside file beside `name` and enters it in a slot, which `slot` then names; the
// file descriptor, or -1 with errno set.
int makeAsideFile(const std::string& name, int& slot) {
    std::string pattern = name + ".XXXXXX";
    if (pattern.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int free = 0;
    while (free < ASIDE_SLOTS && asideSlots[free].used) ++free;
    if (free == ASIDE_SLOTS) {
        errno = EMFILE;
        return -1;
    }
    const sigset_t blocked = cleanedSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &blocked, &before);
    const int fd = mkstemp(pattern.data());
    const int error = errno;
    if (fd >= 0) {
        std::memcpy(asideSlots[free].path, pattern.c_str(), pattern.size() + 1);
        asideSlots[free].used = 1;
        slot = free;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void freeSlot(OutputFile& out) {
    if (out.slot >= 0) asideSlots[out.slot].used = 0;
    out.slot = -1;
}

// Follows the symbolic links of the last name in `path`, links to links too; false (with errno
// set) for a loop or a link that cannot be read. A path that does not exist is left as it is.
bool followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string named(link, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        // A relative link is read from the folder that holds it.
        path = named[0] == '/' || slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
    }
    errno = ELOOP;
    return false;
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The aside file in the folder of the file it will replace, with the permissions that writing
// into that file would have left: an existing file's own (but set-user-ID and set-group-ID,
// which an ordinary user's write clears), a new file's 0666 less the umask.
bool openAside(OutputFile& out, bool exists, mode_t existingMode) {
    out.finalName = out.target;
    if (!followLinks(out.finalName)) return false;
    // Writing into a file needs the right to write it, though a rename would not ask for it.
    if (exists && access(out.finalName.c_str(), W_OK) != 0) return false;
    const int fd = makeAsideFile(out.finalName, out.slot);
    if (fd < 0) return false;
    out.temporary = asideSlots[out.slot].path;
    if (fchmod(fd, exists ? existingMode & 0777 : newFileMode()) == 0) out.file = fdopen(fd, "wb");
    if (out.file == nullptr) {
        const int error = errno;
        close(fd);
        discardOutput(out);
        errno = error;
        return false;
    }
    return true;
}

bool copyToStandardOutput(OutputFile& out) {
    std::rewind(out.file);
    char buffer[65536];
    std::size_t got;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, out.file)) > 0)
        if (std::fwrite(buffer, 1, got, stdout) != got) break;
    const bool whole = !std::ferror(out.file) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!whole && errno == 0) errno = EIO;
    const int error = errno;
    std::fclose(out.file);
    out.file = nullptr;
    errno = error;
    return whole;
}

// The folder's real path and the last name: the directory entry that a rename replaces.
std::string directoryEntry(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr) return name;
    return std::string(real) + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

bool openOutput(OutputFile& out, const std::string& target) {
    out.target = target;
    if (target == STANDARD_OUTPUT) {
        out.way = OutputWay::standardOutput;
        out.file = std::tmpfile();
        return out.file != nullptr;
    }
    struct stat status {};
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        out.way = OutputWay::direct;
        out.file = std::fopen(target.c_str(), "wb");
        return out.file != nullptr;
    }
    out.way = OutputWay::aside;
    return openAside(out, exists, status.st_mode);
}

bool closeOutput(OutputFile& out) {
    errno = 0;
    bool whole = !out.failed && std::fflush(out.file) == 0 && !std::ferror(out.file);
    int error = errno != 0 ? errno : EIO;
    // The copy for standard output stays open until it is copied.
    if (out.way != OutputWay::standardOutput) {
        if (std::fclose(out.file) != 0 && whole) {
            whole = false;
            error = errno;
        }
        out.file = nullptr;
    }
    if (!whole) errno = error;
    return whole;
}

bool commitOutput(OutputFile& out) {
    if (out.way == OutputWay::standardOutput) return copyToStandardOutput(out);
    if (out.way == OutputWay::direct) return true;
    if (std::rename(out.temporary.c_str(), out.finalName.c_str()) != 0) return false;
    out.temporary.clear();
    freeSlot(out);
    return true;
}

void discardOutput(OutputFile& out) {
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
    if (!out.temporary.empty()) unlink(out.temporary.c_str());
    out.temporary.clear();
    freeSlot(out);
}

std::string targetName(const OutputFile& out) {
    return out.way == OutputWay::standardOutput ? std::string("standard output") : out.target;
}

bool sameTarget(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a == STANDARD_OUTPUT || b == STANDARD_OUTPUT) return false;
    std::string finalA = a, finalB = b;
    followLinks(finalA);
    followLinks(finalB);
    return directoryEntry(finalA) == directoryEntry(finalB);
}

void removeAsideFilesOnSignals() {
    for (int signal : CLEANED_SIGNALS) {
        struct sigaction before;
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeAsideFilesAndEnd;
        action.sa_mask = cleanedSignals();  // one signal at a time
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}
