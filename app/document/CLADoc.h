// SPDX-License-Identifier: GPL-3.0-or-later
// The one document: every part of a project, reset or refilled in place, and its lifecycle.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "acquisition/HardwareSession.h"
#include "base/DisplayList.h"
#include "base/DisplaySettings.h"
#include "base/SignalTable.h"
#include "decode/DecodedResults.h"
#include "decode/DecoderSet.h"
#include "decode/MarkManager.h"
#include "document/CaptureHistory.h"
#include "document/DocumentPrompts.h"
#include "document/ExportOnTrigger.h"
#include "trigger/TriggerModel.h"

namespace shell {
class LanguageTable;
}

// Text ids of the document's questions and titles.
constexpr int kTextAskSaveProject = 10001;
constexpr int kTextOpenFileTitle = 10002;
constexpr int kTextSaveFileTitle = 10003;

constexpr const char* kNoNamePath = "No Name";
constexpr const char* kProjectExtension = "kvx";
constexpr const char* kProjectFilter = "Data File(*.kvx)|*.kvx|All Files(*.*)|*.*||";
constexpr uint32_t kNewProjectRowColour = Rgb(255, 255, 0);
constexpr int kNewProjectRowHeight = 3 * kDefaultRowHeight;

struct BitmapImage;

// The save dialog's filter of an export file: "Data File(*.CSV)|*.CSV|All Files(*.*)|*.*||".
std::string ExportFileFilter(const std::string& extension);

// Kinds of the File menu's export commands.
enum ExportKind : int { kExportKindCsv = 0, kExportKindTxt = 1, kExportKindBmp = 2 };

class CLADoc {
  public:
    CLADoc();
    virtual ~CLADoc() = default;

    // The capture memory, held by the hardware session.
    SharedCapture& Capture() { return hardware.capture; }
    const SharedCapture& Capture() const { return hardware.capture; }
    // The capture the user looks at: an older one of the history while one is chosen, else
    // the newest; either way with the window's cursor. Save and the exports write it.
    CaptureBuffer ShownCapture() const;
    // Its sample count, without copying the newest capture for it.
    int64_t ShownSampleCount() const;
    // A capture's sample period by its own rate (seconds), and the period its times are
    // given in: 0 for an external clock, whose samples have no time.
    float PeriodOf(const CaptureBuffer& c) const { return hardware.PeriodOfRate(c.timing.rateIndex); }
    double TimePeriodOf(const CaptureBuffer& c) const { return c.timing.externalClock ? 0.0 : PeriodOf(c); }

    // Everything to its defaults but the export-on-trigger settings; untitled again.
    void ResetDocument();
    // A fresh start in demo mode: one analog bus of all 34 signals, shown tall and yellow.
    void NewDocumentDefaults();
    // Bus items of vanished buses removed, an item appended for every bus without one.
    void SyncRowsWithBuses();

    // The unit's bus ids to masks, from the live bus list.
    void ResolveTriggerBuses(int unit) {
        hardware.EditTrigger([&](TriggerSetup& t) { ::ResolveTriggerBuses(t, signalTable, unit); });
    }
    // A trigger type and its page written into the trigger setup, with the page's pre-trigger.
    void ApplyTriggerType(int type, const TriggerPageValues<TriggerSetting>& page) {
        if (hardware.EditTrigger([&](TriggerSetup& t) { return ::ApplyTriggerType(t, type, page); }))
            hardware.preTriggerPercent = page.preTriggerPercent;
    }
    // The trigger dialog's confirmation (and a capture's trigger option): the type and its
    // page written and both units' buses resolved in one step, so that a capture is never
    // armed with a type whose buses are not resolved yet.
    void ConfirmTriggerType(int type, const TriggerPageValues<TriggerSetting>& page) {
        const bool applied = hardware.EditTrigger([&](TriggerSetup& t) {
            const bool known = ::ApplyTriggerType(t, type, page);
            ::ResolveTriggerBuses(t, signalTable, kTriggerUnitA);
            ::ResolveTriggerBuses(t, signalTable, kTriggerUnitB);
            return known;
        });
        if (applied) hardware.preTriggerPercent = page.preTriggerPercent;
    }

