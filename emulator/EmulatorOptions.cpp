// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing the emulator's option string.
#include "EmulatorOptions.h"

#include <charconv>
#include <sstream>

#include "Scenario.h"

namespace emulator {

namespace {

// Turns a comma-separated string into an EmulatorOptions. Parse takes items without '=' as flags
// or scenario names and checks the values of the others with ParseCount. Results gather in a local
// copy that reaches *out only after the last item passes, so a failed parse leaves the caller's
// options as they were.
constexpr std::int64_t kMaxCount = std::int64_t{1} << 40;

bool ParseCount(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t* out) {
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Comparing p with end rejects trailing text such as "3x"; a number too large for 64 bits is
    // caught through ec.
    if (ec != std::errc() || p != end || text.empty() || v < min || v > max) return false;
    *out = v;
    return true;
}

}  // namespace

bool EmulatorOptions::Parse(const std::string& text, EmulatorOptions* out, std::string* error) {
    EmulatorOptions o;
    bool scenarioSeen = false;
    bool eepromSeen = false;
    std::stringstream in(text);
    std::string item;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    while (std::getline(in, item, ',')) {
        // Empty items are skipped, so an empty string gives the defaults and "counter,,instant" is
        // valid.
        if (item.empty()) continue;
        const auto eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        if (eq == std::string::npos) {
            if (key == "instant") {
                o.instant = true;
            } else if (key == "calibrated" || key == "erased") {
                // Even repeating the same word fails, as in "erased,erased"; scenario names follow
                // the same rule.
                if (eepromSeen)
                    return fail("emulator option \"" + key + "\": calibrated or erased was already chosen");
                eepromSeen = true;
                o.calibrated = key == "calibrated";
            } else if (MakeScenario(key)) {
                if (scenarioSeen)
                    return fail("emulator option \"" + key + "\": a scenario was already chosen");
                scenarioSeen = true;
                o.scenario = key;
            } else {
                return fail("unknown emulator option \"" + item + "\"");
            }
            continue;
        }
        static const char* const kKeys[] = {"instruments", "readtimeout", "dropack", "cutstatus",
                                            "stale",       "delay",       "unplug",  "replug"};
        bool known = false;
        // Checking the key first means the last else below can only be replug.
        for (const char* k : kKeys) known = known || key == k;
        if (!known) return fail("unknown emulator option \"" + item + "\"");
        std::int64_t v = 0;
        const bool isInstruments = key == "instruments";
        // Only readtimeout may be 0, since a count of 0 means no fault.
        if (!ParseCount(value, isInstruments ? 1 : (key == "readtimeout" ? 0 : 1),
                        isInstruments ? kMaxInstruments : kMaxCount, &v)) {
            return fail(
                "emulator option \"" + item + "\" needs a number" +
                (isInstruments ? " from 1 to 16" : std::string(key == "readtimeout" ? "" : " from 1")));
        }
        // A repeated numeric option is allowed and the last one wins: "dropack=3,dropack=5" gives
        // 5.
        if (isInstruments)
            o.instruments = static_cast<int>(v);
        else if (key == "readtimeout")
            o.readTimeoutMs = v;
        else if (key == "dropack")
            o.dropAck = v;
        else if (key == "cutstatus")
            o.cutStatus = v;
        else if (key == "stale")
            o.staleBracket = v;
        else if (key == "delay")
            o.delayReply = v;
        else if (key == "unplug")
            o.unplugAfter = v;
        else
            o.replugAfter = v;
    }
    *out = o;
    return true;
}

}  // namespace emulator
