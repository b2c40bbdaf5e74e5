// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own additions to the main frame: the decoded-data panel beside the
// measurement bar, the pointer readout pane, value change dump export and import, and the
// decoded data as CSV. Attached to the frame through its menus, status bar and docks.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CLADoc;
class FrameHost;
class DecodedDataPanel;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
struct VcdCapture;
struct ForeignWire;
namespace shell {
class LanguageTable;
}

class AnalysisTools : public QObject {
    Q_OBJECT

  public:
    AnalysisTools(FrameHost& frame, CLADoc& doc, shell::LanguageTable& language);

    DecodedDataPanel* Panel() const { return panel_; }
    QDockWidget* PanelDock() const { return dock_; }
    QLabel* PointerPane() const { return pointerPane_; }
    // "M1-M2 Δt = 400.00ns": the time between the marks named M1 and M2 of the capture shown
    // (samples under an external clock); empty while either is missing.
    QLabel* MarkDeltaPane() const { return deltaPane_; }
    void RefreshMarkDeltaPane();
    QAction* ExportVcdAction() const { return exportVcd_; }
    QAction* ImportVcdAction() const { return importVcd_; }
    QAction* ExportSigrokAction() const { return exportSigrok_; }
    QAction* ImportSigrokAction() const { return importSigrok_; }
    QAction* ExportDecodedAction() const { return exportDecoded_; }
    QAction* PreviousCaptureAction() const { return previousCapture_; }
    QAction* NextCaptureAction() const { return nextCapture_; }
    QLabel* HistoryPane() const { return historyPane_; }

    // Analyzer > Previous Capture / Next Capture: the window shows that capture of the
    // history; false at either end.
    bool StepHistory(bool back);
    // The status pane's "capture 3 of 16", empty while the newest is shown.
    void RefreshHistoryPane();

    // The table follows the capture drawn and the decoded rows (every 500 ms while shown).
    void RefreshPanel();
    // File > Export As VCD File: asks for the file and the buses' form, writes the capture drawn.
    bool ExportVcd();
    // The export's steps without the dialogs; `vectors` adds one vector per bus row.
    bool ExportVcdFile(const std::string& path, bool vectors);
    // File > Import VCD File: asks for the file and the rate, then replaces the document's
    // capture (stopped first) as Load Project does.
    bool ImportVcd();
    // The import's steps without the dialogs; false (and the message shown) when the file
    // cannot be read, the document unchanged.
    bool ImportVcdFile(const std::string& path, int rateIndex, const std::vector<std::string>& wires = {});
    // When the dump has more than 34 one-bit wires, or vectors whose bits may be taken, lets
    // the user check those to take (by scope path); none chosen (all taken) otherwise;
    // nullopt when cancelled.
    std::optional<std::vector<std::string>> ChooseVcdWires(const std::string& path);
    // The same over the wires (or a session's probes) listed: their paths checked.
    std::optional<std::vector<std::string>> PickWires(const std::vector<ForeignWire>& wires);
    // File > Export As Sigrok Session File: asks for the file, writes the capture drawn.
    bool ExportSigrok();
    bool ExportSigrokFile(const std::string& path);
    // File > Import Sigrok Session File: asks for the file and the rate (the session's nearest
    // offered first), then replaces the document's capture as the VCD import does.
    bool ImportSigrok();
    // The import's steps without the dialogs; rateIndex -1 takes the rate nearest the session's.
    bool ImportSigrokFile(const std::string& path, int rateIndex, const std::vector<std::string>& wires = {},
                          uint64_t start = 0);
    // The session's sample that becomes sample 0, asked when it has more than 2048; nullopt
    // when cancelled.
    std::optional<uint64_t> ChooseStart(uint64_t sampleCount);
    bool ExportDecodedCsv();
    // Re-texts the entries, the panel and its dock from the language table.
    void ApplyLanguage();

  private:
    QString Text(int id) const;
    std::optional<int> ChooseRate(int offered);
    // Stops the acquisition and puts the imported capture into the document.
    bool LoadImported(const VcdCapture& capture, int rateIndex);
    // Whether buses go as vectors too; nullopt when cancelled.
    std::optional<bool> ChooseVcdVectors();

    FrameHost& frame_;
    CLADoc& doc_;
    shell::LanguageTable& language_;
    DecodedDataPanel* panel_ = nullptr;
    QDockWidget* dock_ = nullptr;
    QLabel* pointerPane_ = nullptr;
    QLabel* deltaPane_ = nullptr;
    QAction* exportVcd_ = nullptr;
    QAction* importVcd_ = nullptr;
    QAction* exportSigrok_ = nullptr;
    QAction* importSigrok_ = nullptr;
    QAction* exportDecoded_ = nullptr;
    QAction* previousCapture_ = nullptr;
    QAction* nextCapture_ = nullptr;
    QLabel* historyPane_ = nullptr;
    QTimer refresh_;
};
