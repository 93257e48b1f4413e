#include "tools/replay/outputs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "display/cp866.h"
#include "display/present.h"
#include "tools/replay/options.h"
#include "tools/replay/utf8.h"

bool openAside(AsideFile& aside, const std::string& target) {
    aside.target = target;
    if (target == STANDARD_OUTPUT) {
        aside.toStandardOutput = true;
        aside.file = std::tmpfile();
        return aside.file != nullptr;
    }
    std::string name = target + ".XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    aside.temporary = name;
    // mkstemp makes the file private; give it the mode an ordinary new file would have.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    aside.file = fdopen(fd, "wb");
    if (aside.file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(aside.temporary.c_str());
        aside.temporary.clear();
        errno = error;
        return false;
    }
    return true;
}

bool closeAside(AsideFile& aside) {
    errno = 0;
    bool whole = !aside.failed && std::fflush(aside.file) == 0 && !std::ferror(aside.file);
    const int error = errno != 0 ? errno : EIO;
    // The copy for standard output stays open until it is copied.
    if (aside.toStandardOutput) {
        if (!whole) errno = error;
        return whole;
    }
    whole = std::fclose(aside.file) == 0 && whole;
    aside.file = nullptr;
    if (!whole) errno = error;
    return whole;
}

namespace {

bool copyToStandardOutput(AsideFile& aside) {
    std::rewind(aside.file);
    char buffer[65536];
    std::size_t got;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, aside.file)) > 0)
        if (std::fwrite(buffer, 1, got, stdout) != got) break;
    const bool whole = !std::ferror(aside.file) && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!whole && errno == 0) errno = EIO;
    const int error = errno;
    std::fclose(aside.file);
    aside.file = nullptr;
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

bool sameTarget(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a == STANDARD_OUTPUT || b == STANDARD_OUTPUT) return false;
    return directoryEntry(a) == directoryEntry(b);
}

std::string targetName(const AsideFile& aside) {
    return aside.toStandardOutput ? std::string("standard output") : aside.target;
}

bool renameAside(AsideFile& aside) {
    if (aside.toStandardOutput) return copyToStandardOutput(aside);
    if (std::rename(aside.temporary.c_str(), aside.target.c_str()) != 0) return false;
    aside.temporary.clear();
    return true;
}

void discardAside(AsideFile& aside) {
    if (aside.file != nullptr) std::fclose(aside.file);
    aside.file = nullptr;
    if (!aside.temporary.empty()) unlink(aside.temporary.c_str());
    aside.temporary.clear();
}

bool writePagePng(std::FILE* file, const Display& d, int page, GifAspect aspect) {
    constexpr std::size_t RGBA_ROW_BYTES = static_cast<std::size_t>(SCREEN_WIDTH) * 4;
    std::vector<std::uint8_t> native(RGBA_ROW_BYTES * SCREEN_HEIGHT);
    pageToRgba(d.pixels[page], DEFAULT_PALETTE, native.data());
    const int height = gifHeight(aspect);
    std::vector<std::uint8_t> rgba(RGBA_ROW_BYTES * height);
    for (int row = 0; row < height; ++row)
        std::copy_n(native.begin() + static_cast<std::ptrdiff_t>(sourceRow(row, aspect) * RGBA_ROW_BYTES), RGBA_ROW_BYTES,
                    rgba.begin() + static_cast<std::ptrdiff_t>(row * RGBA_ROW_BYTES));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_stdio(&image, file, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

bool writePageText(std::FILE* file, const Display& d, int page) {
    std::string text;
    for (int row = 1; row <= d.screen.textRows; ++row) {
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const char32_t c = CP866_TO_UNICODE[cellCharacter(d, page, row, column)];
            char bytes[3];
            text.append(bytes, encodeUtf8(c == 0 ? U' ' : c, bytes));
        }
        text += '\n';
    }
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}
