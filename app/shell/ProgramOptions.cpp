// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: a project path, the emulator backend and the screenshot mode.
#include "shell/ProgramOptions.h"

#include "base/NumberText.h"
#include "base/PathText.h"
#include "shell/OptionParser.h"

namespace {

using shell::OptionSpec;
using shell::ParseArgs;
using shell::ParsedArgs;

// The range is checked before narrowing to int, and `out` is left alone on failure.
bool ParseSide(const std::string& text, int low, int& out) {
    const auto v = shell::ParseWholeNumber(text);
    if (!v || *v < low || *v > kMaxScreenshotSide) return false;
    out = static_cast<int>(*v);
    return true;
}

// A name before the extension is needed: ".png" alone is no file name.
bool EndsWithPng(const std::string& path) {
    return path.size() > 4 && shell::EndsWithNoCase(path, ".png");
}

bool EndsWithPicture(const std::string& path) {
    // All three extensions are four characters long, so one length test refuses a bare ".pdf" or
    // ".bmp" as well.
    constexpr std::size_t kExtension = 4;
    return path.size() > kExtension &&
           (shell::EndsWithNoCase(path, ".png") || shell::EndsWithNoCase(path, ".bmp") ||
            shell::EndsWithNoCase(path, ".pdf"));
}

const std::vector<OptionSpec>& ProgramOptionSpecs() {
    // The two flags are takesValue and valueOptional. "emulate" sets only the second, so its value
    // must follow "=": in "--emulate demo.kvx" the second word is an operand, the project.
    static const std::vector<OptionSpec> specs = {
        {"emulate", false, true}, {"instrument", true}, {"screenshot", true}, {"render", true},
        {"size", true},           {"scale", true},      {"help", false},      {"version", false}};
    return specs;
}

}  // namespace

bool ParseProgramScale(const std::string& text, int& scale) {
    const auto v = shell::ParseWholeNumber(text);
    if (!v || *v < 1 || *v > kMaxScreenshotScale) return false;
    scale = static_cast<int>(*v);
    return true;
}

// Resolves one word to a full option name by the same abbreviation rule as getopt_long: "--rend"
// gives "render" and "--size=800x600" gives "size". "--s" fits screenshot, size and scale, so it
// gives an empty name, as an unknown word does.
std::string ProgramLongOption(const std::string& word) {
    if (word.size() < 3 || word.rfind("--", 0) != 0) return "";
    // Without "=" find returns npos, and npos - 2 is still beyond any word's length, so the whole
    // rest is taken.
    const std::string name = word.substr(2, word.find('=') - 2);
    std::string found;
    for (const OptionSpec& spec : ProgramOptionSpecs()) {
        std::string full = spec.name;
        // An exact name wins at once, even if it were also the start of a longer one.
        if (full == name) return full;
        // "*" marks a second match and then stays, since `found` is no longer empty; it cannot
        // clash with an option's name.
        if (full.rfind(name, 0) == 0) found = found.empty() ? full : "*";
    }
    return found == "*" ? "" : found;
}

// False for "emulate" too, as the word after it is never its value.
bool ProgramOptionTakesValue(const std::string& name) {
    for (const OptionSpec& spec : ProgramOptionSpecs())
        if (name == spec.name) return spec.takesValue;
    return false;
}

