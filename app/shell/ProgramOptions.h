// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: a project path, the emulator backend, the screenshot mode and
// the picture of a project drawn without a window.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
    std::string projectPath;     // empty: none named
    bool emulate = false;        // --emulate[=OPTIONS]
    std::string emulateOptions;  // the part after "=", may be empty
    std::string instrument;      // --instrument serial:S|location:L: PROBELINK_INSTRUMENT for this run
    std::string screenshotPath;  // --screenshot FILE.png; empty: normal run
    std::string renderPath;      // --render FILE.png|.bmp|.pdf: the project's picture, no window
    int width = 1280;            // --size WxH: the screenshot's window or the picture's size
    int height = 800;
    int scale = 1;         // --scale N: device pixels per window pixel of the screenshot or picture
    bool help = false;     // --help, -h: the usage on standard output
    bool version = false;  // --version
};

constexpr int kMinScreenshotSide = 400;  // the main window's smallest size is 400 × 300
constexpr int kMinScreenshotHeight = 300;
constexpr int kMaxScreenshotSide = 8192;
constexpr int kMaxScreenshotScale = 4;

// The value of --scale: a whole number 1 … 4; false for anything else.
bool ParseProgramScale(const std::string& text, int& scale);

// Reads the arguments after the program name. On failure returns false with a one-line
// reason in `error`; `options` is then unspecified.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& error);

// The program's long option that "--NAME[=VALUE]" names, NAME being its whole name or an
// abbreviation that names one option only; empty when it names none or several.
std::string ProgramLongOption(const std::string& word);
// Whether that option takes a value, given as the next word unless after "=".
bool ProgramOptionTakesValue(const std::string& name);

// The PROBELINK_BACKEND value --emulate stands for: "emulator" or "emulator:OPTIONS".
std::string EmulatorBackendValue(const ProgramOptions& options);

// The usage lines printed with a command-line error and by --help.
const char* ProgramUsage();
