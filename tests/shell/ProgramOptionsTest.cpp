// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line.
#include <gtest/gtest.h>

#include "shell/ProgramOptions.h"

namespace {

// The command line as the failure messages show it.
std::string Joined(const std::vector<std::string>& args) {
    // A space follows every argument, the last one included, so the error text streamed right
    // after it in the assertions stays apart.
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    return joined;
}

// One command line and what it should give. The defaults let a refused row stop after ok, since
// its other fields are not compared.
struct Case {
    std::vector<std::string> args;
    bool ok = false;
    std::string project = {}, screenshot = {}, emulateOptions = {};
    bool emulate = false;
    // The zeros are not the program's defaults: an accepted row has to spell out its size, 1280 by
    // 800 when the command line gives none.
    int width = 0, height = 0;
    std::string render = {};
    std::string instrument = {};
};

// Runs whole command lines through the parser, because many of the rules concern how options
// combine and not one option alone.
TEST(ParseProgramOptions, AcceptedAndRefusedCommandLines) {
    // The rows fix these rules. Options and the project may come in either order, but a second
    // project is refused. A size needs a picture to apply to, and 400x300 passes where 399x300
    // does not. File endings are matched without regard to case: a screenshot must be PNG, while a
    // rendering may be PDF, BMP or PNG and needs a project. Screenshot and rendering exclude each
    // other. The emulator's options follow an equals sign, and everything after it is kept, as in
    // unplug:3.
    const std::vector<Case> cases = {
        {{}, true, "", "", "", false, 1280, 800},
        {{"demo.kvx"}, true, "demo.kvx", "", "", false, 1280, 800},
        {{"--emulate"}, true, "", "", "", true, 1280, 800},
        {{"--emulate=unplug:3", "a.kvx"}, true, "a.kvx", "", "unplug:3", true, 1280, 800},
        {{"--screenshot", "x.png"}, true, "", "x.png", "", false, 1280, 800},
        {{"--screenshot", "X.PNG", "--size", "1920x1080"}, true, "", "X.PNG", "", false, 1920, 1080},
        {{"p.kvx", "--screenshot", "s.png", "--size", "400x300", "--emulate"},
         true,
         "p.kvx",
         "s.png",
         "",
         true,
         400,
         300},
        {{"--screenshot"}, false},
        {{"--screenshot", "x.bmp"}, false},
        {{"--screenshot", "x.png", "--size", "399x300"}, false},
        {{"--screenshot", "x.png", "--size", "800"}, false},
        {{"--screenshot", "x.png", "--size", "800x9000"}, false},
        {{"--screenshot", "x.png", "--size", "80ax600"}, false},
        {{"--size", "800x600"}, false},
        {{"--frobnicate"}, false},
        {{"p.kvx", "--render", "out.pdf"}, true, "p.kvx", "", "", false, 1280, 800, "out.pdf"},
        {{"--render", "OUT.BMP", "p.kvx", "--size", "640x480"},
         true,
         "p.kvx",
         "",
         "",
         false,
         640,
         480,
         "OUT.BMP"},
        {{"p.kvx", "--render", "out.png"}, true, "p.kvx", "", "", false, 1280, 800, "out.png"},
        {{"--render", "out.png"}, false},           // nothing to draw
        {{"p.kvx", "--render", "out.jpg"}, false},  // not a picture we write
        {{"p.kvx", "--render", ".pdf"}, false},     // no name
        {{"p.kvx", "--render"}, false},             // no file
        {{"p.kvx", "--render", "a.png", "--screenshot", "b.png"}, false},
        {{"a.kvx", "b.kvx"}, false},
        {{"--instrument", "location:01200000", "a.kvx"},
         true,
         "a.kvx",
         "",
         "",
         false,
         1280,
         800,
         "",
         "location:01200000"},
        {{"--instrument", "serial:KX000042"}, true, "", "", "", false, 1280, 800, "", "serial:KX000042"},
        {{"--instrument"}, false},
        {{"--instrument", ""}, false},
    };
    for (const Case& c : cases) {
        // New for every row, so no value set by an earlier command line can satisfy a later one.
        ProgramOptions o;
        std::string error;
        const std::string joined = Joined(c.args);
        const bool ok = ParseProgramOptions(c.args, o, error);
        // Fatal, so that a command line wrongly refused does not go on to compare fields; the
        // parser's error is printed with it.
        ASSERT_EQ(ok, c.ok) << joined << error;
        if (!ok) {
            // A refusal must come with a message. What the options hold after a refusal is left
            // unchecked.
            EXPECT_FALSE(error.empty()) << joined;
            continue;
        }
        // All fields are compared, including those the row leaves empty, so an option that also
        // changed another field would show up.
        EXPECT_EQ(o.projectPath, c.project) << joined;
        EXPECT_EQ(o.screenshotPath, c.screenshot) << joined;
        EXPECT_EQ(o.renderPath, c.render) << joined;
        EXPECT_EQ(o.emulate, c.emulate) << joined;
        EXPECT_EQ(o.emulateOptions, c.emulateOptions) << joined;
        EXPECT_EQ(o.width, c.width) << joined;
        EXPECT_EQ(o.height, c.height) << joined;
        EXPECT_EQ(o.instrument, c.instrument) << joined;
    }
}

TEST(ParseProgramOptions, ScaleOfScreenshotsAndPictures) {
    // Kept apart from the larger table because only the scale is compared here.
    struct ScaleCase {
        std::vector<std::string> args;
        bool ok;
        // Stays 0 in refused rows, where it is not read.
        int scale = 0;
    };
    // The factor is a whole number from 1 to 4, is 1 when not given, and may follow a space or an
    // equals sign. It is also limited together with the size: 2048 * 4 = 8192 is still accepted,
    // while 4096 * 3 = 12288 is refused although 3 and 4096x800 are not out of range by
    // themselves.
    const std::vector<ScaleCase> cases = {
        {{"--screenshot", "x.png"}, true, 1},
        {{"--screenshot", "x.png", "--scale", "2"}, true, 2},
        {{"p.kvx", "--render", "p.png", "--scale=4", "--size", "2048x2048"}, true, 4},
        {{"p.kvx", "--render", "p.png", "--scale", "1"}, true, 1},
        {{"--scale", "2"}, false},                                                 // nothing drawn
        {{"--screenshot", "x.png", "--scale", "0"}, false},                        // none
        {{"--screenshot", "x.png", "--scale", "5"}, false},                        // above 4
        {{"--screenshot", "x.png", "--scale", "1.5"}, false},                      // whole numbers only
        {{"--screenshot", "x.png", "--scale", "2x"}, false},                       // trailing text
        {{"--screenshot", "x.png", "--scale", ""}, false},                         // empty
        {{"--screenshot", "x.png", "--scale"}, false},                             // no value
        {{"--screenshot", "x.png", "--scale", "3", "--size", "4096x800"}, false},  // over 8192 wide
    };
    for (const ScaleCase& c : cases) {
        ProgramOptions o;
        std::string error;
        const std::string joined = Joined(c.args);
        const bool ok = ParseProgramOptions(c.args, o, error);
        ASSERT_EQ(ok, c.ok) << joined << error;
        // The scale has a meaning only after success; otherwise just the presence of a message is
        // checked.
        if (ok)
            EXPECT_EQ(o.scale, c.scale) << joined;
        else
            EXPECT_FALSE(error.empty()) << joined;
    }
}

// The value is the word emulator, and the colon is added only when there are options to follow it.
// Without that rule an empty option text would leave a trailing colon.
TEST(EmulatorBackendValue, NamesTheEmulatorWithItsOptions) {
    ProgramOptions o;
    o.emulate = true;
    EXPECT_EQ(EmulatorBackendValue(o), "emulator");
    o.emulateOptions = "unplug";
    EXPECT_EQ(EmulatorBackendValue(o), "emulator:unplug");
}

}  // namespace
