// The libftdi1 backend against a stand-in USB layer: this executable defines the libusb and
// libftdi1 calls the backend makes, so listing, opening and the EEPROM words can be checked
// without an instrument. The stand-in keeps libftdi1's own rules where the backend depends
// on them: its word-write call refuses every word below 0x80.
#include <ftdi.h>
#include <gtest/gtest.h>
#include <libusb.h>

#include <cstdint>
#include <map>
#include <vector>

#include "Backend.h"
#include "FtdiBackend.h"
#include "ProbeLink.h"

namespace {

constexpr std::uint16_t kFtdiVendor = 0x0403;
constexpr std::uint16_t kOtherVendor = 0x1D6B;
// Vendor requests to the device, host to device and device to host.
constexpr std::uint8_t kVendorOut = 0x40;
// The top bit gives the direction of the transfer, and the rest marks it as a vendor request to
// the device, the same as in kVendorOut.
constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kReadWordRequest = 0x90;
constexpr std::uint8_t kWriteWordRequest = 0x91;
constexpr std::uint8_t kEraseRequest = 0x92;
constexpr int kFirstUnprotectedWord = 0x80;
constexpr std::uint16_t kErased = 0xFFFF;

struct FakeDevice {
    std::uint8_t bus;
    std::vector<std::uint8_t> ports;
    std::uint16_t vendor;
};

// One entry is kept for each transfer made on the opened handle, in order, including those then
// refused as unknown. Tests can thus check what would reach the chip and how often.
struct ControlTransfer {
    std::uint8_t requestType;
    std::uint8_t request;
    std::uint16_t value;
    std::uint16_t index;
    unsigned int timeoutMs;
};

// One instrument on bus 1 behind root port 2, and a hub that is no FTDI device.
std::vector<FakeDevice> devices = {{1, {2}, kFtdiVendor}, {1, {}, kOtherVendor}};
std::vector<ControlTransfer> transfers;
// Holds only the words written since the last erase; an offset that is not in the map reads as
// erased.
std::map<std::uint16_t, std::uint16_t> eeprom;
// Only the addresses of these two tags are used, as handle and context pointers that are not null
// and can be compared.
int handleTag = 0;
int contextTag = 0;

// Undoes the cast made in the device list. The pointers refer to elements of the devices vector,
// so that vector must not grow or shrink while a list is in use.
FakeDevice* AsDevice(libusb_device* device) {
    return reinterpret_cast<FakeDevice*>(device);
}

libusb_device_handle* OpenedHandle() {
    return reinterpret_cast<libusb_device_handle*>(&handleTag);
}

}  // namespace

extern "C" {

int libusb_init(libusb_context** context) {
    *context = reinterpret_cast<libusb_context*>(&contextTag);
    return 0;
}

void libusb_exit(libusb_context*) {}

// The list ends with a null entry, as libusb's does, and the count returned leaves that entry out.
// The array belongs to the caller until libusb_free_device_list deletes it; the devices are not
// copied.
ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list) {
    auto** out = new libusb_device*[devices.size() + 1];
    for (std::size_t i = 0; i < devices.size(); ++i) out[i] = reinterpret_cast<libusb_device*>(&devices[i]);
    out[devices.size()] = nullptr;
    *list = out;
    return static_cast<ssize_t>(devices.size());
}

void libusb_free_device_list(libusb_device** list, int) {
    delete[] list;
}

// Fields other than the vendor stay 0, so the vendor is all that tells the instrument from the hub
// here.
int libusb_get_device_descriptor(libusb_device* device, struct libusb_device_descriptor* descriptor) {
    *descriptor = libusb_device_descriptor{};
    descriptor->idVendor = AsDevice(device)->vendor;
    return 0;
}

// A device with no ports, like the hub, returns 0, which is a valid empty path and not an error. A
// path longer than the buffer is refused whole instead of being cut.
int libusb_get_port_numbers(libusb_device* device, std::uint8_t* ports, int length) {
    const std::vector<std::uint8_t>& path = AsDevice(device)->ports;
    if (static_cast<int>(path.size()) > length) return LIBUSB_ERROR_OVERFLOW;
    for (std::size_t i = 0; i < path.size(); ++i) ports[i] = path[i];
    return static_cast<int>(path.size());
}

