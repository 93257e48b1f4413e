// camsim-replay's outputs on Windows: a regular file gets its new content in an aside file of
// its own folder, put in its place once all are whole by ReplaceFileW (which keeps the old file's
// attributes and security, and its old content under a backup name until every output is in
// place, so that a failure puts the earlier ones back) or, for a new file, MoveFileExW; Ctrl+C,
// Ctrl+Break and closing the console wait for that last step, then remove the aside files of new
// content before the program ends. Names are UTF-8, passed to Windows
// as UTF-16. "-" and /dev/stdout are standard output, written as it stands; a device (NUL,
// CON) is written directly.
#include "tools/replay/output_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include "messages/messages.h"

namespace {

// The aside files that exist, in fixed storage that the console handler (another thread) reads.
constexpr int ASIDE_SLOTS = 16;
struct AsideSlot {
    wchar_t path[MAX_PATH + 64];
    std::atomic<bool> used{false};
};
AsideSlot asideSlots[ASIDE_SLOTS];
// The last step is running: the console handler waits for it, as signals wait on Linux.
std::atomic<bool> committing{false};

std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<std::size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

// errno for the last Windows error, as the Linux calls would have set it.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    default: return EIO;
    }
}

bool failed() {
    errno = errnoOf(GetLastError());
    return false;
}

BOOL WINAPI removeAsideFiles(DWORD) {
    while (committing) Sleep(1);
    for (AsideSlot& slot : asideSlots)
        if (slot.used) DeleteFileW(slot.path);
    return FALSE;  // the default handler then ends the program
}

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    if (slash == std::string::npos) return name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : ".";
    return slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
}

bool openDescriptor(OutputFile& out, int named, bool standardErrorClosed) {
    out.way = OutputWay::descriptor;
    if (named == 0 || (named == 2 && standardErrorClosed)) {
        errno = EBADF;
        return false;
    }
    // A copy of the descriptor, so that closing the output leaves the caller's open.
    const int fd = _dup(named);
    if (fd < 0) return false;
    _setmode(fd, _O_BINARY);
    out.file = _fdopen(fd, "wb");
    if (out.file == nullptr) _close(fd);
    return out.file != nullptr;
}

// The aside file: a new hidden file beside the target, deleted on close if the program ends
// first (the console handler only marks it so while this thread still writes it).
bool openReplacement(OutputFile& out) {
    out.finalName = out.target;
    out.folder = folderOf(out.target);
    const std::wstring target = wide(out.target);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    out.exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (out.exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        errno = EACCES;
        return false;
    }
    int free = 0;
    while (free < ASIDE_SLOTS && asideSlots[free].used) ++free;
    if (free == ASIDE_SLOTS) {
        errno = EMFILE;
        return false;
    }
    const std::wstring folder = wide(out.folder);
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        const unsigned tag = (GetCurrentProcessId() * 7919U + GetTickCount() + attempt * 104729U) % 1000000U;
        wchar_t name[32];
        std::swprintf(name, 32, L"\\.camsim-replay.%06u", tag);
        const std::wstring path = folder + name;
        if (path.size() >= sizeof asideSlots[free].path / sizeof(wchar_t)) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::wcscpy(asideSlots[free].path, path.c_str());
        asideSlots[free].used = true;
        handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            asideSlots[free].used = false;
            if (GetLastError() != ERROR_FILE_EXISTS) return failed();
        }
    }
    if (handle == INVALID_HANDLE_VALUE) return failed();
    out.slot = free;
    char narrow[(MAX_PATH + 64) * 4];
    WideCharToMultiByte(CP_UTF8, 0, asideSlots[free].path, -1, narrow, sizeof narrow, nullptr, nullptr);
    out.aside = narrow + out.folder.size() + 1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd >= 0) out.file = _fdopen(fd, "wb");
    if (out.file == nullptr) {
        if (fd >= 0)
            _close(fd);
        else
            CloseHandle(handle);
        discardOutput(out);
        errno = EIO;
        return false;
    }
    return true;
}

