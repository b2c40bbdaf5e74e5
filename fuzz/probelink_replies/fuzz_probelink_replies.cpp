// SPDX-License-Identifier: GPL-3.0-or-later
// Instrument replies of any shape (short, stale, wrong echoes, garbage memory) through every
// export: nothing may crash, every open must be closed, and the register image must stay
// within 40 bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LibraryState.h"
#include "ProbeLink.h"
#include "probelink/ScriptedBackend.h"

using namespace probelink;
using namespace probelink::testing;

namespace {

// Input: a sequence of chunks, each a length byte and that many reply bytes; what is left
// after the chunk list (marked by a zero length) sets argument values.
void QueueChunks(const std::uint8_t*& data, std::size_t& size, Script& script) {
    while (size > 0) {
        const std::size_t n = data[0];
        ++data;
        --size;
        if (n == 0) return;
        const std::size_t take = n < size ? n : size;
        script.QueueReply(Bytes(data, data + take));
        data += take;
        size -= take;
    }
}

std::uint8_t Next(const std::uint8_t*& data, std::size_t& size) {
    if (size == 0) return 0;
    --size;
    return *data++;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto script = InstallScriptedBackend({1, 0});
    InstallSleep([](std::uint32_t) {});
    std::int32_t count = 0;
    std::uint32_t locations[16];
    SearchLA(&count, locations);
    QueueChunks(data, size, *script);
    const int index = Next(data, size) % 3;  // 2 lies outside the table
    script->eeprom[0] = Next(data, size) % 3;
    script->eeprom[1] = static_cast<std::uint16_t>(Next(data, size) * 16);

    TriggerSetting t{};
    std::memcpy(&t, data, size < sizeof t ? size : sizeof t);
    std::uint64_t samples[2048];
    std::uint64_t value = 0;
    std::int32_t done = 0;
    std::uint16_t word = 0;
    const int selector = Next(data, size);

    LASetSampleRate(index, selector, selector & 1, selector & 2);
    LASetThresholdVolt(index, static_cast<float>(selector) / 16.0f, -static_cast<float>(selector));
    LASetPreTrigger(index, selector);
    LASetTrigger(index, selector & 3, &t, &t, selector % 20);
    LATrigPre(index, selector & 1, selector & 2, selector & 4, selector * 1000u, selector / 2.0);
    LAReadLogic(index, &value, &done);
    LATrigLast(index, samples);
    LAReadEE(index, selector, &word);
    LAXiuZheng(index, 1.5f, selector & 1);

    for (int r = 0; r < kRegisterCount; ++r) {
        if (State().image.Get(r) > kRegisterMask) std::abort();
    }
    if (script->openHandles != 0) std::abort();
    for (const Bytes& frame : script->writes) {
        if (frame.size() != kFrameSize) std::abort();
    }
    InstallBackend(nullptr);
    InstallSleep(nullptr);
    return 0;
}
