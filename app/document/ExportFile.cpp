// An output file written through a temporary file in the target's folder.
#include "document/ExportFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Builds a file beside its target and puts it in place by a rename, so readers of the target do
// not meet a half-written one. The calls go Open, Write as often as needed, then Commit. Write
// keeps the first error for Commit to report. A failed Commit, or destruction without a successful
// one, closes and removes the temporary file.
constexpr int kTempAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

// Shared by all exports of the process. With process id 4711 and counter 1, "out.csv" is written
// as "out.csv.4711-1.tmp".
std::atomic<unsigned> tempCounter{0};

}  // namespace

ExportFile::ExportFile(std::string targetPath) : target(std::move(targetPath)) {}

ExportFile::~ExportFile() {
    if (!committed) Discard();
}

void ExportFile::Discard() {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    if (!temp.empty()) {
        ::unlink(temp.c_str());
        temp.clear();
    }
}

bool ExportFile::Open(std::string& error) {
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()),
                      tempCounter.fetch_add(1));
        std::string candidate = target + suffix;
        // O_EXCL makes the call fail with EEXIST when the name is taken, so an existing file is
        // not overwritten; only that error leads to another try, with the next number.
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) {
            temp = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return false;
}

void ExportFile::Write(const char* data, std::size_t size) {
    if (fd < 0 || writeErrno) return;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            writeErrno = errno;
            return;
        }
        // write may accept fewer bytes than asked, so the loop goes on with the rest.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

bool ExportFile::Commit(std::string& error) {
    if (fd < 0) {
        error = std::strerror(EBADF);
        return false;
    }
    if (writeErrno) {
        error = std::strerror(writeErrno);
        Discard();
        return false;
    }
    const int closed = ::close(fd);
    // Cleared before the result is tested, so that Discard does not close the same descriptor
    // number again.
    fd = -1;
    if (closed != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        Discard();
        return false;
    }
    temp.clear();
    committed = true;
    return true;
}
