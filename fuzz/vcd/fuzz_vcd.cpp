// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: value change dumps from arbitrary bytes, read whole and streamed in
// blocks of a few bytes (so tokens cross the blocks), every wire and two chosen by path.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/SignalTable.h"
#include "document/VcdFile.h"

namespace {

class SmallBlocks : public VcdInput {
  public:
    SmallBlocks(std::string_view t, std::size_t b) : text(t), block(b) {}
    long Read(char* data, std::size_t size) override {
        const std::size_t n = std::min({size, block, text.size()});
        std::copy_n(text.data(), n, data);
        text.remove_prefix(n);
        return static_cast<long>(n);
    }

  private:
    std::string_view text;
    std::size_t block;
};

void Check(bool ok, const std::string& error, const VcdCapture& capture) {
    if (!ok && error.empty()) std::abort();
    if (!ok) return;
    // Read wires name distinct signals, and no sample holds a bit outside the signals.
    uint64_t seen = 0;
    for (const auto& [signal, name] : capture.names) {
        if (signal < 0 || signal >= kSignalCount || ((seen >> signal) & 1)) std::abort();
        seen |= uint64_t{1} << signal;
    }
    for (uint64_t w : capture.words)
        if (w & ~seen) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    VcdCapture capture;
    std::string error;
    Check(ReadVcd(text, 2e-9, capture, error), error, capture);
    // Blocks of 1-7 bytes, the size chosen by the input's length.
    SmallBlocks listed(text, 1 + size % 7);
    std::vector<ForeignWire> wires;
    if (!ListVcdWires(listed, wires, error)) return 0;
    VcdImport how{2e-9, {}};
    for (std::size_t i = 0; i < wires.size() && i < 2; ++i)
        how.wires.push_back(wires[wires.size() - 1 - i].path);
    SmallBlocks streamed(text, 1 + size % 7);
    Check(ReadVcd(streamed, how, capture, error), error, capture);
    return 0;
}