std::uint8_t libusb_get_bus_number(libusb_device* device) {
    return AsDevice(device)->bus;
}

// Acts as the chip. A write takes its word from value and its offset from index and moves no data
// bytes, so it succeeds with 0, while a read succeeds with 2, the number of bytes moved.
int libusb_control_transfer(libusb_device_handle* handle, std::uint8_t requestType, std::uint8_t request,
                            std::uint16_t value, std::uint16_t index, unsigned char* data,
                            std::uint16_t length, unsigned int timeoutMs) {
    // A closed context has a null handle, so using it after the close ends here, before anything
    // is recorded.
    if (handle != OpenedHandle()) return LIBUSB_ERROR_NO_DEVICE;
    transfers.push_back({requestType, request, value, index, timeoutMs});
    if (requestType == kVendorOut && request == kWriteWordRequest) {
        eeprom[index] = value;
        return 0;
    }
    if (requestType == kVendorOut && request == kEraseRequest) {
        eeprom.clear();
        return 0;
    }
    if (requestType == kVendorIn && request == kReadWordRequest && length == 2) {
        const auto it = eeprom.find(index);
        const std::uint16_t word = it == eeprom.end() ? kErased : it->second;
        // The low byte goes first: 1700 is 0x06A4 and is sent as A4 06, which
        // ftdi_read_eeprom_location puts together again.
        data[0] = static_cast<unsigned char>(word & 0xFF);
        data[1] = static_cast<unsigned char>(word >> 8);
        return 2;
    }
    // Any request not handled above is answered as a stall, the way a device refuses what it does
    // not know.
    return LIBUSB_ERROR_PIPE;
}

// The empty braces zero the remaining fields, so usb_dev is null until the device is opened. The
// timeouts must not be 0, because libusb takes 0 as no limit.
struct ftdi_context* ftdi_new(void) {
    auto* context = new ftdi_context{};
    context->usb_read_timeout = 5000;
    context->usb_write_timeout = 5000;
    return context;
}

void ftdi_free(struct ftdi_context* context) {
    delete context;
}

// Each open gives out the same handle, so these functions cannot tell two open devices apart.
int ftdi_usb_open_dev(struct ftdi_context* context, libusb_device* device) {
    if (AsDevice(device)->vendor != kFtdiVendor) return -1;
    context->usb_dev = OpenedHandle();
    return 0;
}

int ftdi_usb_close(struct ftdi_context* context) {
    context->usb_dev = nullptr;
    return 0;
}

// Reading 0 bytes without an error is how a silent instrument looks. Together with a write that
// accepts everything, this is enough for tests that exchange no capture data.
int ftdi_read_data(struct ftdi_context*, unsigned char*, int) {
    return 0;
}

int ftdi_write_data(struct ftdi_context*, const unsigned char*, int size) {
    return size;
}

int ftdi_read_eeprom_location(struct ftdi_context* context, int word, unsigned short* value) {
    unsigned char bytes[2] = {};
    if (libusb_control_transfer(context->usb_dev, kVendorIn, kReadWordRequest, 0,
                                static_cast<std::uint16_t>(word), bytes, 2,
                                static_cast<unsigned int>(context->usb_read_timeout)) != 2) {
        return -1;
    }
    *value = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    return 0;
}

// As libftdi1 does it: the words below 0x80 are refused as its checksummed area.
int ftdi_write_eeprom_location(struct ftdi_context* context, int word, unsigned short value) {
    // The refusal comes before any transfer, so a backend that relied on this call for word 5
    // would get -3 and leave the transfer record empty.
    if (word < kFirstUnprotectedWord) return -3;
    return libusb_control_transfer(context->usb_dev, kVendorOut, kWriteWordRequest, value,
                                   static_cast<std::uint16_t>(word), nullptr, 0,
                                   static_cast<unsigned int>(context->usb_write_timeout));
}

