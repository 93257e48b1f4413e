// A shim that camsim-replay is run under (LD_PRELOAD) to see its outputs' last step fail and be
// interrupted at every system call it makes there, and to imitate file systems that lack what
// the tool prefers. Each setting is an environment variable:
//   CAMSIM_SHIM_NO_TMPFILE=1    an unnamed file (O_TMPFILE) is refused as unsupported
//   CAMSIM_SHIM_NO_EXCHANGE=1   renameat2 with flags is refused as unsupported
//   CAMSIM_SHIM_LOG=FILE        each counted call appends its name to FILE
//   CAMSIM_SHIM_FAIL_AT=N       the N-th counted call fails with CAMSIM_SHIM_ERRNO (EIO), undone
//   CAMSIM_SHIM_SIGNAL_AT=N:S   signal S is raised just before the N-th counted call
//   CAMSIM_SHIM_AIM=US:S:SLOW   from the first fdatasync (the run's end) a thread sends signal S
//                               to the process after US microseconds, and every counted call from
//                               then on takes SLOW microseconds more, so that the signal lands
//                               somewhere in the last step; with CAMSIM_SHIM_AIM_LOG=FILE, it
//                               appends "blocked" or "open" to FILE: whether the program's thread
//                               had the signal blocked when it was sent
// The counted calls are those that make, name, place or remove files.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::atomic<long> counted{0};
std::atomic<bool> aimed{false};
long slowMicroseconds = 0;

long setting(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atol(value) : otherwise;
}

// Whether the program's own thread blocks the signal now, from its SigBlk line.
bool signalBlocked(int signal) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", getpid(), getpid());
    std::FILE* status = std::fopen(path, "r");
    if (status == nullptr) return false;
    char line[256];
    unsigned long long mask = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "SigBlk: %llx", &mask) == 1) break;
    std::fclose(status);
    return ((mask >> (signal - 1)) & 1) != 0;
}

void* aimSignal(void* argument) {
    // Only the program's own thread may take the signal, as it would from outside.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    const long* aim = static_cast<const long*>(argument);
    usleep(static_cast<useconds_t>(aim[0]));
    const bool blocked = signalBlocked(static_cast<int>(aim[1]));
    kill(getpid(), static_cast<int>(aim[1]));
    if (const char* log = std::getenv("CAMSIM_SHIM_AIM_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", blocked ? "blocked" : "open");
            std::fclose(file);
        }
    }
    return nullptr;
}

void startAim() {
    const char* aim = std::getenv("CAMSIM_SHIM_AIM");
    if (aim == nullptr || aimed.exchange(true)) return;
    static long values[3] = {0, SIGTERM, 0};
    std::sscanf(aim, "%ld:%ld:%ld", &values[0], &values[1], &values[2]);
    slowMicroseconds = values[2];
    pthread_t thread;
    pthread_create(&thread, nullptr, aimSignal, values);
    pthread_detach(thread);
}

// Counts the call; true when it is to fail (errno set).
bool faultHere(const char* name) {
    const long number = ++counted;
    if (const char* log = std::getenv("CAMSIM_SHIM_LOG")) {
        if (std::FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%ld %s\n", number, name);
            std::fclose(file);
        }
    }
    if (slowMicroseconds > 0) usleep(static_cast<useconds_t>(slowMicroseconds));
    if (const char* signal = std::getenv("CAMSIM_SHIM_SIGNAL_AT")) {
        long at = 0, which = SIGTERM;
        std::sscanf(signal, "%ld:%ld", &at, &which);
        if (at == number) raise(static_cast<int>(which));
    }
    if (setting("CAMSIM_SHIM_FAIL_AT", 0) == number) {
        errno = static_cast<int>(setting("CAMSIM_SHIM_ERRNO", EIO));
        return true;
    }
    return false;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int openatShim(const char* real, int folder, const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE && setting("CAMSIM_SHIM_NO_TMPFILE", 0) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    if ((flags & (O_TMPFILE | O_CREAT)) != 0 && faultHere("openat")) return -1;
    return next<int (*)(int, const char*, int, ...)>(real)(folder, path, flags, mode);
}

}  // namespace

extern "C" {

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return openatShim("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
    va_end(arguments);
    return openatShim("openat64", folder, path, flags, mode);
}

int fdatasync(int fd) {
    startAim();
    if (faultHere("fdatasync")) return -1;
    return next<int (*)(int)>("fdatasync")(fd);
}

int fchown(int fd, uid_t owner, gid_t group) {
    if (faultHere("fchown")) return -1;
    return next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchmod(int fd, mode_t mode) {
    if (faultHere("fchmod")) return -1;
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    if (faultHere("fsetxattr")) return -1;
    return next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value, size, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    if (faultHere("linkat")) return -1;
    return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder, to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    if (faultHere("renameat")) return -1;
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (flags != 0 && setting("CAMSIM_SHIM_NO_EXCHANGE", 0) != 0) {
        errno = EINVAL;
        return -1;
    }
    if (faultHere("renameat2")) return -1;
    return next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(fromFolder, from, toFolder, to,
                                                                                         flags);
}

int rename(const char* from, const char* to) {
    if (faultHere("rename")) return -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to) {
    if (faultHere("link")) return -1;
    return next<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path) {
    if (faultHere("unlink")) return -1;
    return next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int folder, const char* path, int flags) {
    if (faultHere("unlinkat")) return -1;
    return next<int (*)(int, const char*, int)>("unlinkat")(folder, path, flags);
}
}
