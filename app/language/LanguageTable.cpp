// SPDX-License-Identifier: GPL-3.0-or-later
// The language table: texts by numeric id from the built-in English table or a language file.
#include "language/LanguageTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "language/LanguageFile.h"
#include "resources/BuiltInLanguage.h"

namespace shell {

namespace {

// Decimal value of an id of digits only; nullopt when it is not one or does not fit.
std::optional<long long> DecimalValue(const std::string& id) {
    // Any number of 18 digits fits a long long, so the sum below cannot overflow. Leading zeros do
    // not count towards the limit: "00123" has three digits and gives 123.
    constexpr int kMaxDigits = 18;
    if (id.empty()) return std::nullopt;
    std::size_t first = id.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (id.size() - first > kMaxDigits) return std::nullopt;
    long long value = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool HasExtension(const std::filesystem::path& file, const std::string& extension) {
    std::string ext = file.extension().string();
    // `extension` is held without its dot. Equal lengths are required before the comparison, which
    // runs over the length of `extension` and would otherwise accept a longer ending or read past
    // a shorter one.
    if (ext.size() != extension.size() + 1 || ext[0] != '.') return false;
    return std::equal(extension.begin(), extension.end(), ext.begin() + 1, [](char a, char b) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

}  // namespace

// A new table has its English texts at once, before any scan or choice of a language.
LanguageTable::LanguageTable() {
    LoadBuiltIn();
}

// The built-in table is read from memory and never written out: a fixed file name in the
// shared temporary folder could be a link planted by another user.
void LanguageTable::LoadBuiltIn() {
    // The built-in text takes the same way as a file, so it is bound by the same rules of form and
    // the same limit on items.
    SetItems(LanguageFile::Parse(LanguageFile::Encode(resources::BuiltInLanguageText())));
}

void LanguageTable::SetItems(std::vector<LanguageItem> items) {
    // Both lists are filled together, so an id and its text share one index. Repeated ids are
    // kept, and the lookups return the first.
    keys.clear();
    texts.clear();
    for (auto& item : items) {
        keys.push_back(std::move(item.id));
        texts.push_back(std::move(item.text));
    }
}

void LanguageTable::ScanLanguageFiles() {
    // The old results go first, so a folder that cannot be opened leaves an empty list rather than
    // a stale one.
    fileNames.clear();
    languageNames.clear();
    fileCount = 0;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return;
    std::vector<std::string> candidates;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A listing that fails midway is not given up: the names found so far are still used.
        if (error) break;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !HasExtension(it->path(), extension)) continue;
        candidates.push_back(it->path().filename().string());
        if (candidates.size() >= kMaxFiles) break;
    }
    // Directory order is unspecified; sorting gives the indexes handed to LoadLanguage a steady
    // order.
    std::sort(candidates.begin(), candidates.end());
    const std::string nameId = std::to_string(kLanguageNameId);
    for (const auto& name : candidates) {
        const auto items = LanguageFile::ReadFile((std::filesystem::path(folder) / name).string());
        const auto named =
            std::find_if(items.begin(), items.end(), [&](const LanguageItem& i) { return i.id == nameId; });
        // A file that cannot be parsed has no items and drops out here, as does one that does not
        // name its language. The two lists below therefore stay in step.
        if (named == items.end()) continue;
        fileNames.push_back(name);
        languageNames.push_back(named->text);
    }
    fileCount = static_cast<std::uint16_t>(fileNames.size());
}

void LanguageTable::LoadLanguage(int index) {
    std::vector<LanguageItem> items;
    if (index >= 0 && index < static_cast<int>(fileNames.size()))
        items = LanguageFile::ReadFile((std::filesystem::path(folder) / fileNames[index]).string());
    // An index out of range, a file gone since the scan and a file without items all end in the
    // built-in table, and currentIndex is set to say so.
    if (items.empty()) {
        currentIndex = kBuiltInIndex;
        LoadBuiltIn();
        return;
    }
    currentIndex = index;
    SetItems(std::move(items));
}

std::string LanguageTable::LanguageName(int i) const {
    return i >= 0 && i < static_cast<int>(languageNames.size()) ? languageNames[i] : std::string();
}

std::string LanguageTable::FileName(int i) const {
    return i >= 0 && i < static_cast<int>(fileNames.size()) ? fileNames[i] : std::string();
}

bool LanguageTable::FindText(long long id, std::string& text) const {
    // Ids are compared as text here, so an entry written "0012" is not found for 12. ControlText
    // compares by value and does find it.
    const std::string key = std::to_string(id);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) {
            text = texts[i];
            return true;
        }
    return false;
}

std::string LanguageTable::GetText(long long id) const {
    std::string text;
    // A failed search leaves the text untouched, so an unknown id gives an empty one.
    FindText(id, text);
    return text;
}

std::string LanguageTable::TextOrEnglish(long long id) const {
    // An entry that is present but empty also falls back to English.
    if (std::string text; FindText(id, text) && !text.empty()) return text;
    // Built on the first fallback and then kept. It is asked through GetText, which has no
    // fallback of its own, so an id missing there too ends as an empty text.
    static const LanguageTable builtIn;
    return builtIn.GetText(id);
}

std::optional<std::string> LanguageTable::ControlText(long long controlId) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (DecimalValue(keys[i]) == controlId) return texts[i];
    return std::nullopt;
}

std::optional<std::string> LanguageTable::MenuText(long long id) const {
    std::string text;
    if (!FindText(id, text)) return std::nullopt;
    // Each '#' in the file stands for a tab: "Open#Ctrl+O" becomes "Open", a tab and "Ctrl+O".
    std::replace(text.begin(), text.end(), '#', '\t');
    return text;
}

long long LanguageTable::MenuItemId(std::span<const int> path) {
    if (path.empty()) return 0;
    long long id = kFirstMenuId + path[0];
    // Each level shifts the id by one step: the path {2, 5} gives (kFirstMenuId + 2) * kMenuIdStep
    // + 5. Positions below the top must stay under kMenuIdStep, or an id would equal one of the
    // next menu.
    for (std::size_t level = 1; level < path.size(); ++level) id = id * kMenuIdStep + path[level];
    return id;
}

void LanguageTable::ApplyToMenu(TranslatableMenu& menu, int firstTopLevel) const {
    auto rename = [&](std::span<const int> path) {
        // An item without a text in the table keeps the one it has.
        if (auto text = MenuText(MenuItemId(path))) menu.SetText(path, *text);
    };
    const int topCount = menu.ItemCount({});
    for (int p = std::max(firstTopLevel, 0); p < topCount; ++p) {
        const int top[] = {p};
        rename(top);
        const int itemCount = menu.ItemCount(top);
        for (int q = 0; q < itemCount; ++q) {
            const int item[] = {p, q};
            // Separators get no text but still use up a position, so the ids of the items after
            // them count them in.
            if (menu.IsSeparator(item)) continue;
            rename(item);
            const int subCount = menu.ItemCount(item);
            for (int r = 0; r < subCount; ++r) {
                const int sub[] = {p, q, r};
                if (!menu.IsSeparator(sub)) rename(sub);
            }
        }
    }
}

}  // namespace shell