int ftdi_erase_eeprom(struct ftdi_context* context) {
    return libusb_control_transfer(context->usb_dev, kVendorOut, kEraseRequest, 0, 0, nullptr, 0,
                                   static_cast<unsigned int>(context->usb_write_timeout)) == 0
               ? 0
               : -1;
}

}  // extern "C"

namespace probelink {
namespace {

// The transfers and the EEPROM map are shared by the whole program, so they are cleared before
// each test. The installed backend is global too and is taken out afterwards, so that no test runs
// on the one before.
class FtdiBackendUsbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        transfers.clear();
        eeprom.clear();
    }
    void TearDown() override { InstallBackend(nullptr); }
};

// The hub is in the device list but must not be counted. Location 0x01200000 is bus 1, port 2;
// 0x01300000 would be port 3, where nothing is attached, so opening it must report that no device
// was found.
TEST_F(FtdiBackendUsbTest, ListsOnlyFtdiDevicesByBusAndPortPath) {
    auto backend = CreateFtdiBackend();
    std::uint32_t locations[16] = {};
    int count = -1;
    ASSERT_EQ(backend->ListLocations(locations, 16, &count), UsbStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(locations[0], 0x01200000u);
    UsbHandle handle = 0;
    EXPECT_EQ(backend->OpenByLocation(0x01300000u, &handle), UsbStatus::DeviceNotFound);
    ASSERT_EQ(backend->OpenByLocation(locations[0], &handle), UsbStatus::Ok);
    EXPECT_EQ(backend->Close(handle), UsbStatus::Ok);
}

// The calibration words all lie below 0x80; each must reach the chip as the vendor
// request that writes one word (value = the word's content, index = its offset).
class FtdiEepromWordTest : public FtdiBackendUsbTest, public ::testing::WithParamInterface<std::uint16_t> {};

// Goes through the exported calls, so the path from LAWriteEE down to the USB request is covered.
// The search comes first and has to find the one instrument that index 0 then addresses.
TEST_P(FtdiEepromWordTest, WordIsWrittenAndReadBack) {
    InstallBackend(CreateFtdiBackend());
    std::int32_t count = 0;
    std::uint32_t locations[16] = {};
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(count, 1);
    const std::uint16_t word = GetParam();
    // The value depends on the offset, as 1705 for word 5, so each case writes content of its own
    // and value and index cannot be mistaken for each other.
    const std::uint16_t value = static_cast<std::uint16_t>(1700 + word);
    ASSERT_EQ(LAWriteEE(0, word, value), 1);
    // Exactly one transfer means that neither the search nor the open touched the EEPROM and that
    // the write was not repeated.
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].requestType, kVendorOut);
    EXPECT_EQ(transfers[0].request, kWriteWordRequest);
    EXPECT_EQ(transfers[0].value, value);
    EXPECT_EQ(transfers[0].index, word);
    EXPECT_GT(transfers[0].timeoutMs, 0u) << "a stalled chip must not hold the write for ever";
    std::uint16_t read = 0;
    ASSERT_EQ(LAReadEE(0, word, &read), 1);
    EXPECT_EQ(read, value);
}

// 0x80 is the first word the library's own write call accepts, so the list covers both sides of
// that limit. The same single request is expected on either side.
INSTANTIATE_TEST_SUITE_P(CalibrationWords, FtdiEepromWordTest,
                         ::testing::Values<std::uint16_t>(0, 1, 2, 3, 4, 5, 100, 101, 102, 0x80));

// A word is written first because the map starts empty: without it the final read would give
// 0xFFFF even if the erase did nothing.
TEST_F(FtdiBackendUsbTest, EraseLeavesEveryWordErased) {
    InstallBackend(CreateFtdiBackend());
    std::int32_t count = 0;
    std::uint32_t locations[16] = {};
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(LAWriteEE(0, 0, 1), 1);
    ASSERT_EQ(LAEraseEE(0), 1);
    std::uint16_t read = 0;
    ASSERT_EQ(LAReadEE(0, 0, &read), 1);
    EXPECT_EQ(read, kErased);
}

}  // namespace
}  // namespace probelink
