// The libftdi1 backend.
#include "FtdiBackend.h"

namespace probelink {

namespace {

constexpr int kBusShift = 24;
constexpr int kPortBits = 4;
constexpr std::uint32_t kMaxPortDigit = 15;
constexpr std::size_t kMaxPortDigits = 6;
constexpr std::uint32_t kPathMask = (std::uint32_t{1} << kBusShift) - 1;
constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

class FtdiBackend : public UsbBackend {
public:
    UsbStatus ListLocations(std::uint32_t*, int, int* count) override {
        *count = 0;
        return UsbStatus::Ok;
    }
    UsbStatus OpenByLocation(std::uint32_t, UsbHandle*) override { return UsbStatus::DeviceNotFound; }
    UsbStatus SetTimeouts(UsbHandle, std::uint32_t, std::uint32_t) override { return UsbStatus::InvalidHandle; }
    UsbStatus Read(UsbHandle, std::uint8_t*, std::uint32_t, std::uint32_t* received) override {
        *received = 0;
        return UsbStatus::InvalidHandle;
    }
    UsbStatus Write(UsbHandle, const std::uint8_t*, std::uint32_t, std::uint32_t* written) override {
        *written = 0;
        return UsbStatus::InvalidHandle;
    }
    UsbStatus Close(UsbHandle) override { return UsbStatus::InvalidHandle; }
    UsbStatus ReadEE(UsbHandle, std::uint32_t, std::uint16_t*) override { return UsbStatus::InvalidHandle; }
    UsbStatus WriteEE(UsbHandle, std::uint32_t, std::uint16_t) override { return UsbStatus::InvalidHandle; }
    UsbStatus EraseEE(UsbHandle) override { return UsbStatus::InvalidHandle; }
};

}  // namespace

std::uint32_t LocationFromPortPath(std::uint8_t bus, const std::vector<std::uint8_t>& ports) {
    bool fits = ports.size() <= kMaxPortDigits;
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
        for (std::uint8_t p : ports) hash = (hash ^ p) * kFnvPrime;
        path = hash & kPathMask;
    }
    return (std::uint32_t{bus} << kBusShift) | path;
}

std::unique_ptr<UsbBackend> CreateFtdiBackend() { return std::make_unique<FtdiBackend>(); }

}  // namespace probelink
