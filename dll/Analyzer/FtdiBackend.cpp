// SPDX-License-Identifier: GPL-3.0-or-later
// The libftdi1 backend: the named instruments among the USB devices libusb lists, opened
// with libftdi1 by location; every other device is left alone.
#include "FtdiBackend.h"

#include <ftdi.h>
#include <libusb.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "InstrumentIdentity.h"

namespace probelink {

namespace {

constexpr int kMaxPortPath = 7;  // USB 3 allows up to seven tiers below the root

constexpr int kBusShift = 24;
constexpr int kPortBits = 4;
constexpr std::uint32_t kMaxPortDigit = 15;
// Six digits of 4 bits fill exactly the 24 bits below the bus byte; a seventh would need a
// negative shift.
constexpr std::size_t kMaxPortDigits = 6;
constexpr std::uint32_t kPathMask = (std::uint32_t{1} << kBusShift) - 1;
constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// The chip's own request that writes one EEPROM word (value = content, index = word). libftdi1's
// word-write call refuses every word below 0x80, where the calibration words lie, so the
// request is sent as is; bounded so that a stalled chip cannot hold the write for ever.
constexpr std::uint8_t kVendorRequestOut = 0x40;
constexpr std::uint8_t kWriteEepromWordRequest = 0x91;
constexpr unsigned int kEepromWriteTimeoutMs = 10000;

// A write the chip does not take within this time fails, and the instrument counts as lost:
// a timeout of 0 would let an instrument that stops taking data hold the write for ever.
constexpr int kBoundedWriteTimeoutMs = 10000;
constexpr int kMaxSerialBytes = 128;

std::uint32_t LocationOf(libusb_device* device) {
    std::uint8_t ports[kMaxPortPath] = {};
    const int depth = libusb_get_port_numbers(device, ports, kMaxPortPath);
    if (depth < 0) return 0;
    return LocationFromPortPath(libusb_get_bus_number(device),
                                std::vector<std::uint8_t>(ports, ports + depth));
}

std::string LocationText(std::uint32_t location) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, location);
    return text;
}

// One open instrument: libftdi1's context, and where it sits so that a stalled write can
// keep it from being opened again until it is plugged in anew.
struct OpenInstrument {
    ftdi_context* context = nullptr;
    std::uint32_t location = 0;
    std::uint8_t address = 0;
    bool stalled = false;
};

class FtdiBackend : public UsbBackend {
  public:
    explicit FtdiBackend(InstrumentNames names) : names_(std::move(names)) {}
    ~FtdiBackend() override {
        for (auto& [handle, open] : open_) Release(open.context);
        if (listContext_) libusb_exit(listContext_);
    }
    FtdiBackend(const FtdiBackend&) = delete;
    FtdiBackend& operator=(const FtdiBackend&) = delete;

    UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override {
        *count = 0;
        if (!listContext_ && libusb_init(&listContext_) != 0) {
            listContext_ = nullptr;
            return UsbStatus::OtherError;
        }
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(listContext_, &list);
        if (n < 0) return UsbStatus::IoError;
        int found = 0;
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint32_t location = InstrumentLocation(list[i], true);
            if (location == 0) continue;
            if (found < capacity) locations[found] = location;
            ++found;
        }
        libusb_free_device_list(list, 1);
        *count = found;
        return UsbStatus::Ok;
    }

    UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) override {
        ftdi_context* context = ftdi_new();
        if (!context) return UsbStatus::OtherError;
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(context->usb_ctx, &list);
        UsbStatus status = UsbStatus::DeviceNotFound;
        OpenInstrument open{context, location, 0, false};
        for (ssize_t i = 0; n > 0 && i < n; ++i) {
            // Only a named instrument is opened: libftdi1 detaches the kernel's driver from
            // the device it opens, which would take a serial adapter from its program.
            if (InstrumentLocation(list[i], false) != location) continue;
            open.address = libusb_get_device_address(list[i]);
            const auto stalled = stalled_.find(location);
            if (stalled != stalled_.end() && stalled->second == open.address) {
                status = UsbStatus::DeviceNotOpened;  // lost until it is plugged in again
            } else {
                status =
                    ftdi_usb_open_dev(context, list[i]) == 0 ? UsbStatus::Ok : UsbStatus::DeviceNotOpened;
            }
            break;
        }
        if (n >= 0) libusb_free_device_list(list, 1);
        if (status != UsbStatus::Ok) {
            ftdi_free(context);
            return status;
        }
        *handle = nextHandle_++;
        open_[*handle] = open;
        return UsbStatus::Ok;
    }

    UsbStatus SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override {
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        context->usb_read_timeout = static_cast<int>(readMs);
        context->usb_write_timeout = writeMs == 0 ? kBoundedWriteTimeoutMs : static_cast<int>(writeMs);
        return UsbStatus::Ok;
    }

    // Reads until `count` bytes arrived or the read timeout passed since the call began.
    UsbStatus Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                   std::uint32_t* received) override {
        *received = 0;
        OpenInstrument* open = FindOpen(handle);
        if (!open) return UsbStatus::InvalidHandle;
        if (open->stalled) return UsbStatus::IoError;
        ftdi_context* context = open->context;
        const auto timeout = std::chrono::milliseconds(static_cast<std::uint32_t>(context->usb_read_timeout));
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (*received < count) {
            const int n = ftdi_read_data(context, buffer + *received, static_cast<int>(count - *received));
            if (n < 0) return UsbStatus::IoError;
            *received += static_cast<std::uint32_t>(n);
            if (*received < count && std::chrono::steady_clock::now() >= deadline) break;
        }
        return UsbStatus::Ok;
    }

    UsbStatus Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t* written) override {
        *written = 0;
        OpenInstrument* open = FindOpen(handle);
        if (!open) return UsbStatus::InvalidHandle;
        if (open->stalled) return UsbStatus::IoError;
        const int n = ftdi_write_data(open->context, data, static_cast<int>(count));
        if (n < 0 || static_cast<std::uint32_t>(n) < count) {
            // Not taken within the bounded timeout: the rest of this call fails at once, and the
            // instrument does not open again (so the program sees it lost) until it re-enumerates.
            open->stalled = true;
            stalled_[open->location] = open->address;
            if (n > 0) *written = static_cast<std::uint32_t>(n);
            return UsbStatus::IoError;
        }
        *written = static_cast<std::uint32_t>(n);
        return UsbStatus::Ok;
    }

    UsbStatus Close(UsbHandle handle) override {
        auto it = open_.find(handle);
        if (it == open_.end()) return UsbStatus::InvalidHandle;
        Release(it->second.context);
        open_.erase(it);
        return UsbStatus::Ok;
    }

    UsbStatus ReadEE(UsbHandle handle, std::uint32_t word, std::uint16_t* value) override {
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        // Read into a local, so *value keeps its content when the read fails.
        unsigned short read = 0;
        if (ftdi_read_eeprom_location(context, static_cast<int>(word), &read) != 0) {
            return UsbStatus::EepromFailed;
        }
        *value = read;
        return UsbStatus::Ok;
    }

    UsbStatus WriteEE(UsbHandle handle, std::uint32_t word, std::uint16_t value) override {
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        // The request's index field has 16 bits. Without this test word 0x10000 would be cut to 0
        // and overwrite word 0.
        if (word > UINT16_MAX) return UsbStatus::InvalidParameter;
        // The transfer has no data stage, so libusb returns 0 bytes on success and a negative code
        // on error.
        return libusb_control_transfer(context->usb_dev, kVendorRequestOut, kWriteEepromWordRequest, value,
                                       static_cast<std::uint16_t>(word), nullptr, 0,
                                       kEepromWriteTimeoutMs) == 0
                   ? UsbStatus::Ok
                   : UsbStatus::EepromFailed;
    }

    UsbStatus EraseEE(UsbHandle handle) override {
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        return ftdi_erase_eeprom(context) == 0 ? UsbStatus::Ok : UsbStatus::EepromFailed;
    }

  private:
    // The location of a device that is a named instrument, else 0. A device of another
    // identity is not looked at further; one of the instrument's identity is asked for its
    // serial number only when an instrument is named by serial number.
    std::uint32_t InstrumentLocation(libusb_device* device, bool listing) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(device, &descriptor) != 0) return 0;
        if (!IsInstrumentIdentity(descriptor.idVendor, descriptor.idProduct)) return 0;
        const std::uint32_t location = LocationOf(device);
        if (location == 0) return 0;
        if (names_.NamesLocation(location)) return location;
        if (names_.AnySerial() && names_.NamesSerial(SerialNumber(device, descriptor))) return location;
        if (listing) SayNotNamed(location);
        return 0;
    }

    // The serial number string of a device, read without claiming it or detaching its driver.
    static std::string SerialNumber(libusb_device* device, const libusb_device_descriptor& descriptor) {
        if (descriptor.iSerialNumber == 0) return {};
        libusb_device_handle* handle = nullptr;
        if (libusb_open(device, &handle) != 0) return {};
        unsigned char text[kMaxSerialBytes] = {};
        const int n = libusb_get_string_descriptor_ascii(handle, descriptor.iSerialNumber, text, sizeof text);
        libusb_close(handle);
        return n > 0 ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                     : std::string();
    }

    // Once per location: how to name a device of the instrument's identity that is not named.
    void SayNotNamed(std::uint32_t location) {
        if (!toldNotNamed_.insert(location).second) return;
        const std::string where = LocationText(location);
        std::fprintf(stderr,
                     "ProbeLink: the FTDI device %04x:%04x at location %s is left alone: it is not named as "
                     "the instrument. If it is the instrument, name it once: %s=location:%s (or "
                     "serial:SERIAL), the option --instrument location:%s, or the line "
                     "\"instrument=location:%s\" in %s\n",
                     kInstrumentVendor, kInstrumentProduct, where.c_str(), kInstrumentVariable, where.c_str(),
                     where.c_str(), where.c_str(), "~/.config/korvix/probelink.conf");
    }

    OpenInstrument* FindOpen(UsbHandle handle) {
        auto it = open_.find(handle);
        return it == open_.end() ? nullptr : &it->second;
    }
    ftdi_context* Find(UsbHandle handle) {
        OpenInstrument* open = FindOpen(handle);
        return open ? open->context : nullptr;
    }

    static void Release(ftdi_context* context) {
        // The USB device is closed first, because ftdi_free destroys the context that the close
        // works on.
        ftdi_usb_close(context);
        ftdi_free(context);
    }

    InstrumentNames names_;
    libusb_context* listContext_ = nullptr;
    std::map<UsbHandle, OpenInstrument> open_;
    std::map<std::uint32_t, std::uint8_t> stalled_;  // location -> device address that stalled
    std::set<std::uint32_t> toldNotNamed_;
    // Counts up from 1, so a number just closed is not handed to the next open, and numbering
    // starts past the 0 that Connection holds while closed.
    UsbHandle nextHandle_ = 1;
};

}  // namespace

