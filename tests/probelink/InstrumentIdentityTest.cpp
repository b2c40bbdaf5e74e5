// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's identity and its naming: the names' form, the setting file, and the
// variable before the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "InstrumentIdentity.h"
#include "common/TempFolder.h"

namespace probelink {
namespace {

// Expected locations and serials are kept in separate lists, so a case fixes the order within each
// kind but not how the two kinds interleave.
struct NamesCase {
    const char* text;
    bool valid;
    std::vector<std::uint32_t> locations;
    std::vector<std::string> serials;
};

// Blank text is valid and names nothing. A location takes up to eight hex digits and may drop
// leading zeros, so 1200000 reads as 0x01200000, but nine digits or the value 0 are refused.
// Prefixes are case-sensitive, spaces around an entry are dropped, and a trailing comma makes the
// whole text invalid.
TEST(InstrumentIdentity, NamesAreSerialsAndLocations) {
    const NamesCase cases[] = {
        {"", true, {}, {}},
        {"  ", true, {}, {}},
        {"location:01200000", true, {0x01200000u}, {}},
        {"location:1200000", true, {0x01200000u}, {}},
        {"location:FFFFFFFF", true, {0xFFFFFFFFu}, {}},
        {"serial:A50285BI", true, {}, {"A50285BI"}},
        {" serial:KX000042 , location:02310000 ", true, {0x02310000u}, {"KX000042"}},
        {"01200000", false, {}, {}},
        {"location:", false, {}, {}},
        {"location:0", false, {}, {}},
        {"location:123456789", false, {}, {}},
        {"location:0120000G", false, {}, {}},
        {"location:-1", false, {}, {}},
        {"serial:", false, {}, {}},
        {"serial:A,", false, {}, {}},
        {"Serial:A", false, {}, {}},
        {"usb:1-2", false, {}, {}},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<InstrumentNames> names = ParseInstrumentNames(c.text, &error);
        ASSERT_EQ(names.has_value(), c.valid) << '"' << c.text << '"';
        // A refused text has no lists to compare; its error must carry this phrase instead.
        if (!names) {
            EXPECT_NE(error.find("names no instrument"), std::string::npos) << error;
            continue;
        }
        std::vector<std::uint32_t> locations;
        std::vector<std::string> serials;
        for (const InstrumentName& n : names->names) {
            if (n.bySerial) serials.push_back(n.serial);
            if (!n.bySerial) locations.push_back(n.location);
        }
        EXPECT_EQ(locations, c.locations) << c.text;
        EXPECT_EQ(serials, c.serials) << c.text;
    }
}

// Vendor and product must both match: the last case has the right product under another vendor.
TEST(InstrumentIdentity, OnlyTheChipsDefaultIdentityIsTheInstrument) {
    EXPECT_TRUE(IsInstrumentIdentity(0x0403, 0x6001));
    EXPECT_FALSE(IsInstrumentIdentity(0x0403, 0x6010));
    EXPECT_FALSE(IsInstrumentIdentity(0x0403, 0x6014));
    EXPECT_FALSE(IsInstrumentIdentity(0x0403, 0x6015));
    EXPECT_FALSE(IsInstrumentIdentity(0x1D6B, 0x6001));
}

// Spaces around key and value and a carriage return at the line end are trimmed, the key must
// match whole, and the last of several instrument lines wins, even without a final newline.
TEST(InstrumentIdentity, TheSettingFilesInstrumentLine) {
    EXPECT_EQ(InstrumentSetting("instrument=location:01200000\n"), "location:01200000");
    EXPECT_EQ(InstrumentSetting("# the bench\r\n  instrument =  serial:KX000042 \r\nother=1\n"),
              "serial:KX000042");
    EXPECT_EQ(InstrumentSetting("#instrument=serial:X\n"), std::nullopt);
    EXPECT_EQ(InstrumentSetting("instruments=serial:X\n"), std::nullopt);
    EXPECT_EQ(InstrumentSetting(""), std::nullopt);
    EXPECT_EQ(InstrumentSetting("instrument=serial:A\ninstrument=serial:B"), "serial:B");
}

// The variable before the file; the file is found below XDG_CONFIG_HOME; one that is a FIFO
// is not waited on.
class InstrumentNaming : public ::testing::Test {
  protected:
    // A variable inherited from the shell would hide the file, so it is cleared first. Pointing
    // XDG_CONFIG_HOME at the temporary folder keeps the user's own setting file out of the tests.
    void SetUp() override {
        ::unsetenv(kInstrumentVariable);
        ::setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1);
        // An ofstream creates the file but not its parent folder, so the folder must exist before
        // a test writes its settings.
        std::filesystem::create_directories(folder.path / "korvix");
    }
    // The environment belongs to the whole process, so values left set here would reach the tests
    // that run after this one.
    void TearDown() override {
        ::unsetenv(kInstrumentVariable);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string SettingFile() const { return folder.File("korvix/probelink.conf"); }
    // Takes the serial field of every name without looking at bySerial, so it suits only settings
    // that name instruments by serial.
    static std::vector<std::string> Serials(const InstrumentNames& names) {
        std::vector<std::string> serials;
        for (const InstrumentName& n : names.names) serials.push_back(n.serial);
        return serials;
    }
    TempFolder folder;
};

// The steps build on each other: neither source, then the file alone, then the variable over the
// file. The file still names FROMFILE at the last step, so the empty result shows that a malformed
// variable does not fall back to it.
TEST_F(InstrumentNaming, TheVariableOverridesTheSettingFile) {
    EXPECT_EQ(InstrumentSettingPath(), SettingFile());
    EXPECT_TRUE(InstrumentNamesFromEnvironment().names.empty());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(SettingFile()) << "instrument=serial:FROMFILE\n";
    EXPECT_EQ(Serials(InstrumentNamesFromEnvironment()), std::vector<std::string>{"FROMFILE"});
    ::setenv(kInstrumentVariable, "serial:FROMVARIABLE", 1);
    EXPECT_EQ(Serials(InstrumentNamesFromEnvironment()), std::vector<std::string>{"FROMVARIABLE"});
    ::setenv(kInstrumentVariable, "bad", 1);
    EXPECT_TRUE(InstrumentNamesFromEnvironment().names.empty()) << "a malformed name names nothing";
}

// A plain blocking open of a FIFO for reading waits until a writer appears, and none does here, so
// a reader that waited would hang the test rather than fail it. A directory at the same path must
// also give no names.
TEST_F(InstrumentNaming, ASettingFileThatIsAPipeIsNotWaitedOn) {
    ASSERT_EQ(::mkfifo(SettingFile().c_str(), 0600), 0);
    EXPECT_TRUE(InstrumentNamesFromEnvironment().names.empty());
    std::filesystem::remove(SettingFile());
    std::filesystem::create_directory(SettingFile());
    EXPECT_TRUE(InstrumentNamesFromEnvironment().names.empty());
}

}  // namespace
}  // namespace probelink
