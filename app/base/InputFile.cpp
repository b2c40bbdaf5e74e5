// SPDX-License-Identifier: GPL-3.0-or-later
// Regular files opened for reading without blocking.
#include "base/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shell {

// Opens a path without waiting, judges what was opened by the descriptor rather than the name, and
// delivers a descriptor, a stdio stream or a bounded byte string. The stream and whole-file
// readers both start from the descriptor opener, so they refuse the same things with the same
// error texts. The name test stands apart: it asks stat and opens nothing.
int OpenRegularFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : kNotARegularFile;
        ::close(fd);
        return -1;
    }
    // A regular file reads the same either way; plain blocking reads from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool NamesNonRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::FILE* OpenRegularStream(const std::string& path, std::string& error) {
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        error = std::strerror(errno);
        ::close(fd);
    }
    return stream;
}

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error) {
    bytes.clear();
    const int fd = OpenRegularFile(path, error);
    if (fd < 0) return false;
    char block[4096];
    bool ok = true;
    // Stops once more than the limit is in: with limit 10, a first read of 4096 bytes ends the
    // loop and is cut to 11 below.
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    if (bytes.size() > limit + 1) bytes.resize(limit + 1);
    ::close(fd);
    return ok;
}

}  // namespace shell
