// SPDX-License-Identifier: GPL-3.0-or-later
// cel.ini: the integer key "Menu" of section "Form", the start-up menu switch.
#pragma once

#include <string>
#include <string_view>

namespace shell {

class CelIni {
  public:
    // Files longer than this are not read (the switch is a few bytes).
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // The value of "Menu" in section "Form" (names without regard to case, blanks around
    // them ignored): its leading decimal digits with an optional sign, 0 when none. 0 when
    // the file, the section or the key is missing.
    static int ParseMenuSwitch(std::string_view text);
    static int ReadMenuSwitch(const std::string& path);
};

}  // namespace shell
