// libFuzzer target: reading value change dumps from arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/SignalTable.h"
#include "document/VcdFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VcdCapture capture;
    std::string error;
    const bool ok = ReadVcd(text, 2e-9, capture, error);
    if (ok == !error.empty() && ok) std::abort();
    if (!ok && error.empty()) std::abort();
    if (ok) {
        // Read wires name distinct signals, and no sample holds a bit outside the signals.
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
