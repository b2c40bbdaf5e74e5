// SPDX-License-Identifier: GPL-3.0-or-later
// The PROBELINK_TRACE log: list, open, close, write, read and the EEPROM operations.
#include "TracingBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace probelink {

namespace {

// Forwards USB operations to an inner backend and logs them as text lines, which all go through
// Line. Operations whose line shows a result call the inner backend first; Write and Close log
// first and forward afterwards. When the trace file did not open, Line does nothing and the
// operations still reach the inner backend. The wrapper owns both the inner backend and the file.
const char* Outcome(UsbStatus status) {
    return status == UsbStatus::Ok ? "ok" : "fail";
}

std::string Location(std::uint32_t location) {
    char text[16];
    // Pads to eight digits, so location 0x12 is logged as 00000012.
    std::snprintf(text, sizeof text, "%08" PRIx32, location);
    return text;
}

constexpr mode_t kNewFileMode = 0666;  // less the umask, as fopen creates files

// The trace file opened for appending without waiting: a FIFO without a reader, a terminal
// or another device named as the trace would otherwise hold the first USB operation (or
// receive the trace), so only a regular file or a new one is kept; null and reported else.
std::FILE* OpenTraceFile(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
        std::fprintf(stderr, "ProbeLink: cannot open the trace file \"%s\": %s; tracing is off\n",
                     path.c_str(), std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "ProbeLink: the trace file \"%s\" is not a regular file; tracing is off\n",
                     path.c_str());
        ::close(fd);
        return nullptr;
    }
    // A regular file writes the same either way; plain blocking writes from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        std::fprintf(stderr, "ProbeLink: cannot open the trace file \"%s\": %s; tracing is off\n",
                     path.c_str(), std::strerror(errno));
        ::close(fd);
    }
    return file;
}

}  // namespace

std::string HexBytes(const std::uint8_t* data, std::uint32_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Two digits and a separator per byte; the count is widened first so the product is not
    // computed in 32 bits.
    text.reserve(std::size_t{count} * 3);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The separator goes before each byte except the first, so there is no trailing space and
        // a count of 0 gives an empty string.
        if (i) text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return text;
}

TracingBackend::TracingBackend(std::unique_ptr<UsbBackend> inner, const std::string& path)
    : inner_(std::move(inner)), file_(OpenTraceFile(path)) {}

TracingBackend::~TracingBackend() {
    if (file_) std::fclose(file_);
}

void TracingBackend::Line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    // Flushing after each line keeps the trace up to date even if the process dies in a later
    // operation.
    std::fflush(file_);
}

UsbStatus TracingBackend::ListLocations(std::uint32_t* locations, int capacity, int* count) {
    const UsbStatus status = inner_->ListLocations(locations, capacity, count);
    // On failure neither the count nor the locations are read, as the backend may not have set
    // them.
    if (status != UsbStatus::Ok) {
        Line("list fail");
        return status;
    }
    std::string text = "list " + std::to_string(*count);
    // The count may exceed the capacity, but only `capacity` entries were filled: 5 attached with
    // room for 2 logs the count 5 and two locations.
    const int shown = *count < capacity ? *count : capacity;
    // Listed locations are numbers like the count (decimal); open lines name the one opened in hex.
    for (int i = 0; i < shown; ++i) text += ' ' + std::to_string(locations[i]);
    Line(text);
    return status;
}

UsbStatus TracingBackend::OpenByLocation(std::uint32_t location, UsbHandle* handle) {
    const UsbStatus status = inner_->OpenByLocation(location, handle);
    Line("open " + Location(location) + ' ' + Outcome(status));
    return status;
}

UsbStatus TracingBackend::SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) {
    return inner_->SetTimeouts(handle, readMs, writeMs);
}

UsbStatus TracingBackend::Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                               std::uint32_t* received) {
    *received = 0;
    const UsbStatus status = inner_->Read(handle, buffer, count, received);
    // Limits the dump to the buffer size, even if the backend reports more bytes than were
    // requested.
    const std::uint32_t got = *received <= count ? *received : count;
    std::string text = "read " + std::to_string(count);
    // The requested count comes first, then what arrived, so a short read shows as fewer bytes
    // than the number before them.
    if (got) text += ' ' + HexBytes(buffer, got);
    Line(text);
    return status;
}

UsbStatus TracingBackend::Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                                std::uint32_t* written) {
    // Logged before the call, so the line exists even if the write never returns; it shows the
    // bytes handed over, not the outcome.
    Line("write " + HexBytes(data, count));
    return inner_->Write(handle, data, count, written);
}

UsbStatus TracingBackend::Close(UsbHandle handle) {
    Line("close");
    return inner_->Close(handle);
}

UsbStatus TracingBackend::ReadEE(UsbHandle handle, std::uint32_t word, std::uint16_t* value) {
    const UsbStatus status = inner_->ReadEE(handle, word, value);
    // The value is read only after success; otherwise the word "fail" takes its place.
    Line("ee-read " + std::to_string(word) + ' ' +
         (status == UsbStatus::Ok ? std::to_string(*value) : std::string("fail")));
    return status;
}

UsbStatus TracingBackend::WriteEE(UsbHandle handle, std::uint32_t word, std::uint16_t value) {
    const UsbStatus status = inner_->WriteEE(handle, word, value);
    Line("ee-write " + std::to_string(word) + ' ' + std::to_string(value) + ' ' + Outcome(status));
    return status;
}

UsbStatus TracingBackend::EraseEE(UsbHandle handle) {
    const UsbStatus status = inner_->EraseEE(handle);
    Line(std::string("ee-erase ") + Outcome(status));
    return status;
}

}  // namespace probelink
