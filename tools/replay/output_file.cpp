#include "tools/replay/output_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "messages/messages.h"

namespace {

// The aside names that hold new content, in fixed storage that a signal handler can read without
// allocating: a slot is filled with signals blocked, and marked used only once its file exists.
// An aside name that holds a replaced file's old content is never entered: a signal leaves it
// rather than lose the only copy.
constexpr int ASIDE_SLOTS = 32;
constexpr std::size_t ASIDE_NAME_SIZE = 32;
struct AsideSlot {
    int folder;
    char name[ASIDE_NAME_SIZE];
    volatile std::sig_atomic_t used;
};
AsideSlot asideSlots[ASIDE_SLOTS];

// The signals whose default action ends the program; the rest stop it, go on or are ignored.
bool endsByDefault(int signal) {
    switch (signal) {
    case SIGCHLD:
    case SIGCONT:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGURG:
    case SIGWINCH:
    case SIGKILL:
        return false;
    default:
        return true;
    }
}

// Blocks every signal that can be blocked while it lives.
struct SignalsBlocked {
    sigset_t before;
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;
};

// Removes the new content's aside files, then ends the program as the signal would have: the
// handler was reset to the default on entry, so the signal raised again ends it once the handler
// returns (and a fault, met again, ends it so too).
void removeAsideFilesAndEnd(int signal) {
    for (AsideSlot& slot : asideSlots)
        if (slot.used) unlinkat(slot.folder, slot.name, 0);
    raise(signal);
}

// ".camsim-replay." and 16 hexadecimal digits from the kernel's random source, so that no one can
// make the names in the way beforehand.
bool randomAsideName(char (&name)[ASIDE_NAME_SIZE]) {
    unsigned char bytes[8];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    int at = std::snprintf(name, sizeof name, ".camsim-replay.");
    for (const unsigned char byte : bytes) at += std::snprintf(name + at, sizeof name - at, "%02x", byte);
    return true;
}

// Makes a new aside name in the output's folder by `make(folder, name)` (-1 with errno set on
// failure, EEXIST to try another name) and enters it in a slot with signals blocked, so that no
// signal between the two leaves it behind.
template <typename Make>
int enterAside(OutputFile& out, Make make) {
    int free = 0;
    while (free < ASIDE_SLOTS && asideSlots[free].used) ++free;
    if (free == ASIDE_SLOTS) {
        errno = EMFILE;
        return -1;
    }
    AsideSlot& slot = asideSlots[free];
    const SignalsBlocked blocked;
    int result = -1;
    for (int attempt = 0; result < 0 && attempt < 100; ++attempt) {
        if (!randomAsideName(slot.name)) return -1;
        result = make(out.folderFd, slot.name);
        if (result < 0 && errno != EEXIST) return -1;
    }
    if (result < 0) return -1;
    slot.folder = out.folderFd;
    slot.used = 1;
    out.slot = free;
    out.aside = slot.name;
    return result;
}

// The aside name no longer holds new content: a signal leaves it from now on.
void leaveSlot(OutputFile& out) {
    if (out.slot >= 0) asideSlots[out.slot].used = 0;
    out.slot = -1;
}

void closeFolder(OutputFile& out) {
    if (out.folderFd >= 0) close(out.folderFd);
    out.folderFd = -1;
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

std::string lastNameOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool refuse(OutputFile& out, OutputRefusal refusal, int error) {
    out.refusal = refusal;
    errno = error;
    return false;
}

// What the last step will meet, tried now: the folder must let this user make and remove names,
// and the file must be one that a rename may replace and that a replacement leaves whole.
bool mayReplace(OutputFile& out, const struct statx& file) {
    struct statx folder;
    if (statx(out.folderFd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &folder) != 0) return false;
    if ((folder.stx_attributes & (STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE)) != 0)
        return refuse(out, OutputRefusal::folderLocked, EPERM);
    if (access(out.folder.c_str(), W_OK | X_OK) != 0)
        return errno == EACCES ? refuse(out, OutputRefusal::folderNotWritable, EACCES) : false;
    if (!out.exists) return true;
    if ((file.stx_attributes & STATX_ATTR_IMMUTABLE) != 0) return refuse(out, OutputRefusal::immutable, EPERM);
    if ((file.stx_attributes & STATX_ATTR_APPEND) != 0) return refuse(out, OutputRefusal::appendOnly, EPERM);
    if ((file.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) return refuse(out, OutputRefusal::mountPoint, EBUSY);
    if (file.stx_nlink > 1) {
        out.links = static_cast<long>(file.stx_nlink) - 1;
        return refuse(out, OutputRefusal::hardLinks, EMLINK);
    }
    // Writing into a file needs the right to write it, though a rename would not ask for it.
    if (access(out.finalName.c_str(), W_OK) != 0) return false;
    // A sticky folder (like /tmp) lets only the file's owner, the folder's owner or root replace
    // a file.
    const uid_t me = geteuid();
    if ((folder.stx_mode & S_ISVTX) != 0 && me != 0 && file.stx_uid != me && folder.stx_uid != me) {
        errno = EPERM;
        return false;
    }
    return true;
}

// The replaced file's extended attributes (its ACLs among them) on the new file. Those of the
// security namespace are the system's to set, for a new file as for the old.
bool copyAttributes(const std::string& from, int to) {
    const ssize_t size = llistxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return size == 0 || errno == ENOTSUP;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed = llistxattr(from.c_str(), names.data(), names.size());
    if (listed < 0) return false;
    for (std::size_t at = 0; at < static_cast<std::size_t>(listed); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        if (std::strncmp(name, "security.", 9) == 0) continue;
        const ssize_t length = lgetxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) return false;
        std::string value(static_cast<std::size_t>(length), '\0');
        const ssize_t read = lgetxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0 || fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0) != 0) return false;
    }
    return true;
}

