// The one document: every part of a project, reset or refilled in place, and its lifecycle.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "acquisition/HardwareSession.h"
#include "decode/DecoderSet.h"
#include "decode/MarkManager.h"
#include "document/DisplayList.h"
#include "document/DisplaySettings.h"
#include "document/SignalTable.h"
#include "document/DocumentPrompts.h"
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

class CLADoc {
public:
    CLADoc();
    virtual ~CLADoc() = default;

    // The capture memory, held by the hardware session.
    CaptureBuffer& Capture() { return hardware.capture; }
    const CaptureBuffer& Capture() const { return hardware.capture; }

    // Everything to its defaults but the export-on-trigger settings; untitled again.
    void ResetDocument();
    // A fresh start in demo mode: one analog bus of all 34 signals, shown tall and yellow.
    void NewDocumentDefaults();
    // Bus items of vanished buses removed, an item appended for every bus without one.
    void SyncRowsWithBuses();

    // Unit A's then unit B's bus ids to masks, from the live bus list.
    void ResolveTriggerBuses(int unit) {
        std::lock_guard lock(hardware.settingsMutex);
        ::ResolveTriggerBuses(hardware, signalTable, unit);
    }
    // The trigger dialog's confirmation of a type and its page.
    void ApplyTriggerType(int type, const TriggerPageValues<TriggerSetting>& page) {
        std::lock_guard lock(hardware.settingsMutex);
        ::ApplyTriggerType(hardware, type, page);
    }

    // "Enable Compress": a compressed capture has no pre-trigger.
    void SetCompressed(int on);

    // The File-menu commands. Each returns true when it went through.
    bool NewProject();
    bool LoadProject();
    bool SaveProject();

    // Text by id from the language table (the built-in English one when none is set).
    std::string Text(int id) const;
    void ShowMessage(const std::string& text) const {
        if (prompts) prompts->ShowMessage(text);
    }

    std::string projectPath = kNoNamePath;
    int32_t untitled = 1;
    DisplaySettings display;
    HardwareSession hardware;
    SignalTable signalTable;
    DisplayList rows;
    MarkManager marks;
    DecoderSet decoders;  // i2c, rs232, spi
    int32_t visibleSpan = 1;

    // Set by the program; tests and the command-line tool may leave them empty.
    const shell::LanguageTable* language = nullptr;
    DocumentPrompts* prompts = nullptr;
    // Asks the acquisition to stop and waits for it (1000 ms in the program).
    std::function<void()> stopAcquisition;
    // Whether the main frame's measurement bar is shown, read by "Save Project".
    std::function<bool()> measurementBarShown;
};
