// SPDX-License-Identifier: GPL-3.0-or-later
// An output file written through a temporary file in the target's folder.
#include "base/ExportFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/NumberText.h"
#include "base/TempFileCleanup.h"

namespace {

constexpr int kTempAttempts = 100;
constexpr std::size_t kSmallFileBytes = 4096;
constexpr int kCapSysResource = 24;    // its bit in /proc/self/status's CapEff
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask
constexpr mode_t kPermissionBits = 0777;
constexpr int kMaxLinkHops = 40;  // the system's own limit before ELOOP
// The temporary name keeps at most this much of the target's name, so that a target name
// of the longest length a folder allows still has a temporary name beside it.
constexpr std::size_t kTempStemBytes = 64;

std::atomic<unsigned> tempCounter{0};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The start of a small system file (under /proc or /sys); empty when it cannot be read.
std::string ReadSmallFile(const std::string& path) {
    const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return {};
    char text[kSmallFileBytes];
    const ssize_t n = ::read(in, text, sizeof text - 1);
    ::close(in);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

// Whether the process holds CAP_SYS_RESOURCE, which lets it fill any reserve.
bool HoldsSysResource() {
    const std::string status = ReadSmallFile("/proc/self/status");
    const std::size_t at = status.find("CapEff:");
    if (at == std::string::npos) return false;
    const std::uint64_t caps = std::strtoull(status.c_str() + at + 7, nullptr, 16);
    return ((caps >> kCapSysResource) & 1u) != 0;
}

// Follows symbolic links to the path a save must replace; a link to a file that does not
// exist yet gives that file's path. False when the links go round (or on past the system's
// limit).
bool ResolveLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n < 0) return true;
        link[n] = '\0';
        path = link[0] == '/' ? std::string(link) : FolderOf(path) + link;
    }
    return false;
}

// Whether this process's user may fill the blocks its file system keeps back (ReserveUsable).
bool MayUseReserve(int fd) {
    if (::geteuid() != 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(info.st_dev), minor(info.st_dev));
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* device = std::strrchr(target, '/');
    device = device ? device + 1 : target;
    const std::string options = ReadSmallFile(std::string("/proc/fs/ext4/") + device + "/options");
    return ReserveUsable(true, HoldsSysResource(), options);
}

// The first bytes of the file name, not cut inside a UTF-8 character.
std::string TempStem(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() <= kTempStemBytes) return name;
    std::size_t cut = kTempStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// Makes a finished rename last: the folder's entry is written to the disk too. A file
// system that cannot sync a folder (EINVAL) keeps the rename all the same.
void SyncFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

bool ReserveUsable(bool superuser, bool holdsSysResource, const std::string& ext4Options) {
    if (!superuser || ext4Options.empty()) return false;
    const std::string lines = "\n" + ext4Options + (ext4Options.back() == '\n' ? "" : "\n");
    const auto has = [&](const std::string& line) { return lines.find("\n" + line) != std::string::npos; };
    const bool rootsReserve =
        (!has("resuid=") || has("resuid=0\n")) && (!has("resgid=") || has("resgid=0\n"));
    // resv_strict keeps the reserve for its owner alone, whatever capabilities a process holds.
    return rootsReserve || (holdsSysResource && !has("resv_strict\n"));
}

std::string ByteCountText(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    double scaled = static_cast<double>(bytes);
    int unit = -1;
    while (scaled >= 1000 && unit < 5) scaled /= 1000, ++unit;
    std::string out(text, static_cast<std::size_t>(std::max(n, 0)));
    if (unit >= 0) out += " (" + shell::FormatFixed(scaled, 1) + " " + kUnits[unit] + ")";
    return out;
}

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
    TempFileCleanup::Release(cleanupSlot);
    cleanupSlot = -1;
}

