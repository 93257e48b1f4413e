#include "tools/replay/outputs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "display/cp866.h"
#include "display/present.h"
#include "tools/replay/utf8.h"

bool openAside(AsideFile& aside, const std::string& target) {
    aside.target = target;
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
    whole = std::fclose(aside.file) == 0 && whole;
    aside.file = nullptr;
    if (!whole) errno = error;
    return whole;
}

bool renameAside(AsideFile& aside) {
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

bool writePagePng(std::FILE* file, const Display& d, int page) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    pageToRgba(d.pixels[page], DEFAULT_PALETTE, rgba.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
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
