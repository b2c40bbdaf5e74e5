// SPDX-License-Identifier: GPL-3.0-or-later
// The register image and its written copy.
#include "RegisterImage.h"

namespace probelink {

namespace {
// Field edits change the image alone, and the written copy is compared with it later to find what
// must be sent. The copy is filled with 1 because it must differ from an image of 0.
constexpr std::uint64_t kWrittenAfterSearch = 1;
}

void RegisterImage::ResetAfterSearch() {
    image_.fill(0);
    written_.fill(kWrittenAfterSearch);
}

std::uint64_t RegisterImage::GetField(int reg, RegisterField field) const {
    return (image_[reg] & field.Mask()) >> field.shift;
}

void RegisterImage::SetField(int reg, RegisterField field, std::uint64_t value) {
    // Masking after the shift drops bits beyond the field's width, keeping neighbouring fields
    // intact.
    const std::uint64_t placed = (value << field.shift) & field.Mask();
    Set(reg, (image_[reg] & ~field.Mask()) | placed);
}

std::uint8_t RegisterImage::Byte(int address) const {
    const int reg = address / kRegisterBytes;
    const int byteInRegister = address % kRegisterBytes;
    return static_cast<std::uint8_t>((image_[reg] >> (byteInRegister * kBitsPerByte)) & kByteMask);
}

}  // namespace probelink