bool ExportFile::Open(std::string& error) {
    resolved = target;
    if (!ResolveLinks(resolved)) {
        error = target + ": " + std::strerror(ELOOP);
        return false;
    }
    struct stat old {};
    const bool exists = ::stat(resolved.c_str(), &old) == 0;
    // A save replaces a file, never a FIFO, a device, a socket or a folder in its place.
    if (exists && !S_ISREG(old.st_mode)) {
        error = (resolved == target ? target : target + " (" + resolved + ")") + " is not a regular file";
        return false;
    }
    if (!exists && errno == ELOOP) {
        error = target + ": " + std::strerror(ELOOP);
        return false;
    }
    const bool replacing = exists;
    const std::string stem = FolderOf(resolved) + TempStem(resolved);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld-%u.tmp", static_cast<long>(::getpid()),
                      tempCounter.fetch_add(1));
        std::string candidate = stem + suffix;
        cleanupSlot = TempFileCleanup::Claim(candidate);
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) {
            temp = std::move(candidate);
            TempFileCleanup::Arm(cleanupSlot);
            if (replacing && ::fchmod(fd, old.st_mode & kPermissionBits) != 0) {
                error = std::strerror(errno);
                Discard();
                return false;
            }
            return true;
        }
        const int openErrno = errno;
        TempFileCleanup::Release(cleanupSlot);
        cleanupSlot = -1;
        errno = openErrno;
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return false;
}

bool ExportFile::CheckRoom(std::uint64_t bytes, std::string& error) {
    if (fd < 0) {
        error = std::strerror(EBADF);
        return false;
    }
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur) {
        error = std::string(std::strerror(EFBIG)) + ": the file needs " + ByteCountText(bytes) +
                ", the file size limit is " + ByteCountText(limit.rlim_cur);
        Discard();
        return false;
    }
    expectedBytes = bytes;
    struct statvfs fs {};
    if (::fstatvfs(fd, &fs) != 0) return true;  // the writes will tell
    // The room this user can fill: the blocks kept back count only for a user they are kept for.
    const std::uint64_t blocks = MayUseReserve(fd) ? fs.f_bfree : fs.f_bavail;
    const std::uint64_t room = blocks * fs.f_frsize;
    if (bytes <= room) return true;
    error = std::string(std::strerror(ENOSPC)) + ": the file needs " + ByteCountText(bytes) + ", " +
            ByteCountText(room) + " free";
    Discard();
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
        data += n;
        size -= static_cast<std::size_t>(n);
        writtenBytes += static_cast<std::uint64_t>(n);
    }
}

bool ExportFile::Commit(std::string& error) {
    if (fd < 0) {
        error = std::strerror(EBADF);
        return false;
    }
    if (writeErrno) {
        error = WriteFailure(writeErrno);
        Discard();
        return false;
    }
    // The bytes reach the disk before the name does, so a crash leaves the old file or the
    // whole new one.
    if (::fsync(fd) != 0) {
        error = WriteFailure(errno);
        Discard();
        return false;
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || ::rename(temp.c_str(), resolved.c_str()) != 0) {
        error = std::strerror(errno);
        Discard();
        return false;
    }
    temp.clear();
    TempFileCleanup::Release(cleanupSlot);
    cleanupSlot = -1;
    committed = true;
    SyncFolder(resolved);
    return true;
}

std::string ExportFile::WriteFailure(int err) const {
    std::string text = std::strerror(err);
    if (err != ENOSPC && err != EDQUOT) return text;
    // The room was there when the save began (or nobody asked): say how far it got.
    text += ": the disk filled while writing " + std::to_string(writtenBytes);
    if (expectedBytes) text += " of " + std::to_string(*expectedBytes);
    return text + " bytes";
}

bool ExportFile::WriteWhole(const std::string& path, const void* data, std::size_t size, std::string& error) {
    ExportFile file(path);
    if (!file.Open(error)) return false;
    file.expectedBytes = size;
    file.Write(static_cast<const char*>(data), size);
    return file.Commit(error);
}
