#include "engine/io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace bv {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string sizeText(std::size_t bytes) {
    return bytes >= (1u << 20) ? fmt::format("{} MB", bytes >> 20) : fmt::format("{} bytes", bytes);
}

}  // namespace

bool readInputFile(const std::filesystem::path& file, std::size_t limit, std::string& text,
                   std::string& why) {
    text.clear();
    // Non-blocking, so that opening a FIFO returns at once; the kind is then taken from the open
    // file itself, so a file swapped after a look at its name cannot slip through.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = fmt::format("cannot be read ({})", std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        why = fmt::format("cannot be read ({})", std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                  : fmt::format("is {}, not a regular file", kindOf(st.st_mode));
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        why = fmt::format("is larger than {}", sizeText(limit));
    } else {
        // Up to one byte past the limit: a file that grew since fstat is still refused.
        text.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        ok = true;
        while (true) {
            if (got == text.size()) {
                if (text.size() > limit) break;
                text.resize(std::min(limit + 1, text.size() * 2 + 4096));
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                why = fmt::format("cannot be read ({})", std::strerror(errno));
                ok = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (ok && got > limit) {
            why = fmt::format("is larger than {}", sizeText(limit));
            ok = false;
        }
        text.resize(ok ? got : 0);
    }
    ::close(fd);
    return ok;
}

}  // namespace bv
