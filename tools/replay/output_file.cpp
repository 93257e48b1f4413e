#include "tools/replay/output_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "messages/messages.h"

namespace {

// The aside files that exist, in fixed storage that a signal handler can read without
// allocating: a slot is filled with signals blocked, and marked used only once it is whole.
constexpr int ASIDE_SLOTS = 16;
struct AsideSlot {
    char path[PATH_MAX];
    volatile std::sig_atomic_t used;
};
AsideSlot asideSlots[ASIDE_SLOTS];

constexpr int CLEANED_SIGNALS[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGQUIT, SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXFSZ, SIGVTALRM, SIGPROF};

// The aside file's own name: short, so that any name the folder takes can be replaced.
constexpr const char* ASIDE_NAME = ".camsim-replay.XXXXXX";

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

int freeSlotIndex() {
    int free = 0;
    while (free < ASIDE_SLOTS && asideSlots[free].used) ++free;
    return free;
}

// Makes an aside name in `folder` by `make` (which returns -1 with errno set on failure) and
// enters it in a slot with signals blocked, so that no signal between the two leaves it behind.
template <typename Make>
int enterAside(OutputFile& out, Make make) {
    const std::string pattern = out.folder + "/" + ASIDE_NAME;
    if (pattern.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int free = freeSlotIndex();
    if (free == ASIDE_SLOTS) {
        errno = EMFILE;
        return -1;
    }
    const sigset_t blocked = cleanedSignals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &blocked, &before);
    std::memcpy(asideSlots[free].path, pattern.c_str(), pattern.size() + 1);
    const int result = make(asideSlots[free].path);
    const int error = errno;
    if (result >= 0) {
        asideSlots[free].used = 1;
        out.slot = free;
        out.temporary = asideSlots[free].path;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return result;
}

void freeSlot(OutputFile& out) {
    if (out.slot >= 0) asideSlots[out.slot].used = 0;
    out.slot = -1;
    out.temporary.clear();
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

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// What the rename at the end will meet, tried now: a sticky folder (like /tmp) lets only the
// file's owner, the folder's owner or root replace a file.
bool mayReplace(const OutputFile& out) {
    if (!out.exists) return true;
    struct stat folder;
    if (stat(out.folder.c_str(), &folder) != 0) return false;
    const uid_t me = geteuid();
    if ((folder.st_mode & S_ISVTX) != 0 && me != 0 && out.owner != me && folder.st_uid != me) {
        errno = EPERM;
        return false;
    }
    return true;
}

// The new file in the folder of the file it will replace, with the permissions and the owner
// that writing into that file would have left: an existing file's own (but set-user-ID and
// set-group-ID, which an ordinary user's write clears), a new file's 0666 less the umask.
bool openReplacement(OutputFile& out) {
    out.finalName = out.target;
    if (!followLinks(out.finalName)) return false;
    out.folder = folderOf(out.finalName);
    struct stat status;
    out.exists = stat(out.finalName.c_str(), &status) == 0;
    if (out.exists) {
        out.owner = status.st_uid;
        out.group = status.st_gid;
    }
    // Writing into a file needs the right to write it, though a rename would not ask for it.
    if (out.exists && access(out.finalName.c_str(), W_OK) != 0) return false;
    if (!mayReplace(out)) return false;
    const mode_t mode = out.exists ? status.st_mode & 0777 : newFileMode();
    int fd = open(out.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Only a file system without unnamed files is a reason for the aside file.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    // The link at the end goes through /proc but for root: without it, the aside file it is.
    if (fd >= 0 && geteuid() != 0 && access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
        close(fd);
        fd = -1;
    }
    out.unnamed = fd >= 0;
    if (fd < 0) fd = enterAside(out, [](char* path) { return mkostemp(path, O_CLOEXEC); });
    if (fd < 0) return false;
    // As root over another user's file the owner stays; an ordinary user keeps what it may, and
    // a file system without owners keeps none.
    if (out.exists && fchown(fd, out.owner, out.group) != 0) errno = 0;
    if (fchmod(fd, mode) == 0) out.file = fdopen(fd, "wb");
    if (out.file == nullptr) {
        const int error = errno;
        close(fd);
        discardOutput(out);
        errno = error;
        return false;
    }
    return true;
}

void waitMilliseconds(long milliseconds) {
    const timespec interval{0, milliseconds * 1000000L};
    nanosleep(&interval, nullptr);
}

// A pipe that no one reads yet is waited for (Ctrl+C ends the wait as it ends the run); the
// wait is said once, after a second, so that it is never silent.
int openWaitingForReader(const std::string& target) {
    int fd;
    for (long waited = 0;; waited += 50) {
        fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO) break;
        if (waited == 1000)
            std::fprintf(stderr, "camsim-replay: %s\n",
                         formatted(_("waiting for a reader of %s"), target.c_str()).c_str());
        waitMilliseconds(50);
    }
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openDescriptor(OutputFile& out, int named) {
    out.way = OutputWay::descriptor;
    const int flags = fcntl(named, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return false;
    }
    // A copy of the descriptor, so that closing the output leaves the caller's open.
    const int fd = fcntl(named, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0) out.file = fdopen(fd, "wb");
    if (fd >= 0 && out.file == nullptr) close(fd);
    return out.file != nullptr;
}

// The file that a name or a descriptor leads to, when it exists.
bool identity(const std::string& name, struct stat& status) {
    const int fd = namedDescriptor(name);
    return fd >= 0 ? fstat(fd, &status) == 0 : stat(name.c_str(), &status) == 0;
}

// The folder's real path and the last name: the directory entry that a rename replaces.
std::string directoryEntry(const std::string& name) {
    const std::string folder = folderOf(name);
    const std::size_t slash = name.rfind('/');
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr) return name;
    return std::string(real) + "/" + name.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int namedDescriptor(const std::string& target) {
    if (target == STANDARD_OUTPUT || target == "/dev/stdout") return 1;
    if (target == "/dev/stderr") return 2;
    if (target == "/dev/stdin") return 0;
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"), std::string_view("/proc/thread-self/fd/")}) {
        const std::string_view rest = std::string_view(target).substr(0, folder.size()) == folder
                                          ? std::string_view(target).substr(folder.size())
                                          : std::string_view();
        if (allDigits(rest)) return std::atoi(std::string(rest).c_str());
    }
    return -1;
}

bool openOutput(OutputFile& out, const std::string& target) {
    out.target = target;
    const int named = namedDescriptor(target);
    if (named >= 0) return openDescriptor(out, named);
    struct stat status {};
    if (stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        out.way = OutputWay::direct;
        if (S_ISDIR(status.st_mode)) {
            errno = EISDIR;
            return false;
        }
        const int fd = S_ISFIFO(status.st_mode) ? openWaitingForReader(target)
                                                 : open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) out.file = fdopen(fd, "wb");
        if (fd >= 0 && out.file == nullptr) close(fd);
        return out.file != nullptr;
    }
    out.way = OutputWay::replace;
    return openReplacement(out);
}

bool closeOutput(OutputFile& out) {
    errno = 0;
    bool whole = out.error == 0 && std::fflush(out.file) == 0 && !std::ferror(out.file);
    int error = out.error != 0 ? out.error : errno != 0 ? errno : EIO;
    // The new file stays open until it is linked into place.
    if (!(out.way == OutputWay::replace && out.unnamed)) {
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
    if (out.way != OutputWay::replace) return true;
    if (out.unnamed) {
        // The unnamed file gets a short aside name, the one step a signal could leave behind,
        // and the rename below puts it in place at once.
        const int fd = fileno(out.file);
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        int linked = -1;
        for (int attempt = 0; linked < 0 && attempt < 100; ++attempt) {
            linked = enterAside(out, [fd, &proc](char* path) {
                // The pattern's last six characters made unique as mkstemp would.
                const std::size_t length = std::strlen(path);
                std::snprintf(path + length - 6, 7, "%06u", static_cast<unsigned>(random() ^ getpid()) % 1000000U);
                if (linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 0;
                return linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
            });
            if (linked < 0 && errno != EEXIST) break;
        }
        const int error = errno;
        std::fclose(out.file);
        out.file = nullptr;
        out.unnamed = false;
        if (linked < 0) {
            errno = error;
            return false;
        }
    }
    if (std::rename(out.temporary.c_str(), out.finalName.c_str()) != 0) return false;
    freeSlot(out);
    return true;
}

void discardOutput(OutputFile& out) {
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
    if (!out.temporary.empty()) unlink(out.temporary.c_str());
    freeSlot(out);
}

std::string targetName(const OutputFile& out) {
    return out.target == STANDARD_OUTPUT ? std::string("standard output") : out.target;
}

bool sameTarget(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first, second;
    if (identity(a, first) && identity(b, second))
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (namedDescriptor(a) >= 0 || namedDescriptor(b) >= 0) return false;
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
