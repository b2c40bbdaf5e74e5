// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the export tests: a capture with its signal table and rows, a string sink,
// a private folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "base/DisplayList.h"
#include "base/ExportFile.h"
#include "base/SignalTable.h"
#include "common/TempFolder.h"
#include "document/ExportSamples.h"

// Supplies the inputs and readers that the export tests share. ExportFixture holds a capture, a
// signal table and a display list; a test edits these public members directly, then calls Table()
// for the text or Source() for the argument of the export functions. Lines() splits such text into
// rows and ReadAll() fetches a file's bytes, so a written file can be compared with the text in
// memory.
class StringSink : public ExportSink {
  public:
    void Write(const char* data, std::size_t size) override { text.append(data, size); }
    std::string text;
};

struct ExportFixture {
    CaptureBuffer capture;
    SignalTable signals;
    DisplayList rows;
    ExportFixture() { rows.Reset(); }

    // Replaces the buses by one bus per mask, each with one row.
    void SetBuses(const std::vector<uint64_t>& masks, uint8_t order = kLsbOnTop) {
        signals.ClearBuses();
        rows.Clear();
        for (uint64_t m : masks) {
            SignalTable::AddBus(signals.buses, m, order, kStyleDigital, kFormatHex);
            // The row refers to its bus by id, so the bus has to be added first.
            rows.Insert(kItemBus, signals.buses.back().id, -1, kDefaultRowHeight, 0, 0, 1);
        }
    }
    std::string Table(const std::string& rate = "800 KS/s") const {
        StringSink sink;
        WriteSampleTable(sink, capture, signals, rows, rate);
        return sink.text;
    }
    // The result points to the fixture's own table and rows, so the fixture must outlive it.
    SampleTableSource Source() const { return {capture, &signals, &rows, "800 KS/s"}; }
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Only CR LF ends a line. A tail without it gets a visible mark: "a\r\nb" gives "a" and
        // "b<no CR LF>".
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
