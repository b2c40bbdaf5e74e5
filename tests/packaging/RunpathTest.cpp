// SPDX-License-Identifier: GPL-3.0-or-later
// Every program and library of the build tree searches libraries only in absolute folders
// or folders relative to itself ($ORIGIN): an empty or relative entry of RUNPATH or RPATH
// is taken from the current folder, where anyone may plant a library.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The library search path entries of an ELF file (RUNPATH and RPATH), or nullopt when the
// file is no 64-bit program or shared library.
std::optional<std::vector<std::string>> SearchPaths(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads only the parts asked for: the files are large with their debugging sections.
    auto read = [&](std::uint64_t offset, void* out, std::size_t size) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(static_cast<char*>(out), static_cast<std::streamsize>(size)));
    };
    Elf64_Ehdr header{};
    if (!read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || (header.e_type != ET_EXEC && header.e_type != ET_DYN))
        return std::nullopt;
    auto section = [&](std::size_t i) {
        Elf64_Shdr s{};
        read(header.e_shoff + i * sizeof s, &s, sizeof s);
        return s;
    };
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        std::string text(strings.sh_size, '\0');
        read(strings.sh_offset, text.data(), text.size());
        std::vector<Elf64_Dyn> tags(dynamic.sh_size / sizeof(Elf64_Dyn));
        read(dynamic.sh_offset, tags.data(), tags.size() * sizeof(Elf64_Dyn));
        for (const Elf64_Dyn& d : tags) {
            if ((d.d_tag != DT_RUNPATH && d.d_tag != DT_RPATH) || d.d_un.d_val >= text.size()) continue;
            const std::string path = text.c_str() + d.d_un.d_val;
            std::size_t start = 0;
            for (;;) {
                const std::size_t colon = path.find(':', start);
                entries.push_back(path.substr(start, colon - start));
                if (colon == std::string::npos) break;
                start = colon + 1;
            }
        }
    }
    return entries;
}

bool SafeEntry(const std::string& entry) {
    return (!entry.empty() && entry[0] == '/') || entry.rfind("$ORIGIN", 0) == 0 ||
           entry.rfind("${ORIGIN}", 0) == 0;
}

TEST(Runpath, SafeEntriesAreAbsoluteOrBesideTheFile) {
    struct Case {
        const char* entry;
        bool safe;
    };
    const Case cases[] = {{"/usr/lib", true}, {"$ORIGIN/../lib", true}, {"${ORIGIN}", true},
                          {"", false},        {"lib", false},           {"./lib", false},
                          {"../lib", false},  {"ORIGIN", false},        {"$LIB/x", false}};
    for (const Case& c : cases) EXPECT_EQ(SafeEntry(c.entry), c.safe) << '"' << c.entry << '"';
}

TEST(Runpath, EveryBuiltProgramAndLibrarySearchesNoCurrentFolder) {
    std::vector<std::string> checked;
    // Other tests make and remove files meanwhile: a vanished entry is passed over.
    std::error_code error;
    fs::recursive_directory_iterator it(KORVIX_BUILD_DIR, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& e = *it;
        std::error_code ignored;
        if (!e.is_regular_file(ignored) || e.path().extension() == ".o" || e.path().extension() == ".a")
            continue;
        const auto entries = SearchPaths(e.path());
        if (!entries) continue;
        checked.push_back(e.path().filename().string());
        for (const std::string& entry : *entries)
            EXPECT_TRUE(SafeEntry(entry)) << e.path() << " searches \"" << entry << '"';
    }
    // The programs and the library users run are among them.
    for (const char* name : {"korvix-cli", "libProbeLink.so"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name;
}

}  // namespace
