// The libftdi1 backend: FTDI devices listed through libusb, opened with libftdi1 by location.
#include "FtdiBackend.h"

#include <ftdi.h>
#include <libusb.h>

#include <chrono>
#include <map>

namespace probelink {

namespace {

// Implements UsbBackend on libusb and libftdi1. Listing and opening both walk the libusb device
// list and compute each device's location from its bus and ports, so a location found by a search
// can be matched again at open. An open yields a number mapped in open_ to its own ftdi_context;
// the later calls look that context up and report InvalidHandle for an unknown number. A context
// lives until Close or the backend's destructor.
constexpr int kFtdiVendor = 0x0403;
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

// Location of a libusb device, or 0 when it is not an FTDI device.
std::uint32_t FtdiLocation(libusb_device* device) {
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != 0) return 0;
    if (descriptor.idVendor != kFtdiVendor) return 0;
    std::uint8_t ports[kMaxPortPath] = {};
    const int depth = libusb_get_port_numbers(device, ports, kMaxPortPath);
    // A negative depth is a libusb error. Depth 0 is accepted and gives a location with only the
    // bus byte set.
    if (depth < 0) return 0;
    return LocationFromPortPath(libusb_get_bus_number(device),
                                std::vector<std::uint8_t>(ports, ports + depth));
}

class FtdiBackend : public UsbBackend {
  public:
    FtdiBackend() = default;
    ~FtdiBackend() override {
        // Frees the contexts whose handles were not closed. Each has its own libusb context from
        // ftdi_new, apart from listContext_, which serves listing only.
        for (auto& [handle, context] : open_) Release(context);
        if (listContext_) libusb_exit(listContext_);
    }
    FtdiBackend(const FtdiBackend&) = delete;
    FtdiBackend& operator=(const FtdiBackend&) = delete;

    UsbStatus ListLocations(std::uint32_t* locations, int capacity, int* count) override {
        *count = 0;
        // Created at the first listing and kept for later ones. After a failed init the pointer
        // goes back to null, so the next call tries again and the destructor has nothing to exit.
        if (!listContext_ && libusb_init(&listContext_) != 0) {
            listContext_ = nullptr;
            return UsbStatus::OtherError;
        }
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(listContext_, &list);
        if (n < 0) return UsbStatus::IoError;
        int found = 0;
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint32_t location = FtdiLocation(list[i]);
            if (location == 0) continue;
            // Counting goes on past the capacity while storing stops: with 18 devices and room for
            // 16, 16 locations are written and *count is 18. The caller must clamp before
            // indexing.
            if (found < capacity) locations[found] = location;
            ++found;
        }
        // The 1 also drops the list's reference on each device. Only plain numbers were kept, so
        // nothing still points into the list.
        libusb_free_device_list(list, 1);
        *count = found;
        return UsbStatus::Ok;
    }

    UsbStatus OpenByLocation(std::uint32_t location, UsbHandle* handle) override {
        ftdi_context* context = ftdi_new();
        if (!context) return UsbStatus::OtherError;
        libusb_device** list = nullptr;
        // Listed in the new context's own libusb session, because ftdi_usb_open_dev opens the
        // device within that session; a device from listContext_ would belong to another one.
        const ssize_t n = libusb_get_device_list(context->usb_ctx, &list);
        UsbStatus status = UsbStatus::DeviceNotFound;
        for (ssize_t i = 0; n > 0 && i < n; ++i) {
            if (FtdiLocation(list[i]) != location) continue;
            // The first match ends the search even if it fails to open, which keeps
            // DeviceNotOpened distinct from DeviceNotFound.
            status = ftdi_usb_open_dev(context, list[i]) == 0 ? UsbStatus::Ok : UsbStatus::DeviceNotOpened;
            break;
        }
        // The list can go while the device is in use, since an open libusb handle holds its own
        // reference. When listing failed there is no list to free.
        if (n >= 0) libusb_free_device_list(list, 1);
        if (status != UsbStatus::Ok) {
            ftdi_free(context);
            return status;
        }
        *handle = nextHandle_++;
        open_[*handle] = context;
        return UsbStatus::Ok;
    }

    UsbStatus SetTimeouts(UsbHandle handle, std::uint32_t readMs, std::uint32_t writeMs) override {
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        context->usb_read_timeout = static_cast<int>(readMs);
        context->usb_write_timeout = static_cast<int>(writeMs);  // 0: no limit
        return UsbStatus::Ok;
    }

    // Reads until `count` bytes arrived or the read timeout passed since the call began.
    UsbStatus Read(UsbHandle handle, std::uint8_t* buffer, std::uint32_t count,
                   std::uint32_t* received) override {
        *received = 0;
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        // The cast back to unsigned undoes the one in SetTimeouts, so a limit above INT_MAX does
        // not turn into a deadline in the past.
        const auto timeout = std::chrono::milliseconds(static_cast<std::uint32_t>(context->usb_read_timeout));
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // ftdi_read_data may return fewer bytes than asked, even 0, when the chip has no more yet.
        // If 6 of 10 bytes arrive, the next round asks for 4 at offset 6.
        while (*received < count) {
            const int n = ftdi_read_data(context, buffer + *received, static_cast<int>(count - *received));
            if (n < 0) return UsbStatus::IoError;
            *received += static_cast<std::uint32_t>(n);
            // Tested after a read, so even a timeout of 0 makes one attempt. Running out of time
            // still ends in Ok with a short count, so callers must compare *received with what
            // they asked for.
            if (*received < count && std::chrono::steady_clock::now() >= deadline) break;
        }
        return UsbStatus::Ok;
    }

    UsbStatus Write(UsbHandle handle, const std::uint8_t* data, std::uint32_t count,
                    std::uint32_t* written) override {
        *written = 0;
        ftdi_context* context = Find(handle);
        if (!context) return UsbStatus::InvalidHandle;
        const int n = ftdi_write_data(context, data, static_cast<int>(count));
        if (n < 0) return UsbStatus::IoError;
        *written = static_cast<std::uint32_t>(n);
        return UsbStatus::Ok;
    }

    UsbStatus Close(UsbHandle handle) override {
        auto it = open_.find(handle);
        if (it == open_.end()) return UsbStatus::InvalidHandle;
        Release(it->second);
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
    ftdi_context* Find(UsbHandle handle) {
        auto it = open_.find(handle);
        return it == open_.end() ? nullptr : it->second;
    }

    static void Release(ftdi_context* context) {
        // The USB device is closed first, because ftdi_free destroys the context that the close
        // works on.
        ftdi_usb_close(context);
        ftdi_free(context);
    }

    libusb_context* listContext_ = nullptr;
    std::map<UsbHandle, ftdi_context*> open_;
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
    return std::make_unique<FtdiBackend>();
}

}  // namespace probelink
