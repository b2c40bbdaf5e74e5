// SPDX-License-Identifier: GPL-3.0-or-later
// The I2C decoder: START, repeated START, STOP, address, read/write, data, ACK and NACK boxes.
#pragma once

#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/CI2CDecoder.h"
#include "decode/DecoderAnnotation.h"

// The row's items in drawing order, boxes and idle stretches, each starting where the
// previous one ends, the last ending at the capture's entry count. A transfer without a STOP
// shows its items up to the end of the capture. A compressed capture is
// walked pair by pair: pair k's value stands for entry k, and the row ends at entry 1024.
AnnotationList DecodeI2CAnnotations(const CaptureBuffer& capture, const CI2CDecoder& settings);
