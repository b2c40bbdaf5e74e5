// The program's command line: a project path, the emulator backend, the screenshot mode and
// the picture of a project drawn without a window.
#pragma once

#include <string>
#include <vector>

struct ProgramOptions {
    std::string projectPath;     // empty: none named
    bool emulate = false;        // --emulate[=OPTIONS]
    std::string emulateOptions;  // the part after "=", may be empty
    std::string screenshotPath;  // --screenshot FILE.png; empty: normal run
    std::string renderPath;      // --render FILE.png|.bmp|.pdf: the project's picture, no window
    int width = 1280;            // --size WxH: the screenshot's window or the picture's size
    int height = 800;
};

constexpr int kMinScreenshotSide = 400;  // the main window's smallest size is 400 × 300
constexpr int kMinScreenshotHeight = 300;
constexpr int kMaxScreenshotSide = 8192;

// Reads the arguments after the program name. On failure returns false with a one-line
// reason in `error`; `options` is then unspecified.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& error);

// The PROBELINK_BACKEND value --emulate stands for: "emulator" or "emulator:OPTIONS".
std::string EmulatorBackendValue(const ProgramOptions& options);

// The usage lines printed with a command-line error.
const char* ProgramUsage();
