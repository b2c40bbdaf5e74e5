// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV/TXT sample table of a capture: header, settings line, column line, one line per
// sample with every bus item's value and member levels.
#pragma once

#include <cstdint>
#include <string>

#include "base/CaptureBuffer.h"
#include "base/ExportFile.h"
#include "document/ExportProgress.h"

class SignalTable;
class DisplayList;
namespace shell {
class LanguageTable;
}

// What a sample table is made from: a copy of the capture, the signals, the rows and the
// Sample Rate list's text.
struct SampleTableSource {
    CaptureBuffer capture;
    const SignalTable* signals = nullptr;
    const DisplayList* rows = nullptr;
    std::string rateName;
};

// Writes the table in one pass over the capture's runs, in constant memory: each run's
// value columns are formatted once and repeated for its samples. The second field of the
// settings line is the trigger sample. Names are written one byte per character: characters
// up to U+00FF as that byte (Latin-1), others and control characters as '?'. A bus item
// whose bus is gone contributes no columns. The sink
// gets whole 64 KiB blocks (the last one shorter); the table stops early when the sink
// fails or the progress cancels.
void WriteSampleTable(ExportSink& sink, const CaptureBuffer& capture, const SignalTable& signals,
                      const DisplayList& rows, const std::string& rateName,
                      ExportProgress* progress = nullptr);

// The exact number of bytes WriteSampleTable writes, found without writing them.
std::uint64_t SampleTableSize(const CaptureBuffer& capture, const SignalTable& signals,
                              const DisplayList& rows, const std::string& rateName);
// The same for a source.
std::uint64_t SampleTableSize(const SampleTableSource& source);

// Writes the table to path through a temporary file in its folder. A table that the target's
// file system (or the file size limit) cannot hold is refused before anything is written,
// with the size and the room in `error`. On failure or cancel returns false, leaves an
// existing file at path as it was and sets `error` to the system's description.
bool ExportSamples(const std::string& path, const SampleTableSource& source, std::string& error,
                   ExportProgress* progress = nullptr);

// The message of a file that cannot be written: text 10508 and the reason, "%s %s".
std::string SaveFailedMessage(const shell::LanguageTable& languages, const std::string& reason);