// Bus 2 with ports {1, 4} gives 0x02140000: 1 lands at bit 20, 4 at bit 16, and the bus byte goes
// on top.
std::uint32_t LocationFromPortPath(std::uint8_t bus, const std::vector<std::uint8_t>& ports) {
    bool fits = ports.size() <= kMaxPortDigits;
    // Port 0 is refused as a digit because it would look like an absent one: {1} and {1, 0} would
    // both give 0x100000.
    for (std::uint8_t p : ports) fits = fits && p >= 1 && p <= kMaxPortDigit;
    std::uint32_t path = 0;
    if (fits) {
        int shift = kBusShift - kPortBits;
        for (std::uint8_t p : ports) {
            path |= std::uint32_t{p} << shift;
            shift -= kPortBits;
        }
    } else {
        std::uint32_t hash = kFnvOffset;
        // FNV-1a over the ports in order; the unsigned product wraps modulo 2^32. It depends on
        // nothing but the path, so search and open compute the same value.
        for (std::uint8_t p : ports) hash = (hash ^ p) * kFnvPrime;
        path = hash & kPathMask;
    }
    return (std::uint32_t{bus} << kBusShift) | path;
}

std::unique_ptr<UsbBackend> CreateFtdiBackend() {
    return CreateFtdiBackend(InstrumentNamesFromEnvironment());
}

std::unique_ptr<UsbBackend> CreateFtdiBackend(InstrumentNames names) {
    return std::make_unique<FtdiBackend>(std::move(names));
}

}  // namespace probelink
