// camsim-replay's outputs on Windows: a regular file gets its new content in an aside file of
// its own folder, put in its place once whole by ReplaceFileW (which keeps the old file's
// attributes and security) or, for a new file, MoveFileExW; Ctrl+C, Ctrl+Break and closing the
// console remove the aside files before the program ends. Names are UTF-8, passed to Windows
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

namespace {

// The aside files that exist, in fixed storage that the console handler (another thread) reads.
constexpr int ASIDE_SLOTS = 16;
struct AsideSlot {
    wchar_t path[MAX_PATH + 64];
    std::atomic<bool> used{false};
};
AsideSlot asideSlots[ASIDE_SLOTS];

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
    for (AsideSlot& slot : asideSlots)
        if (slot.used) DeleteFileW(slot.path);
    return FALSE;  // the default handler then ends the program
}

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    if (slash == std::string::npos) return name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : ".";
    return slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
}

bool openDescriptor(OutputFile& out, int named) {
    out.way = OutputWay::descriptor;
    if (named == 0) {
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
    out.temporary = narrow;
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

}  // namespace

int namedDescriptor(const std::string& target) {
    if (target == STANDARD_OUTPUT || target == "/dev/stdout") return 1;
    if (target == "/dev/stderr") return 2;
    if (target == "/dev/stdin") return 0;
    return -1;
}

bool openOutput(OutputFile& out, const std::string& target) {
    out.target = target;
    const int named = namedDescriptor(target);
    if (named >= 0) return openDescriptor(out, named);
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

bool commitOutput(OutputFile& out) {
    if (out.way != OutputWay::replace) return true;
    const std::wstring aside = wide(out.temporary), target = wide(out.finalName);
    bool placed = out.exists && ReplaceFileW(target.c_str(), aside.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                             nullptr, nullptr) != 0;
    if (!placed) placed = MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!placed) return failed();
    // The new file is the target's now, shown as the old one was (ReplaceFileW keeps its
    // attributes; a new file drops the aside file's hidden mark).
    if (!out.exists) SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    asideSlots[out.slot].used = false;
    out.slot = -1;
    out.temporary.clear();
    return true;
}

void discardOutput(OutputFile& out) {
    if (out.file != nullptr) std::fclose(out.file);
    out.file = nullptr;
    if (!out.temporary.empty()) DeleteFileW(wide(out.temporary).c_str());
    if (out.slot >= 0) asideSlots[out.slot].used = false;
    out.slot = -1;
    out.temporary.clear();
}

std::string targetName(const OutputFile& out) {
    return out.target == STANDARD_OUTPUT ? std::string("standard output") : out.target;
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
