// SPDX-License-Identifier: GPL-3.0-or-later
// The libftdi1 backend against a stand-in USB layer: this executable defines the libusb and
// libftdi1 calls the backend makes, so the device list, opening, writes and the EEPROM words
// can be checked without hardware. The stand-in keeps libftdi1's own rules where the backend
// depends on them: opening a device detaches the kernel's driver from it, and its word-write
// call refuses every word below 0x80.
#include <ftdi.h>
#include <gtest/gtest.h>
#include <libusb.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Backend.h"
#include "FtdiBackend.h"
#include "InstrumentIdentity.h"
#include "ProbeLink.h"

namespace {

constexpr std::uint16_t kFtdiVendor = 0x0403;
constexpr std::uint16_t kInstrumentProduct = 0x6001;
constexpr std::uint16_t kOtherFtdiProduct = 0x6015;
constexpr std::uint16_t kHubVendor = 0x1D6B;
// Vendor requests to the device, host to device and device to host.
constexpr std::uint8_t kVendorOut = 0x40;
constexpr std::uint8_t kVendorIn = 0xC0;
constexpr std::uint8_t kReadWordRequest = 0x90;
constexpr std::uint8_t kWriteWordRequest = 0x91;
constexpr std::uint8_t kEraseRequest = 0x92;
constexpr int kFirstUnprotectedWord = 0x80;
constexpr std::uint16_t kErased = 0xFFFF;
constexpr std::uint8_t kSerialIndex = 3;

struct FakeDevice {
    std::uint8_t bus = 0;
    std::vector<std::uint8_t> ports;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::string serial;        // empty: the device reports none
    bool driverBound = false;  // a kernel driver (ftdi_sio) holds it
    std::uint8_t address = 1;  // changes when the device is plugged in again
    // What the backend did to it.
    int descriptorOpens = 0;  // libusb_open to read a string
    int ftdiOpens = 0;        // opened by libftdi1 (claimed)
    bool detached = false;    // its kernel driver taken away
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> replies;  // what the device sends back next
    int controlTransfers = 0;           // EEPROM requests
    bool stallWrites = false;           // takes no data: every write times out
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

// Location 01200000: bus 1, root port 2 (a hub at bus 1 root is no FTDI device).
std::vector<FakeDevice> devices;
std::vector<ControlTransfer> transfers;
std::map<std::uint16_t, std::uint16_t> eeprom;
int contextTag = 0;
int lastWriteTimeoutMs = -1;

// Undoes the cast made in the device list. The pointers refer to elements of the devices vector,
// so that vector must not grow or shrink while a list is in use.
FakeDevice* AsDevice(libusb_device* device) {
    return reinterpret_cast<FakeDevice*>(device);
}

libusb_device_handle* HandleOf(FakeDevice* device) {
    return reinterpret_cast<libusb_device_handle*>(device);
}

FakeDevice* DeviceOf(libusb_device_handle* handle) {
    return reinterpret_cast<FakeDevice*>(handle);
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

int libusb_get_device_descriptor(libusb_device* device, struct libusb_device_descriptor* descriptor) {
    *descriptor = libusb_device_descriptor{};
    descriptor->idVendor = AsDevice(device)->vendor;
    descriptor->idProduct = AsDevice(device)->product;
    descriptor->iSerialNumber = AsDevice(device)->serial.empty() ? 0 : kSerialIndex;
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

std::uint8_t libusb_get_device_address(libusb_device* device) {
    return AsDevice(device)->address;
}

// Opening to read a string descriptor neither claims the device nor detaches its driver.
int libusb_open(libusb_device* device, libusb_device_handle** handle) {
    ++AsDevice(device)->descriptorOpens;
    *handle = HandleOf(AsDevice(device));
    return 0;
}

void libusb_close(libusb_device_handle*) {}

int libusb_get_string_descriptor_ascii(libusb_device_handle* handle, std::uint8_t index, unsigned char* data,
                                       int length) {
    const std::string& serial = DeviceOf(handle)->serial;
    if (index != kSerialIndex || serial.empty()) return LIBUSB_ERROR_PIPE;
    const int n = std::min(length, static_cast<int>(serial.size()));
    std::copy(serial.begin(), serial.begin() + n, data);
    return n;
}

int libusb_control_transfer(libusb_device_handle* handle, std::uint8_t requestType, std::uint8_t request,
                            std::uint16_t value, std::uint16_t index, unsigned char* data,
                            std::uint16_t length, unsigned int timeoutMs) {
    FakeDevice* device = DeviceOf(handle);
    if (!device || device->ftdiOpens == 0) return LIBUSB_ERROR_NO_DEVICE;
    ++device->controlTransfers;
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
        data[0] = static_cast<unsigned char>(word & 0xFF);
        data[1] = static_cast<unsigned char>(word >> 8);
        return 2;
    }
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

// As libftdi1's default (AUTO_DETACH_SIO_MODULE): the kernel's driver is detached first.
int ftdi_usb_open_dev(struct ftdi_context* context, libusb_device* device) {
    FakeDevice* fake = AsDevice(device);
    if (fake->driverBound) {
        fake->driverBound = false;
        fake->detached = true;
    }
    ++fake->ftdiOpens;
    context->usb_dev = HandleOf(fake);
    return 0;
}

int ftdi_usb_close(struct ftdi_context* context) {
    context->usb_dev = nullptr;
    return 0;
}

// The device echoes each frame's opcode, as the instrument acknowledges a command.
int ftdi_read_data(struct ftdi_context* context, unsigned char* buffer, int size) {
    FakeDevice* device = DeviceOf(context->usb_dev);
    if (!device) return -666;
    const int n = std::min(size, static_cast<int>(device->replies.size()));
    std::copy(device->replies.begin(), device->replies.begin() + n, buffer);
    device->replies.erase(device->replies.begin(), device->replies.begin() + n);
    return n;
}

int ftdi_write_data(struct ftdi_context* context, const unsigned char* data, int size) {
    FakeDevice* device = DeviceOf(context->usb_dev);
    if (!device) return -666;
    lastWriteTimeoutMs = context->usb_write_timeout;
    if (device->stallWrites) return -1;  // libftdi1's "usb bulk write failed" after the timeout
    device->written.insert(device->written.end(), data, data + size);
    if (size > 0) device->replies.push_back(data[0]);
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

InstrumentNames Named(const char* text) {
    std::string error;
    const std::optional<InstrumentNames> names = ParseInstrumentNames(text, &error);
    EXPECT_TRUE(names) << error;
    return names.value_or(InstrumentNames{});
}

// What a desk holds: a USB-serial adapter of the same chip and identity, in use by its
// driver (/dev/ttyUSB0); the instrument; a second instrument; an FTDI chip of another
// product; and a hub.
FakeDevice Device(std::uint8_t bus, std::vector<std::uint8_t> ports, std::uint16_t vendor,
                  std::uint16_t product, std::string serial, bool driverBound) {
    FakeDevice d;
    d.bus = bus;
    d.ports = std::move(ports);
    d.vendor = vendor;
    d.product = product;
    d.serial = std::move(serial);
    d.driverBound = driverBound;
    return d;
}

std::vector<FakeDevice> Desk() {
    return {
        Device(1, {1}, kFtdiVendor, kInstrumentProduct, "A50285BI", true),     // the adapter: 01100000
        Device(1, {2}, kFtdiVendor, kInstrumentProduct, "", true),             // the instrument: 01200000
        Device(2, {3, 1}, kFtdiVendor, kInstrumentProduct, "KX000042", true),  // a second one: 02310000
        Device(1, {4}, kFtdiVendor, kOtherFtdiProduct, "FT9ZQ1", true),        // another FTDI product
        Device(1, {}, kHubVendor, 0x0002, "", false),
    };
}

class FtdiBackendUsbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devices = Desk();
        transfers.clear();
        eeprom.clear();
        lastWriteTimeoutMs = -1;
    }
    void TearDown() override { InstallBackend(nullptr); }

    // Nothing but reading its descriptors happened to the device.
    static void ExpectUntouched(const FakeDevice& d) {
        EXPECT_EQ(d.ftdiOpens, 0);
        EXPECT_FALSE(d.detached);
        EXPECT_TRUE(d.written.empty());
        EXPECT_EQ(d.controlTransfers, 0);
    }
    static std::vector<std::uint32_t> List(UsbBackend& backend) {
        std::uint32_t locations[16] = {};
        int count = -1;
        EXPECT_EQ(backend.ListLocations(locations, 16, &count), UsbStatus::Ok);
        return std::vector<std::uint32_t>(locations, locations + std::max(count, 0));
    }
};

struct NamingCase {
    const char* name;
    const char* names;
    std::vector<std::uint32_t> listed;
};

class FtdiNamingTest : public FtdiBackendUsbTest, public ::testing::WithParamInterface<NamingCase> {};

// Only a device of the instrument's identity that the user named is listed; opening every
// location there is opens only those, and the serial adapter keeps its driver.
TEST_P(FtdiNamingTest, OnlyTheNamedInstrumentsAreListedAndOpened) {
    auto backend = CreateFtdiBackend(Named(GetParam().names));
    EXPECT_EQ(List(*backend), GetParam().listed);
    for (const std::uint32_t location : {0x01100000u, 0x01200000u, 0x02310000u, 0x01400000u, 0x01000000u}) {
        UsbHandle handle = 0;
        const bool named = std::find(GetParam().listed.begin(), GetParam().listed.end(), location) !=
                           GetParam().listed.end();
        const UsbStatus status = backend->OpenByLocation(location, &handle);
        EXPECT_EQ(status == UsbStatus::Ok, named) << std::hex << location;
        if (status != UsbStatus::Ok) continue;
        const std::uint8_t frame[10] = {0xEE, 0xFF};
        std::uint32_t written = 0;
        EXPECT_EQ(backend->Write(handle, frame, 10, &written), UsbStatus::Ok);
        EXPECT_EQ(backend->Close(handle), UsbStatus::Ok);
    }
    ExpectUntouched(devices[0]);
    EXPECT_TRUE(devices[0].driverBound) << "the adapter keeps its driver";
    ExpectUntouched(devices[3]);
    ExpectUntouched(devices[4]);
    for (const int i : {1, 2}) {
        const std::uint32_t location = i == 1 ? 0x01200000u : 0x02310000u;
        const bool named = std::find(GetParam().listed.begin(), GetParam().listed.end(), location) !=
                           GetParam().listed.end();
        if (!named) ExpectUntouched(devices[static_cast<std::size_t>(i)]);
        if (named) {
            EXPECT_TRUE(devices[static_cast<std::size_t>(i)].detached) << "the named instrument is taken";
            EXPECT_EQ(devices[static_cast<std::size_t>(i)].written.size(), 10u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, FtdiNamingTest,
    ::testing::Values(NamingCase{"NothingNamed", "", {}},
                      NamingCase{"ByLocation", "location:01200000", {0x01200000u}},
                      NamingCase{"BySerial", "serial:KX000042", {0x02310000u}},
                      NamingCase{"Both", "location:01200000, serial:KX000042", {0x01200000u, 0x02310000u}},
                      // A name that fits a device of another identity names nothing there.
                      NamingCase{"OtherProductNamed", "location:01400000,serial:FT9ZQ1", {}},
                      NamingCase{"UnknownSerial", "serial:NOSUCH", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtdiBackendUsbTest, SerialNumbersAreReadOnlyOfTheInstrumentsIdentityAndOnlyWhenNamedSo) {
    auto byLocation = CreateFtdiBackend(Named("location:01200000"));
    List(*byLocation);
    for (const FakeDevice& d : devices) EXPECT_EQ(d.descriptorOpens, 0);
    auto bySerial = CreateFtdiBackend(Named("serial:KX000042"));
    List(*bySerial);
    EXPECT_EQ(devices[3].descriptorOpens, 0) << "another product is not asked";
    EXPECT_EQ(devices[4].descriptorOpens, 0);
    EXPECT_EQ(devices[1].descriptorOpens, 0) << "no serial string to read";
    EXPECT_EQ(devices[2].descriptorOpens, 1);
}

TEST_F(FtdiBackendUsbTest, ThroughTheExportsTheAdapterIsNeverWrittenNorItsEeprom) {
    InstallBackend(CreateFtdiBackend(Named("location:01200000")));
    std::int32_t count = 0;
    std::uint32_t locations[16] = {};
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(locations[0], 0x01200000u);
    EXPECT_EQ(LAWriteEE(0, 1, 1700), 1);
    EXPECT_EQ(LAEraseEE(0), 1);
    EXPECT_EQ(LASetSampleRate(0, 3, 0, 0), 1);
    EXPECT_EQ(LAWriteEE(1, 1, 1700), 0) << "no second device in the table";
    ExpectUntouched(devices[0]);
    EXPECT_TRUE(devices[0].driverBound);
    EXPECT_FALSE(devices[1].written.empty());
    EXPECT_EQ(devices[1].controlTransfers, 2);
}

TEST_F(FtdiBackendUsbTest, TheEnvironmentNamesTheInstrument) {
    ::setenv(kInstrumentVariable, "serial:KX000042", 1);
    auto backend = CreateFtdiBackend();
    ::unsetenv(kInstrumentVariable);
    EXPECT_EQ(List(*backend), std::vector<std::uint32_t>{0x02310000u});
}

// A write the instrument does not take ends within the bounded timeout; the instrument then
// counts as lost (it does not open) until it is plugged in again.
TEST_F(FtdiBackendUsbTest, AStalledWriteIsBoundedAndTheInstrumentIsLostUntilPluggedInAgain) {
    auto backend = CreateFtdiBackend(Named("location:01200000"));
    UsbHandle handle = 0;
    ASSERT_EQ(backend->OpenByLocation(0x01200000u, &handle), UsbStatus::Ok);
    ASSERT_EQ(backend->SetTimeouts(handle, 10000, 0), UsbStatus::Ok);
    devices[1].stallWrites = true;
    const std::uint8_t frame[10] = {0xBB};
    std::uint32_t moved = 99;
    EXPECT_EQ(backend->Write(handle, frame, 10, &moved), UsbStatus::IoError);
    EXPECT_EQ(moved, 0u);
    EXPECT_GT(lastWriteTimeoutMs, 0) << "a write timeout of 0 would wait for ever";
    EXPECT_LE(lastWriteTimeoutMs, 10000);
    std::uint8_t reply[7] = {};
    EXPECT_EQ(backend->Read(handle, reply, 7, &moved), UsbStatus::IoError) << "no read timeout to wait out";
    EXPECT_EQ(backend->Close(handle), UsbStatus::Ok);
    EXPECT_EQ(backend->OpenByLocation(0x01200000u, &handle), UsbStatus::DeviceNotOpened);
    devices[1].stallWrites = false;
    devices[1].address = 9;  // unplugged and plugged in again
    ASSERT_EQ(backend->OpenByLocation(0x01200000u, &handle), UsbStatus::Ok);
    EXPECT_EQ(backend->Close(handle), UsbStatus::Ok);
}

// The calibration words all lie below 0x80; each must reach the chip as the vendor
// request that writes one word (value = the word's content, index = its offset).
class FtdiEepromWordTest : public FtdiBackendUsbTest, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(FtdiEepromWordTest, WordIsWrittenAndReadBack) {
    InstallBackend(CreateFtdiBackend(Named("location:01200000")));
    std::int32_t count = 0;
    std::uint32_t locations[16] = {};
    ASSERT_EQ(SearchLA(&count, locations), 1);
    ASSERT_EQ(count, 1);
    const std::uint16_t word = GetParam();
    const std::uint16_t value = static_cast<std::uint16_t>(1700 + word);
    ASSERT_EQ(LAWriteEE(0, word, value), 1);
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

TEST_F(FtdiBackendUsbTest, EraseLeavesEveryWordErased) {
    InstallBackend(CreateFtdiBackend(Named("location:01200000")));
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
