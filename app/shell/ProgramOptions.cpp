// The program's command line: a project path, the emulator backend and the screenshot mode.
#include "shell/ProgramOptions.h"

#include <charconv>

#include "base/PathText.h"

namespace {

constexpr char kEmulate[] = "--emulate";
constexpr char kScreenshot[] = "--screenshot";
constexpr char kSize[] = "--size";
constexpr char kRender[] = "--render";

bool ParseSide(const std::string& text, int low, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty() || v < low || v > kMaxScreenshotSide) return false;
    out = v;
    return true;
}

// A name before the extension is needed: ".png" alone is no file name.
bool EndsWithPng(const std::string& path) {
    return path.size() > 4 && shell::EndsWithNoCase(path, ".png");
}

bool EndsWithPicture(const std::string& path) {
    constexpr std::size_t kExtension = 4;
    return path.size() > kExtension &&
           (shell::EndsWithNoCase(path, ".png") || shell::EndsWithNoCase(path, ".bmp") ||
            shell::EndsWithNoCase(path, ".pdf"));
}

}  // namespace

bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& error) {
    options = ProgramOptions{};
    bool sizeGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == kEmulate) {
            options.emulate = true;
        } else if (a.rfind(std::string(kEmulate) + "=", 0) == 0) {
            options.emulate = true;
            options.emulateOptions = a.substr(sizeof kEmulate);
        } else if (a == kScreenshot) {
            if (i + 1 >= args.size()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshotPath = args[++i];
            if (!EndsWithPng(options.screenshotPath)) {
                error = "the screenshot file must end in .png: " + options.screenshotPath;
                return false;
            }
        } else if (a == kRender) {
            if (i + 1 >= args.size()) {
                error = "--render needs a file name";
                return false;
            }
            options.renderPath = args[++i];
            if (!EndsWithPicture(options.renderPath)) {
                error = "the picture file must end in .png, .bmp or .pdf: " + options.renderPath;
                return false;
            }
        } else if (a == kSize) {
            if (i + 1 >= args.size()) {
                error = "--size needs WIDTHxHEIGHT";
                return false;
            }
            const std::string& v = args[++i];
            const std::size_t x = v.find_first_of("xX");
            if (x == std::string::npos || !ParseSide(v.substr(0, x), kMinScreenshotSide, options.width) ||
                !ParseSide(v.substr(x + 1), kMinScreenshotHeight, options.height)) {
                error = "--size wants WIDTHxHEIGHT between 400x300 and 8192x8192, not " + v;
                return false;
            }
            sizeGiven = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (options.projectPath.empty()) {
            options.projectPath = a;
        } else {
            error = "only one project file can be named, not also " + a;
            return false;
        }
    }
    if (sizeGiven && options.screenshotPath.empty() && options.renderPath.empty()) {
        error = "--size applies to --screenshot and --render only";
        return false;
    }
    if (!options.renderPath.empty() && options.projectPath.empty()) {
        error = "--render needs the project file to draw";
        return false;
    }
    if (!options.renderPath.empty() && !options.screenshotPath.empty()) {
        error = "--render and --screenshot cannot be combined";
        return false;
    }
    return true;
}

std::string EmulatorBackendValue(const ProgramOptions& options) {
    return options.emulateOptions.empty() ? std::string("emulator") : "emulator:" + options.emulateOptions;
}

const char* ProgramUsage() {
    return "usage: korvix [PROJECT.kvx] [--emulate[=OPTIONS]] [--screenshot FILE.png [--size WxH]]\n"
           "       korvix PROJECT.kvx --render FILE.png|FILE.bmp|FILE.pdf [--size WxH]\n"
           "  --emulate[=OPTIONS]  use the instrument emulator instead of a USB instrument\n"
           "  --screenshot FILE    draw the main window after the first capture into FILE (PNG) and exit\n"
           "  --render FILE        draw the project's waveform picture into FILE and exit, no window shown\n"
           "  --size WxH           the window size of the screenshot or the picture (default 1280x800)\n"
           "  -h, --help           print this help and exit\n"
           "  --version            print the program's version and exit\n";
}
