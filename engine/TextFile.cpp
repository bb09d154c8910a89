#include "engine/TextFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

std::string readTextFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a pipe does not wait for a writer; the kind is checked on what was
    // opened, not on a name that may change meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw TextFileError(fmt::format("{}: cannot open the file ({})", path, std::strerror(errno)));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw TextFileError(fmt::format("{}: cannot read the file ({})", path, std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) throw TextFileError(fmt::format("{}: is a folder, not a file", path));
    if (!S_ISREG(st.st_mode)) throw TextFileError(fmt::format("{}: is not a regular file", path));
    auto tooLarge = [&] {
        return TextFileError(
            fmt::format("{}: is larger than {} MB", path, maxBytes >> 20 ? maxBytes >> 20 : 1));
    };
    if (static_cast<size_t>(st.st_size) > maxBytes) throw tooLarge();
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) throw tooLarge();
            text.resize(std::min(maxBytes + 1, text.size() + 4096)); // it grew since it was measured
        }
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw TextFileError(fmt::format("{}: cannot read the file ({})", path, std::strerror(errno)));
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) throw tooLarge();
    text.resize(got);
    return text;
}

} // namespace pf