// Runs in three stages: the words are split by ParseArgs, each option's value is checked in the
// order given, and then the operands and the combinations are checked. On failure `options` may be
// partly filled, so a caller should use it only after true.
bool ParseProgramOptions(const std::vector<std::string>& args, ProgramOptions& options, std::string& error) {
    options = ProgramOptions{};
    ParsedArgs parsed;
    const std::vector<OptionSpec>& specs = ProgramOptionSpecs();
    // "-h" is the one short option: GNU programs take it for --help.
    std::vector<std::string> given = args;
    for (std::string& a : given) {
        // Words after "--" are operands, so a "-h" there stays a file name.
        if (a == "--") break;
        if (a == "-h") a = "--help";
    }
    if (!ParseArgs(given, specs, parsed, error)) return false;
    bool sizeGiven = false;
    bool scaleGiven = false;
    // A repeated option overwrites the earlier value, but every value is checked: a bad --scale is
    // an error even if a good one follows.
    for (const auto& [name, value] : parsed.options) {
        if (name == "help") {
            options.help = true;
        } else if (name == "version") {
            options.version = true;
        } else if (name == "emulate") {
            options.emulate = true;
            options.emulateOptions = value;
        } else if (name == "instrument") {
            if (value.empty()) {
                error = "--instrument needs serial:SERIAL or location:LOCATION";
                return false;
            }
            options.instrument = value;
        } else if (name == "screenshot") {
            options.screenshotPath = value;
            if (!EndsWithPng(value)) {
                error = "the screenshot file must end in .png: " + value;
                return false;
            }
        } else if (name == "render") {
            options.renderPath = value;
            if (!EndsWithPicture(value)) {
                error = "the picture file must end in .png, .bmp or .pdf: " + value;
                return false;
            }
        } else if (name == "size") {
            const std::size_t x = value.find_first_of("xX");
            // The text is split at the first "x": "1280x800" gives "1280" and "800". The two sides
            // have different lower limits and share the upper one.
            if (x == std::string::npos || !ParseSide(value.substr(0, x), kMinScreenshotSide, options.width) ||
                !ParseSide(value.substr(x + 1), kMinScreenshotHeight, options.height)) {
                // The limits are written out in this text and in the usage; they do not follow the
                // constants, so change them together.
                error = "--size wants WIDTHxHEIGHT between 400x300 and 8192x8192, not " + value;
                return false;
            }
            sizeGiven = true;
        } else if (name == "scale") {
            if (!ParseProgramScale(value, options.scale)) {
                error = "--scale wants a whole number from 1 to 4, not " + value;
                return false;
            }
            scaleGiven = true;
        }
    }
    // Help and version need no usable project or combination of options, so those checks are
    // skipped. Errors found in the loop above still come first: "--help --scale 9" fails.
    if (options.help || options.version) return true;
    for (const std::string& a : parsed.operands) {
        if (a == "-") {
            error = "a project is read from a file, not from standard input ('-')";
            return false;
        }
        if (!options.projectPath.empty()) {
            error = "only one project file can be named, not also " + a;
            return false;
        }
        options.projectPath = a;
    }
    // Width, height and scale hold defaults when not given, so only these flags can tell that the
    // option was used.
    if (sizeGiven && options.screenshotPath.empty() && options.renderPath.empty()) {
        error = "--size applies to --screenshot and --render only";
        return false;
    }
    if (scaleGiven && options.screenshotPath.empty() && options.renderPath.empty()) {
        error = "--scale applies to --screenshot and --render only";
        return false;
    }
    // Checked after the loop because the two options may come in either order. 4096x2048 at scale
    // 2 just fits with 8192 wide; at scale 3 it would be 12288 and is refused. Both factors are
    // already limited, so the products cannot overflow an int.
    if (options.width * options.scale > kMaxScreenshotSide ||
        options.height * options.scale > kMaxScreenshotSide) {
        error = "--size times --scale must stay within 8192x8192";
        return false;
    }
    // This has to wait until the operands are read, as the project may stand before or after
    // --render.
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

// The colon appears only with options: "--emulate" gives "emulator" and "--emulate=X" gives
// "emulator:X".
std::string EmulatorBackendValue(const ProgramOptions& options) {
    return options.emulateOptions.empty() ? std::string("emulator") : "emulator:" + options.emulateOptions;
}

// The option list here is kept by hand beside ProgramOptionSpecs; an option added there needs its
// line here and its branch in ParseProgramOptions.
const char* ProgramUsage() {
    return "Usage: korvix [PROJECT.kvx] [--emulate[=OPTIONS]] [--instrument NAME] [--screenshot FILE.png "
           "[--size WxH] [--scale N]]\n"
           "       korvix PROJECT.kvx --render FILE.png|FILE.bmp|FILE.pdf [--size WxH] [--scale N]\n"
           "Korvix, the program of the 34-channel USB logic analyzer: captures, shows, measures,\n"
           "decodes and saves waveforms; without an instrument it shows demo captures.\n"
           "\n"
           "  --emulate[=OPTIONS]  use the instrument emulator instead of a USB instrument\n"
           "  --instrument NAME    the USB instrument: serial:SERIAL or location:LOCATION (8 hex digits)\n"
           "  --screenshot FILE    draw the main window after the first capture into FILE (PNG) and exit\n"
           "  --render FILE        draw the project's waveform picture into FILE and exit, no window shown\n"
           "  --size WxH           the window size of the screenshot or the picture (default 1280x800)\n"
           "  --scale N            draw them at N device pixels per window pixel, as on a HiDPI screen\n"
           "                       (1 to 4, default 1): the PNG or BMP is N times as wide and high\n"
           "  -h, --help           print this help and exit\n"
           "      --version        print the version and exit\n"
           "Options take their value as \"--name VALUE\" or \"--name=VALUE\"; \"--\" ends the options.\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are taken too.\n"
           "\n"
           "Exit status: 0 the program ended normally; 1 a screenshot or picture could not be made\n"
           "(no capture within 15 s, the project not read, the file not written); 2 wrong arguments.\n";
}
