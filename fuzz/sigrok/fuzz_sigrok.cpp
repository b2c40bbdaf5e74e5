// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: sigrok session files from arbitrary bytes. The first byte chooses how
// many of the session's probes are named and the session sample to start at; the rest is
// the zip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/SignalTable.h"
#include "document/SigrokSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    SigrokSession session;
    std::string error;
    if (!session.OpenBytes(bytes, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    SigrokImport how{2e-9 * static_cast<double>(1 + (choice & 0x0F)), choice >> 6, {}};
    for (std::size_t i = 0; i < session.Wires().size() && i < (choice >> 4 & 3); ++i)
        how.wires.push_back(session.Wires()[i].path);
    VcdCapture capture;
    const bool ok = session.Read(how, capture, error);
    if (!ok && error.empty()) std::abort();
    if (ok) {
        // Chosen probes name distinct signals, and no sample holds a bit outside them.
        uint64_t seen = 0;
        for (const auto& [signal, name] : capture.names) {
            if (signal < 0 || signal >= kSignalCount || ((seen >> signal) & 1)) std::abort();
            seen |= uint64_t{1} << signal;
        }
        for (uint64_t w : capture.words)
            if (w & ~seen) std::abort();
    }
    return 0;
}
