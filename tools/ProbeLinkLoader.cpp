// SPDX-License-Identifier: GPL-3.0-or-later
// The ProbeLink exports of this program forward to the library loaded by LoadProbeLink.
// Before it is loaded every export fails as ProbeLink reports a failure (0), so nothing
// can reach an instrument by accident.
#include "ProbeLinkLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <mutex>
#include <string_view>

#include "ProbeLink.h"

namespace {

// Every export: return type, name, parameters, argument names, result without a library.
#define KORVIX_PROBELINK_EXPORTS(X)                                                                         \
    X(int32_t, SearchLA, (int32_t * count, uint32_t * locations), (count, locations), 0)                    \
    X(int32_t, LACheck, (int32_t index), (index), 0)                                                        \
    X(int32_t, Test, (int32_t index), (index), 0)                                                           \
    X(int32_t, LASetSampleRate, (int32_t index, int32_t rate, int32_t compress, int32_t external),          \
      (index, rate, compress, external), 0)                                                                 \
    X(int32_t, LASetThresholdVolt, (int32_t index, float voltsA, float voltsB), (index, voltsA, voltsB), 0) \
    X(uint64_t, LASetPreTrigger, (int32_t index, int32_t percent), (index, percent), 0)                     \
    X(int32_t, LATrigPre,                                                                                   \
      (int32_t index, int32_t forceUnit, int32_t waitForTrigger, int32_t runAfterArm, uint32_t periodNs,    \
       double prePercent),                                                                                  \
      (index, forceUnit, waitForTrigger, runAfterArm, periodNs, prePercent), 0)                             \
    X(int32_t, LAReadLogic, (int32_t index, uint64_t * value, int32_t * done), (index, value, done), 0)     \
    X(int32_t, LATrigLast, (int32_t index, uint64_t * samples), (index, samples), 0)                        \
    X(int32_t, LASetTrigger,                                                                                \
      (int32_t index, int32_t combination, const TriggerSetting* triggerA, const TriggerSetting* triggerB,  \
       int32_t rateIndex),                                                                                  \
      (index, combination, triggerA, triggerB, rateIndex), 0)                                               \
    X(int32_t, LAReadEE, (int32_t index, int32_t word, uint16_t * value), (index, word, value), 0)          \
    X(int32_t, LAWriteEE, (int32_t index, int32_t word, int32_t value), (index, word, value), 0)            \
    X(int32_t, LAEraseEE, (int32_t index), (index), 0)                                                      \
    X(float, LAXiuZheng, (int32_t index, float volts, int32_t level), (index, volts, level), volts)

// Opens the device library at run time and routes the program's own ProbeLink functions to it
// through one table of pointers. LoadProbeLink tries a fixed list of folders, looks up the names,
// and fills the table only when all of them were found. The extern "C" functions read that table
// at every call and give a fallback result while it is empty. They take no lock, so call
// LoadProbeLink first and go on only if it returns true. One macro list generates pointers,
// lookups and forwarders; LAGetLevel, which returns nothing, is written out by hand in all three
// places.
struct Exports {
// A parameter list cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define KORVIX_POINTER(ret, name, params, args, none) ret(*name) params = nullptr;
    KORVIX_PROBELINK_EXPORTS(KORVIX_POINTER)
#undef KORVIX_POINTER
    void (*LAGetLevel)(const uint64_t*, uint32_t, uint8_t*, int32_t) = nullptr;
};

Exports exports;
std::once_flag loadOnce;
bool loaded = false;
// Set by the step that failed, inside the call_once, and kept so that later failing calls can
// report the same text.
std::string loadError;

// F is deduced from the table member, so the cast yields that member's type. dlsym knows only
// names: a signature in the export list that differs from the library's would go unnoticed here
// and break at the call.
template <typename F>
bool Resolve(void* library, const char* name, F& pointer) {
    pointer = reinterpret_cast<F>(::dlsym(library, name));
    if (pointer) return true;
    loadError = std::string(cli::kProbeLinkSoname) + " has no " + name;
    return false;
}

// The folder of the running program, with its trailing '/'; empty when it cannot be read.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating zero and cuts a long path silently, so a result that fills all
    // 4096 bytes counts as unreadable.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return {};
    const std::string_view whole(path, static_cast<std::size_t>(n));
    const auto slash = whole.rfind('/');
    // "/opt/app/bin/tool" gives "/opt/app/bin/".
    return slash == std::string_view::npos ? std::string() : std::string(whole.substr(0, slash + 1));
}

// Opens the library from the first of the program's folders that holds it
// (KORVIX_PROBELINK_FOLDERS: ':'-separated, absolute or relative to the program's folder;
// the installed layout first, then the build tree's folder).
void* OpenFromProgramFolders() {
    const std::string origin = ProgramFolder();
    std::string_view folders = KORVIX_PROBELINK_FOLDERS;
    std::string firstError;
    while (!folders.empty()) {
        const auto end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // With "../lib:/opt/x" the first pass takes "../lib" and leaves "/opt/x"; the second finds
        // no ':', takes the rest and leaves an empty view, which ends the loop.
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        if (folder.empty()) continue;
        std::string path = folder.front() == '/' ? std::string(folder) : origin + std::string(folder);
        // The '/' also makes dlopen treat the name as a path; a bare soname would be searched for
        // in the system's library folders.
        path += '/';
        path += cli::kProbeLinkSoname;
        // RTLD_NOW makes an unresolved symbol fail here, where the next folder can still be tried,
        // and not at a later call. RTLD_LOCAL keeps the library's names, which this program
        // defines too, out of the global scope.
        if (void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        // Only the first folder's failure is kept, so a later folder's message does not replace
        // it.
        if (firstError.empty()) {
            const char* why = ::dlerror();
            firstError = why ? why : path;
        }
    }
    loadError = firstError.empty() ? std::string(cli::kProbeLinkSoname) : firstError;
    return nullptr;
}

}  // namespace

namespace cli {

bool LoadProbeLink(std::string& error) {
    // Returning early still completes the call_once, so a failed load is not tried again in this
    // process.
    std::call_once(loadOnce, [] {
        void* library = OpenFromProgramFolders();
        if (!library) return;
        // Filled apart from the shared table, so a library lacking one name leaves every forwarder
        // on its fallback instead of half of them live.
        Exports found;
        bool all = Resolve(library, "LAGetLevel", found.LAGetLevel);
// The && stops the lookups at the first missing name, so loadError names that one.
#define KORVIX_RESOLVE(ret, name, params, args, none) all = all && Resolve(library, #name, found.name);
        KORVIX_PROBELINK_EXPORTS(KORVIX_RESOLVE)
#undef KORVIX_RESOLVE
        if (!all) return;
        exports = found;
        loaded = true;
    });
    // On success the caller's string is left as it was.
    if (!loaded) error = loadError;
    return loaded;
}

}  // namespace cli

extern "C" {

#define KORVIX_FORWARD(ret, name, params, args, none)     \
    ret name params {                                     \
        return exports.name ? exports.name args : (none); \
    }
// Without a library, output arguments stay untouched and the last column of the list is returned:
// 0, except for LAXiuZheng, which hands back its input, so 1.5 volts stays 1.5.
KORVIX_PROBELINK_EXPORTS(KORVIX_FORWARD)
#undef KORVIX_FORWARD

void LAGetLevel(const uint64_t* samples, uint32_t count, uint8_t* levels, int32_t bit) {
    if (exports.LAGetLevel) exports.LAGetLevel(samples, count, levels, bit);
}

}  // extern "C"
