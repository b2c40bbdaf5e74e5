// SPDX-License-Identifier: GPL-3.0-or-later
// Language text ids of the program's own additions: the decoded-data panel, the pointer
// readout, value change dumps, the capture history and the guide's window.
#pragma once

namespace shell {

constexpr int kTextExportVcd = 30001;
constexpr int kTextImportVcd = 30002;
constexpr int kTextDecodedData = 30003;
constexpr int kTextExportDecodedCsv = 30004;
constexpr int kTextPreviousCapture = 30005;
constexpr int kTextNextCapture = 30006;
constexpr int kTextSearchHint = 30007;
constexpr int kTextColumnTime = 30008;
constexpr int kTextColumnDecoder = 30009;
constexpr int kTextColumnChannel = 30010;
constexpr int kTextColumnData = 30011;
constexpr int kTextColumnRole = 30012;
constexpr int kTextVcdRateTitle = 30013;
constexpr int kTextVcdRateLabel = 30014;
constexpr int kTextCaptureOf = 30015;  // "capture %1 of %2"
constexpr int kTextVcdFilter = 30016;
constexpr int kTextCsvFilter = 30017;
constexpr int kTextRoleAddress = 30018;
constexpr int kTextRoleData = 30019;
// 30020 and 30021, the export prompts, are the document's (document/DocumentPrompts.h).
constexpr int kTextYes = 30022;  // the message boxes' buttons
constexpr int kTextNo = 30023;
// The dump's form asked at File > Export As VCD File.
constexpr int kTextVcdFormTitle = 30201;
constexpr int kTextVcdFormLabel = 30202;
constexpr int kTextVcdFormWires = 30203;
constexpr int kTextVcdFormVectors = 30204;
// sigrok session files.
constexpr int kTextExportSigrok = 30205;
constexpr int kTextImportSigrok = 30206;
constexpr int kTextSigrokFilter = 30207;
// The wires of a dump with more than 34 (%1 wires, %2 signals).
constexpr int kTextChooseWiresTitle = 30208;
constexpr int kTextChooseWiresLabel = 30209;
// The first sample taken from a sigrok session (%1: its last sample).
constexpr int kTextSigrokStartTitle = 30210;
constexpr int kTextSigrokStartLabel = 30211;
// The user guide's window (Help > Help Content).
constexpr int kTextGuideTitle = 30301;
constexpr int kTextGuideFind = 30302;
constexpr int kTextGuidePrevious = 30303;
constexpr int kTextGuideNext = 30304;
constexpr int kTextGuideNotFound = 30305;
constexpr int kTextGuideInBrowser = 30306;
constexpr int kTextGuideNoBrowser = 30307;
// The status bar's confirmations and the marks' time difference.
constexpr int kTextSavedStatus = 30501;     // "Saved %1"
constexpr int kTextExportedStatus = 30502;  // "Exported %1"
constexpr int kTextAutoSetInDemo = 30503;   // AutoSet pressed without an instrument

}  // namespace shell
