// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded rows of the capture: each row's items, decoded once per capture and per change
// of the settings the row is decoded with, and kept for every paint and the command line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CaptureBuffer.h"
#include "decode/DecoderAnnotation.h"

class DecoderSet;
class DisplayList;

// One decoded row: I2C, RS232, SPI MOSI, SPI MISO.
constexpr int kDecodedRows = 4;

// The items of the built-in decoder `kind`'s row (SPI: its `channel`) decoded from the
// capture, kept nowhere; an unknown row gives an empty list.
AnnotationList DecodeRowItems(const CaptureBuffer& capture, const DecoderSet& decoders, int kind, int channel,
                              double samplePeriod);

// Used by one thread at a time: the user-interface thread (its paints only read), or the
// command line.
class DecodedResults {
  public:
    // The items of the row of decoder `kind` (SPI: its `channel`) for this capture, decoded
    // again only when the capture's words or the row's decoding settings (signals, frame
    // shape, format, and for RS232 the sample period) differ from those of the kept list.
    // Names and colours are not part of it. An unknown row gives an empty list. The
    // reference stays valid until the next call for the same row.
    const AnnotationList& Row(const CaptureBuffer& capture, const DecoderSet& decoders, int kind, int channel,
                              double samplePeriod);
    // Row() for every decoded row of the display list: called when the capture shown, the
    // decoders or the rows change, so that a paint finds its rows kept.
    void DecodeRows(const CaptureBuffer& capture, const DecoderSet& decoders, const DisplayList& rows,
                    double samplePeriod);
    // The kept items of the row, without decoding: null when the built-in decoder's row was
    // not decoded from this capture with these settings (the caller decodes it for itself);
    // a sigrok row's items, or an empty list, otherwise.
    const AnnotationList* Kept(const CaptureBuffer& capture, const DecoderSet& decoders, int kind,
                               int channel, double samplePeriod) const;

    // The rows of the sigrok stacks (kind kDecoderSigrok, channel = position), decoded
    // elsewhere off the user-interface thread and handed in whole: names first, when the rows
    // are set up, then each decoding's items.
    struct SigrokRow {
        std::string name;
        AnnotationList items;  // contiguous from entry 0, idle between boxes
    };
    // Names only (rows not decoded yet), or the rows decoded from `capture`: a paint of
    // another capture shows them empty rather than misplaced.
    void SetSigrokRows(std::vector<SigrokRow> rows) {
        sigrok_ = std::move(rows);
        sigrokDecoded_ = false;
    }
    void SetSigrokRows(std::vector<SigrokRow> rows, const CaptureBuffer& capture) {
        sigrok_ = std::move(rows);
        sigrokWords_ = capture.words;
        sigrokCompressed_ = capture.compressed;
        sigrokDecoded_ = true;
    }
    const std::vector<SigrokRow>& SigrokRows() const { return sigrok_; }
    std::string SigrokRowName(int channel) const;

    // Rows decoded so far, over all rows.
    std::uint64_t DecodeCount() const { return decodeCount_; }

  private:
    // What one row's list was decoded from, besides the capture.
    struct RowKey {
        std::array<int, 8> fields{};         // the decoder's settings that shape the row
        std::uint64_t samplePeriodBits = 0;  // RS232 only
        bool operator==(const RowKey&) const = default;
    };
    struct KeptRow {
        bool valid = false;
        RowKey key;
        AnnotationList items;
    };

    static RowKey KeyOf(const DecoderSet& decoders, int kind, int channel, double samplePeriod);
    bool Follows(const CaptureBuffer& capture) const;
    // Keeps a copy of the capture's words; a different capture drops every kept row.
    void Follow(const CaptureBuffer& capture);
    const AnnotationList& SigrokItems(const CaptureBuffer& capture, int channel) const;

    std::array<std::uint64_t, kCaptureWords> words_{};
    std::int32_t compressed_ = 0;
    bool followed_ = false;
    std::array<KeptRow, kDecodedRows> rows_{};
    AnnotationList none_;
    std::vector<SigrokRow> sigrok_;
    CaptureWords sigrokWords_{};
    std::int32_t sigrokCompressed_ = 0;
    bool sigrokDecoded_ = false;
    std::uint64_t decodeCount_ = 0;
};
