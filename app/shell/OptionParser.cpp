// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options through getopt_long, on a copy of the arguments.
#include "shell/OptionParser.h"

#include <getopt.h>

namespace shell {

bool ParsedArgs::Has(const std::string& name) const {
    for (const auto& [n, v] : options)
        if (n == name) return true;
    return false;
}

std::string ParsedArgs::Value(const std::string& name, const std::string& fallback) const {
    // The search runs on after a match, so a repeated option's last value wins. An option given
    // without a value yields an empty text, not the fallback; Has tells whether it was given.
    std::string value = fallback;
    for (const auto& [n, v] : options)
        if (n == name) value = v;
    return value;
}

bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, ParsedArgs& out,
               std::string& error) {
    out = ParsedArgs{};
    // getopt_long wants writable char pointers and reorders them, so it works on copies. The
    // pointers are taken only once all strings are in place, as a later reallocation could leave
    // them dangling.
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("korvix-cli");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<option> longOptions;
    // Each option's return value is its position in specs plus one, undone after the call. The
    // list must stay below 58 entries, or a value would coincide with ':' (58) or '?' (63).
    for (std::size_t i = 0; i < specs.size(); ++i)
        longOptions.push_back({specs[i].name,
                               specs[i].valueOptional ? optional_argument
                               : specs[i].takesValue  ? required_argument
                                                      : no_argument,
                               nullptr, static_cast<int>(i) + 1});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    optind = 0;  // glibc: start afresh
    opterr = 0;  // the messages are ours
    const int argc = static_cast<int>(storage.size());
    for (;;) {
        // The leading ":" in the short-option string makes a missing value come back as ':'
        // instead of '?', which lets the two errors be told apart.
        const int c = getopt_long(argc, argv.data(), ":", longOptions.data(), nullptr);
        if (c == -1) break;
        if (c == '?' || c == ':') {
            // getopt has permuted argv, not storage: the offending word is the last one read.
            const std::string given =
                optind >= 1 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
            const std::string name = given.substr(0, given.find('='));
            // For '?', optopt holds the option's number when a known option got a value it does
            // not take, and 0 for an unknown or ambiguous name. So "--help=yes" is reported as
            // taking no value and "--nosuch" as unrecognized.
            if (c == ':')
                error = "option '" + name + "' requires a value";
            else if (optopt > 0 && given.rfind("--", 0) == 0)
                error = "option '" + name + "' takes no value";
            else
                error = "unrecognized option '" + given + "'";
            return false;
        }
        const OptionSpec& spec = specs[static_cast<std::size_t>(c - 1)];
        // optarg is null when an optional value is left out; it is stored as an empty text.
        out.options.emplace_back(spec.name, (spec.takesValue || spec.valueOptional) && optarg ? optarg : "");
    }
    for (int i = optind; i < argc; ++i) out.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
    return true;
}

}  // namespace shell