    // The decoder's enabled flag (0 for an unknown kind: 0 I2C, 1 RS232, 2 SPI).
    int IsDecoderEnabled(int kind) const { return decoders.IsDecoderEnabled(kind); }
    // Switches a decoder and adds or removes its decoded rows.
    void SetDecoderEnabled(int kind, int on) { decoders.SetDecoderEnabled(kind, on, rows); }
    // Decodes the rows of the capture shown that are not kept yet: after a capture, a step
    // through the history, a change of the decoders or their rows, and a load. User-interface
    // thread; a paint only reads what this keeps.
    void DecodeShownCapture();

    // "Enable Compress": a compressed capture has no pre-trigger.
    void SetCompressed(int on);

    // The File-menu commands. Each returns true when it went through.
    bool NewProject();
    bool LoadProject();
    bool SaveProject();
    // Load Project with the file already chosen (a recent project): the same question first.
    // `tried` tells whether the file was read (false when the question was cancelled).
    bool LoadProjectFile(const std::string& path, bool* tried = nullptr);
    // Save Project that always asks for the file name.
    bool SaveProjectAs();
    // The question before New, Load Project and the imports while untitled: false ends the
    // command.
    bool AskToSave();

    // Export (ExportCommands.cpp). ExportSamples writes the CSV/TXT table to path; a file
    // that cannot be written shows text 10508 and the reason. ExportCommand asks for the
    // file and writes the table, or for BMP the picture taken of the waveform window.
    bool ExportSamples(const std::string& path);
    bool ExportCommand(int kind, const BitmapImage* picture = nullptr, int screenDepth = 32);
    void ToggleExportOnTrigger() { exportOnTrigger.ToggleExportOnTrigger(); }
    // After every completed capture, on the acquisition thread (the hardware session's
    // document hook); its message goes to capturePrompts.
    bool ExportAfterCapture();
    // The table's source: the capture, signals, rows and the current rate's name.
    SampleTableSource ExportSource() const;

    // Text by id from the language table (the built-in English one when none is set).
    std::string Text(int id) const;
    // A text of the program's additions: the built-in English one where the language has
    // none, as a file made before them has not.
    std::string AdditionText(int id) const;
    // The language table in use: the program's, or the built-in English one.
    const shell::LanguageTable& Language() const;
    void ShowMessage(const std::string& text) const {
        if (prompts) prompts->ShowMessage(text);
    }

    std::string projectPath = kNoNamePath;
    int32_t untitled = 1;
    // The file last saved or loaded successfully, where "Save Project" writes while the
    // project is titled. projectPath also names a file whose loading failed, and saving
    // there would overwrite the very file that was refused.
    std::string savedPath;
    // The file the last export command wrote (the window confirms it in its status bar).
    std::string exportedPath;
    DisplaySettings display;
    HardwareSession hardware;
    SignalTable signalTable;
    DisplayList rows;
    MarkManager marks;
    DecoderSet decoders;  // i2c, rs232, spi
    // The decoded rows of the capture, kept until the capture or a decoder's settings
    // change; the waveform window and the command line read them (user-interface thread).
    DecodedResults decoded;
    // The last captures, for stepping back while the acquisition goes on; cleared by New
    // and Load.
    CaptureHistory history;
    ExportOnTriggerSettings exportOnTrigger;

    // Guards signalTable and rows against the export after a capture, which reads them on
    // the acquisition thread: the user-interface thread holds it while it changes them
    // (bus setup, signal names, decoder rows, New/Load Project).
    mutable std::mutex editMutex;

    // Set by the program; tests and the command-line tool may leave them empty.
    const shell::LanguageTable* language = nullptr;
    DocumentPrompts* prompts = nullptr;
    // Messages from the acquisition thread (a PromptRelay in the program); none when empty.
    UserPrompts* capturePrompts = nullptr;
    // Asks the acquisition to stop and waits for it (1000 ms in the program).
    std::function<void()> stopAcquisition;
    // Whether the main frame's measurement bar is shown, read by "Save Project".
    std::function<bool()> measurementBarShown;

  private:
    enum class SaveOutcome { kSaved, kCancelled, kFailed };
    SaveOutcome SaveProjectChecked(bool askForName = false);
    bool ReadChosenProject(const std::string& path);
};