// The new file in the folder of the file it will replace, with what writing into that file would
// have kept: its permissions (but set-user-ID and set-group-ID, which an ordinary user's write
// clears), its owner and group where this user may give them (the group alone when the owner
// cannot be kept) and its extended attributes; a new file's 0666 less the umask.
bool openReplacement(OutputFile& out) {
    out.finalName = out.target;
    if (!followLinks(out.finalName)) return false;
    out.folder = folderOf(out.finalName);
    out.entry = lastNameOf(out.finalName);
    if (out.entry.empty()) return refuse(out, OutputRefusal::none, EISDIR);
    out.folderFd = open(out.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (out.folderFd < 0) return false;
    struct statx status {};
    out.exists = statx(out.folderFd, out.entry.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) == 0;
    if (!out.exists && errno != ENOENT) return false;
    if (!mayReplace(out, status)) return false;
    const mode_t mode = out.exists ? status.stx_mode & 0777 : newFileMode();
    int fd = openat(out.folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Only a file system without unnamed files is a reason for the aside file.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    // The name at the end comes through /proc but for root: without it, the aside file it is.
    if (fd >= 0 && geteuid() != 0 && access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) != 0) {
        close(fd);
        fd = -1;
    }
    out.unnamed = fd >= 0;
    if (fd < 0)
        fd = enterAside(out, [mode](int folder, const char* name) {
            return openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        });
    if (fd < 0) return false;
    if (out.exists && fchown(fd, status.stx_uid, status.stx_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), status.stx_gid) != 0)
        errno = 0;
    if (fchmod(fd, mode) == 0 && (!out.exists || copyAttributes(out.finalName, fd))) out.file = fdopen(fd, "wb");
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

bool openDescriptor(OutputFile& out, int named, bool standardErrorClosed) {
    out.way = OutputWay::descriptor;
    const int flags = fcntl(named, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || (named == 2 && standardErrorClosed)) {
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
    char real[PATH_MAX];
    if (realpath(folderOf(name).c_str(), real) == nullptr) return name;
    return std::string(real) + "/" + lastNameOf(name);
}

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// --- the last step --------------------------------------------------------------------------

// Gives the new content its aside name, where it has none yet.
bool nameNewContent(OutputFile& out) {
    if (!out.unnamed) return true;
    const int fd = fileno(out.file);
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const int named = enterAside(out, [fd, &proc](int folder, const char* name) {
        // Naming a descriptor takes a capability that only root has; others go through /proc.
        if (linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
        if (errno != ENOENT) return -1;
        return linkat(AT_FDCWD, proc.c_str(), folder, name, AT_SYMLINK_FOLLOW);
    });
    if (named < 0) return false;
    std::fclose(out.file);
    out.file = nullptr;
    out.unnamed = false;
    return true;
}

// Exchanges two names of one folder. Where the file system cannot, `b` gets a third name
// first, so that it never goes missing: three steps in place of one, each undone if the next
// fails.
bool exchangeNames(int folder, const char* a, const char* b) {
    if (renameat2(folder, a, folder, b, RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    char third[ASIDE_NAME_SIZE];
    int linked = -1;
    for (int attempt = 0; linked < 0 && attempt < 100; ++attempt) {
        if (!randomAsideName(third)) return false;
        linked = linkat(folder, b, folder, third, 0);
        if (linked < 0 && errno != EEXIST) return false;
    }
    if (linked < 0) return false;
    if (renameat(folder, a, folder, b) != 0) {
        const int error = errno;
        unlinkat(folder, third, 0);
        errno = error;
        return false;
    }
    if (renameat(folder, third, folder, a) != 0) {
        // b holds a's content now and third b's: b's old content goes back, a's content is lost.
        const int error = errno;
        renameat(folder, third, folder, b);
        errno = error;
        return false;
    }
    return true;
}

// Puts the new content in place: an existing file's old content then has the aside name.
bool placeNewContent(OutputFile& out) {
    if (out.exists) {
        if (!exchangeNames(out.folderFd, out.aside.c_str(), out.entry.c_str())) return false;
        leaveSlot(out);
        return true;
    }
    // A file made meanwhile under the name is not replaced unseen.
    const bool placed = renameat2(out.folderFd, out.aside.c_str(), out.folderFd, out.entry.c_str(), RENAME_NOREPLACE) == 0 ||
                        (errno == EINVAL && renameat(out.folderFd, out.aside.c_str(), out.folderFd, out.entry.c_str()) == 0);
    if (!placed) return false;
    leaveSlot(out);
    out.aside.clear();
    return true;
}

// Undoes placeNewContent: the old content back in place (or no file, where none was), and the
// new content removed.
bool putBack(OutputFile& out) {
    if (!out.exists) return unlinkat(out.folderFd, out.entry.c_str(), 0) == 0;
    if (!exchangeNames(out.folderFd, out.aside.c_str(), out.entry.c_str())) return false;
    if (unlinkat(out.folderFd, out.aside.c_str(), 0) != 0) return false;
    out.aside.clear();
    return true;
}

bool endingSignalPending() {
    sigset_t pending;
    sigpending(&pending);
    for (int signal = 1; signal < NSIG; ++signal)
        if (endsByDefault(signal) && sigismember(&pending, signal) == 1) return true;
    return false;
}

std::string asidePath(const OutputFile& out) { return out.folder + "/" + out.aside; }

// Takes one step of the commit for each file that is replaced, in order: the index of the first
// that failed (errno set), or the count of files when none did.
std::size_t stepEach(std::vector<OutputFile>& files, bool (*step)(OutputFile&)) {
    std::size_t done = 0;
    while (done < files.size() && (files[done].way != OutputWay::replace || step(files[done]))) ++done;
    return done;
}

// After the commit: the replaced file's old content goes; false when its aside name stays.
bool dropOldContent(OutputFile& out) {
    const bool dropped = out.aside.empty() || unlinkat(out.folderFd, out.aside.c_str(), 0) == 0;
    if (dropped) out.aside.clear();
    return dropped;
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

bool openOutput(OutputFile& out, const std::string& target, bool standardErrorClosed) {
    out.target = target;
    const int named = namedDescriptor(target);
    if (named >= 0) return openDescriptor(out, named, standardErrorClosed);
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
    // A new file's content reaches the disk before any name leads to it, so that a power cut
    // never leaves a named file without it.
    if (whole && out.way == OutputWay::replace && fdatasync(fileno(out.file)) != 0) {
        whole = false;
        error = errno;
    }
    // An unnamed file stays open until it is named.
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

bool discardOutput(OutputFile& out) {
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
    bool removed = true;
    if (!out.aside.empty()) {
        removed = unlinkat(out.folderFd, out.aside.c_str(), 0) == 0 || errno == ENOENT;
        if (removed) out.aside.clear();
    }
    leaveSlot(out);
    closeFolder(out);
    return removed;
}

std::string targetName(const OutputFile& out) {
    return out.target == STANDARD_OUTPUT ? std::string(_("standard output")) : out.target;
}

CommitReport commitOutputs(std::vector<OutputFile>& files) {
    CommitReport report;
    report.fates.assign(files.size(), OutputFate::asBefore);
    report.kept.assign(files.size(), std::string());
    const SignalsBlocked blocked;
    // A signal that came as the run ended: nothing is replaced, and it ends the program once the
    // signals are let through again.
    report.interrupted = endingSignalPending();
    const std::size_t named = report.interrupted ? 0 : stepEach(files, nameNewContent);
    const std::size_t placed = named == files.size() ? stepEach(files, placeNewContent) : 0;
    report.error = errno;
    if (placed == files.size()) {
        report.committed = true;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (files[i].way == OutputWay::replace && !dropOldContent(files[i])) report.kept[i] = asidePath(files[i]);
        for (OutputFile& out : files) closeFolder(out);
        return report;
    }
    if (!report.interrupted) {
        report.failed = static_cast<int>(named < files.size() ? named : placed);
        report.fates[report.failed] = OutputFate::failed;
    }
    for (std::size_t i = 0; i < placed; ++i)
        if (files[i].way == OutputWay::replace && !putBack(files[i])) {
            report.fates[i] = OutputFate::notPutBack;
            report.kept[i] = files[i].exists ? asidePath(files[i]) : std::string();
            files[i].aside.clear();
        }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!discardOutput(files[i])) {
            report.fates[i] = OutputFate::leftBehind;
            report.kept[i] = asidePath(files[i]);
        }
    errno = report.error;
    return report;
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
    signal(SIGXFSZ, SIG_IGN);
    for (int number = 1; number < NSIG; ++number) {
        struct sigaction before;
        if (number == SIGXFSZ || !endsByDefault(number) || sigaction(number, nullptr, &before) != 0 ||
            before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAsideFilesAndEnd;
        sigfillset(&action.sa_mask);  // one signal at a time, and none while the files go
        action.sa_flags = SA_RESETHAND;
        sigaction(number, &action, nullptr);
    }
}
