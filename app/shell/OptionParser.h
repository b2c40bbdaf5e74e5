// SPDX-License-Identifier: GPL-3.0-or-later
// The options of a command line read as GNU programs read theirs (getopt_long):
// "--name VALUE" and "--name=VALUE", a unique abbreviation of a name, operands before and
// after the options, "--" ending the options, "-" an operand (standard input or output).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace shell {

struct OptionSpec {
    const char* name;  // without the leading "--"
    bool takesValue;
    bool valueOptional = false;  // only as "--name=VALUE"
};

struct ParsedArgs {
    std::vector<std::pair<std::string, std::string>> options;  // (name, value) in the order given
    std::vector<std::string> operands;

    bool Has(const std::string& name) const;
    // The last value given to the option; `fallback` when it was not given.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
};

// False with `error` set ("unrecognized option '--x'", "option '--rate' requires a value").
bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& out,
               std::string& error);

}  // namespace shell