// The file a name leads to: its volume and index.
bool identity(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
    const int fd = namedDescriptor(name);
    HANDLE handle = fd >= 0 ? reinterpret_cast<HANDLE>(_get_osfhandle(fd))
                            : CreateFileW(wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    if (fd < 0) CloseHandle(handle);
    return known;
}

std::wstring fullPath(const std::string& name) {
    wchar_t path[32768];
    const DWORD length = GetFullPathNameW(wide(name).c_str(), 32768, path, nullptr);
    std::wstring full(path, length < 32768 ? length : 0);
    CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
}

std::string asidePath(const OutputFile& out) { return out.folder + "\\" + out.aside; }

void leaveSlot(OutputFile& out) {
    if (out.slot >= 0) asideSlots[out.slot].used = false;
    out.slot = -1;
}

// Puts the closed new file in place of its target; an existing target's old content goes to
// `backup` until every output is in place.
bool place(OutputFile& out, std::string& backup) {
    const std::wstring aside = wide(asidePath(out)), target = wide(out.target);
    if (!out.exists) {
        if (MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) == 0) return failed();
        // The new file is the target's now, shown as any new file (the aside file was hidden).
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    } else {
        backup = asidePath(out) + ".old";  // beside a name of its own that no one else took
        if (ReplaceFileW(target.c_str(), aside.c_str(), wide(backup).c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr) == 0) {
            backup.clear();
            return failed();
        }
    }
    leaveSlot(out);
    out.aside.clear();
    return true;
}

// Undoes place: the old content back in place from its backup (or no file, where none was).
bool putBack(OutputFile& out, std::string& backup) {
    const std::wstring target = wide(out.target);
    if (!out.exists) return DeleteFileW(target.c_str()) != 0;
    if (ReplaceFileW(target.c_str(), wide(backup).c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) == 0)
        return false;
    backup.clear();
    return true;
}

}  // namespace

int namedDescriptor(const std::string& target) {
    if (target == STANDARD_OUTPUT || target == "/dev/stdout") return 1;
    if (target == "/dev/stderr") return 2;
    if (target == "/dev/stdin") return 0;
    return -1;
}

bool openOutput(OutputFile& out, const std::string& target, bool standardErrorClosed) {
    out.target = target;
    const int named = namedDescriptor(target);
    if (named >= 0) return openDescriptor(out, named, standardErrorClosed);
    const std::wstring name = wide(target);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        out.way = OutputWay::direct;
        errno = EISDIR;
        return false;
    }
    // A device (NUL, CON, a serial port) is no file to replace.
    HANDLE probe = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool device = probe != INVALID_HANDLE_VALUE && GetFileType(probe) != FILE_TYPE_DISK;
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    if (device) {
        out.way = OutputWay::direct;
        out.file = _wfopen(name.c_str(), L"wb");
        return out.file != nullptr;
    }
    out.way = OutputWay::replace;
    return openReplacement(out);
}

bool closeOutput(OutputFile& out) {
    errno = 0;
    bool whole = out.error == 0 && std::fflush(out.file) == 0 && !std::ferror(out.file);
    int error = out.error != 0 ? out.error : errno != 0 ? errno : EIO;
    if (std::fclose(out.file) != 0 && whole) {
        whole = false;
        error = errno;
    }
    out.file = nullptr;
    if (!whole) errno = error;
    return whole;
}

bool discardOutput(OutputFile& out) {
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
    bool removed = true;
    if (!out.aside.empty()) {
        removed = DeleteFileW(wide(asidePath(out)).c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
        if (removed) out.aside.clear();
    }
    leaveSlot(out);
    return removed;
}

CommitReport commitOutputs(std::vector<OutputFile>& files) {
    CommitReport report;
    report.fates.assign(files.size(), OutputFate::asBefore);
    report.kept.assign(files.size(), std::string());
    committing = true;
    std::vector<std::string> backups(files.size());
    std::size_t placed = 0;
    while (placed < files.size() && (files[placed].way != OutputWay::replace || place(files[placed], backups[placed])))
        ++placed;
    report.error = errno;
    if (placed == files.size()) {
        report.committed = true;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!backups[i].empty() && DeleteFileW(wide(backups[i]).c_str()) == 0) report.kept[i] = backups[i];
        committing = false;
        return report;
    }
    report.failed = static_cast<int>(placed);
    report.fates[placed] = OutputFate::failed;
    for (std::size_t i = 0; i < placed; ++i)
        if (files[i].way == OutputWay::replace && !putBack(files[i], backups[i])) {
            report.fates[i] = OutputFate::notPutBack;
            report.kept[i] = backups[i];
        }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!discardOutput(files[i])) {
            report.fates[i] = OutputFate::leftBehind;
            report.kept[i] = asidePath(files[i]);
        }
    committing = false;
    errno = report.error;
    return report;
}

std::string targetName(const OutputFile& out) {
    return out.target == STANDARD_OUTPUT ? std::string(_("standard output")) : out.target;
}

bool sameTarget(const std::string& a, const std::string& b) {
    if (a == b) return true;
    BY_HANDLE_FILE_INFORMATION first, second;
    if (identity(a, first) && identity(b, second))
        return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
               first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
    if (namedDescriptor(a) >= 0 || namedDescriptor(b) >= 0) return false;
    return fullPath(a) == fullPath(b);
}

void removeAsideFilesOnSignals() { SetConsoleCtrlHandler(removeAsideFiles, TRUE); }
