// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the language-file reader and the lan.set reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "language/LanguageFile.h"
#include "shell/LanguageChoiceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto items = shell::LanguageFile::Parse(bytes);
    for (const auto& item : items) {
        // Every id the reader accepts is decimal digits, and re-encoding an item keeps it readable.
        for (char c : item.id)
            if (c < '0' || c > '9') std::abort();
    }
    if (!items.empty()) {
        const auto again = shell::LanguageFile::Parse(
            shell::LanguageFile::Encode("[App]\r\n" + items[0].id + "=" + items[0].text + "\r\n"));
        if (again.size() != 1 || again[0].text != items[0].text) std::abort();
    }
    (void)shell::LanguageChoiceFile::Parse(bytes);
    return 0;
}
