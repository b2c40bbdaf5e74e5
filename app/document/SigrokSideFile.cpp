// SPDX-License-Identifier: GPL-3.0-or-later
// The side file of a project's sigrok decoders.
#include "document/SigrokSideFile.h"

#include <cstdio>
#include <filesystem>

#include "base/ExportFile.h"

namespace {
// Stores decoder stacks as text in a file whose name is the project's path plus a suffix, and
// parses them back line by line. Reading reports no errors: without a usable file the list is
// empty. This heading starts with '#', which the reader skips.
constexpr const char* kHeader = "# Korvix: the sigrok decoders of this project, one stack per line\n";
}

std::string SigrokSideFilePath(const std::string& projectPath) {
    return projectPath + kSigrokSideFileSuffix;
}

bool WriteSigrokSideFile(const std::string& projectPath, const std::vector<SigrokStack>& stacks,
                         std::string& error) {
    const std::string path = SigrokSideFilePath(projectPath);
    if (stacks.empty()) {
        std::error_code ec;
        // Removing the file keeps old stacks from coming back at the next read. The error code is
        // ignored, as there may be no file.
        std::filesystem::remove(path, ec);
        return true;
    }
    std::string text = kHeader;
    for (const SigrokStack& s : stacks) text += FormatSigrokStack(s) + "\n";
    ExportFile file(path);
    if (!file.Open(error)) return false;
    file.Write(text.data(), text.size());
    return file.Commit(error);
}

std::vector<SigrokStack> ReadSigrokSideFile(const std::string& projectPath) {
    std::vector<SigrokStack> stacks;
    const std::string path = SigrokSideFilePath(projectPath);
    std::error_code ec;
    // Checked before fopen, which could block on a FIFO.
    if (!std::filesystem::is_regular_file(path, ec)) return stacks;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return stacks;
    std::string text(kSigrokSideFileLimit, '\0');
    // Reads at most the limit and shrinks the text to the bytes received.
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A line that does not parse is dropped and the rest are kept.
        if (auto stack = ParseSigrokStack(line)) stacks.push_back(std::move(*stack));
    }
    return stacks;
}
