// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of korvix-cli's commands.
#include "CliOptions.h"

#include <cstdio>

#include "document/CLADoc.h"
#include "document/ProjectFile.h"

namespace cli {

// Callers can return the result directly as the exit status of their command, as RunConvert does.
// The command name goes in twice, as the prefix and in the help hint, so it has to be the word the
// user types.
int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "korvix-cli %s: %s\nTry 'korvix-cli help %s' for more information.\n",
                 command.c_str(), message.c_str(), command.c_str());
    return kExitUsage;
}

int FileError(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "korvix-cli: %s: %s\n", file.c_str(), reason.c_str());
    return kExitFile;
}

}  // namespace cli

namespace cli {

namespace {
// 64 * 2^20 = 67108864 bytes. It bounds what is held in memory from standard input; a named file
// goes to ReadProject and does not meet this bound.
constexpr std::size_t kProjectStdinMaxBytes = std::size_t{64} << 20;
}

bool LoadProjectArg(CLADoc& doc, const std::string& path, std::vector<std::string>* kept) {
    std::string message;
    ProjectChanges changes;
    bool ok = false;
    if (path == "-") {
        std::string bytes;
        char block[65536];
        std::size_t n = 0;
        // The size is tested before each read, so the last block may pass the bound by up to 65536
        // bytes. That excess has to stay in `bytes`: cut to the bound, an overlong input could
        // look like a complete project.
        while (bytes.size() <= kProjectStdinMaxBytes && (n = std::fread(block, 1, sizeof block, stdin)) > 0)
            bytes.append(block, n);
        // Longer than any project: read as it is, and refused by the reader as such.
        ok = ReadProjectBytes(doc, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &message,
                              &changes);
    } else {
        ok = ReadProject(doc, path, &message, &changes);
    }
    const std::string name = path == "-" ? "standard input" : path;
    if (!ok) {
        FileError(name, message);
        return false;
    }
    // Reached only after a successful read, so a failed one leaves *kept as the caller had it.
    if (kept)
        *kept = changes;
    else
        for (const std::string& c : changes)
            std::fprintf(stderr, "korvix-cli: %s: %s\n", name.c_str(), c.c_str());
    return true;
}

// Values changed on writing are only noted and the result is still true. "-" has no special
// meaning here, so a command has to refuse it first.
bool SaveProjectArg(CLADoc& doc, const std::string& path) {
    std::string message;
    ProjectChanges changes;
    if (!WriteProject(doc, path, &message, &changes)) {
        FileError(path, message);
        return false;
    }
    for (const std::string& c : changes)
        std::fprintf(stderr, "korvix-cli: %s: %s\n", path.c_str(), c.c_str());
    return true;
}

}  // namespace cli
