// SPDX-License-Identifier: GPL-3.0-or-later
// cel.ini reading.
#include "shell/CelIni.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>

#include "base/InputFile.h"

namespace shell {

namespace {

// A carriage return is cut only at the end: lines are split at LF, so a CR LF file leaves one
// there.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Digits are read up to the first other character: "12abc" gives 12, "-5" gives -5, and "abc" or
// an empty text gives 0.
int LeadingInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Capping at every step keeps the next multiplication by ten within long long, so a long
        // digit run such as "99999999999" ends as INT_MAX.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

int CelIni::ParseMenuSwitch(std::string_view text) {
    bool inForm = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack its LF. npos + 1 wraps to 0, so without this case substr would
        // return the whole text again and the loop would not end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Each header decides anew, so the next section ends "Form", and a header without "]"
            // does too.
            inForm = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), "Form");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inForm && eq != std::string_view::npos && SameName(Trim(line.substr(0, eq)), "Menu"))
            return LeadingInteger(Trim(line.substr(eq + 1)));
    }
    return 0;
}

int CelIni::ReadMenuSwitch(const std::string& path) {
    // Never waits: a FIFO or a device named cel.ini is no switch.
    std::string text;
    std::string error;
    // The error text is dropped: a file that cannot be read counts the same as one without the
    // key.
    if (!ReadRegularFile(path, kMaxBytes, text, error) || text.size() > kMaxBytes) return 0;
    return ParseMenuSwitch(text);
}

}  // namespace shell
