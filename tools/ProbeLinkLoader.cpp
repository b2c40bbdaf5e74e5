// The ProbeLink exports of this program forward to the library loaded by LoadProbeLink.
// Before it is loaded every export fails as ProbeLink reports a failure (0), so nothing
// can reach an instrument by accident.
#include "ProbeLinkLoader.h"

#include <dlfcn.h>

#include <mutex>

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

// Forwards a fixed set of C functions to a shared library loaded at run time. The macro list above
// is expanded three times: into the pointers of this struct, into the lookups in LoadProbeLink and
// into the forwarding functions, so a new entry reaches all three. LAGetLevel returns nothing and
// has no fallback value, so it is written out by hand in the same three places. Until
// LoadProbeLink has found every symbol, the pointers in the global exports stay null and the
// forwarders use their fallbacks.
struct Exports {
// A parameter list cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define KORVIX_POINTER(ret, name, params, args, none) ret(*name) params = nullptr;
    KORVIX_PROBELINK_EXPORTS(KORVIX_POINTER)
#undef KORVIX_POINTER
    void (*LAGetLevel)(const uint64_t*, uint32_t, uint8_t*, int32_t) = nullptr;
};

// Filled once under loadOnce but read by the forwarders without a lock, so LoadProbeLink has to
// finish before other threads call an export.
Exports exports;
std::once_flag loadOnce;
bool loaded = false;
std::string loadError;

// F comes from the struct member, so the cast uses the signature in the list; dlsym can't check
// that the library's function really has it.
template <typename F>
bool Resolve(void* library, const char* name, F& pointer) {
    pointer = reinterpret_cast<F>(::dlsym(library, name));
    if (pointer) return true;
    loadError = std::string(cli::kProbeLinkSoname) + " has no " + name;
    return false;
}

}  // namespace

namespace cli {

bool LoadProbeLink(std::string& error) {
    // One attempt per process: an early return also counts as done, so a failure is final and
    // later calls report the same loadError.
    std::call_once(loadOnce, [] {
        // RTLD_NOW makes unresolved functions fail here and not at their first call. RTLD_LOCAL
        // keeps the library's names out of the global scope, where the forwarders below have the
        // same names. The handle stays open because exports points into the library.
        void* library = ::dlopen(kProbeLinkSoname, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror may return null, which must not be assigned to a std::string.
            const char* why = ::dlerror();
            loadError = why ? why : kProbeLinkSoname;
            return;
        }
        // Symbols are collected in a local copy first, so a library that lacks one leaves the
        // global pointers null instead of half filled.
        Exports found;
        bool all = Resolve(library, "LAGetLevel", found.LAGetLevel);
// The && stops the lookups at the first missing name, so loadError keeps naming that one.
#define KORVIX_RESOLVE(ret, name, params, args, none) all = all && Resolve(library, #name, found.name);
        KORVIX_PROBELINK_EXPORTS(KORVIX_RESOLVE)
#undef KORVIX_RESOLVE
        if (!all) return;
        exports = found;
        loaded = true;
    });
    if (!loaded) error = loadError;
    return loaded;
}

}  // namespace cli

extern "C" {

// For LACheck this becomes: return exports.LACheck ? exports.LACheck(index) : (0). The fallback
// may use a parameter: without a library LAXiuZheng returns volts unchanged.
#define KORVIX_FORWARD(ret, name, params, args, none)     \
    ret name params {                                     \
        return exports.name ? exports.name args : (none); \
    }
KORVIX_PROBELINK_EXPORTS(KORVIX_FORWARD)
#undef KORVIX_FORWARD

void LAGetLevel(const uint64_t* samples, uint32_t count, uint8_t* levels, int32_t bit) {
    // Without a library levels is left as the caller passed it, and there is no return value to
    // tell the caller so.
    if (exports.LAGetLevel) exports.LAGetLevel(samples, count, levels, bit);
}

}  // extern "C"
