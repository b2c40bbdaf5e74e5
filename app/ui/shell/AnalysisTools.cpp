// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data panel, the pointer pane, VCD export and import, decoded data as CSV.
#include "ui/shell/AnalysisTools.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <fstream>

#include "decode/DecodedTable.h"
#include "decode/MeasurementFormat.h"
#include "document/CLADoc.h"
#include "document/ExportSamples.h"
#include "document/ProjectFile.h"
#include "document/SigrokSession.h"
#include "document/VcdProject.h"
#include "language/LanguageTable.h"
#include "shell/ExtraTexts.h"
#include "ui/display/CLAView.h"
#include "ui/display/ControlPanel.h"
#include "ui/display/DecodedDataPanel.h"
#include "ui/display/WaveformWindow.h"
#include "ui/language/DialogText.h"
#include "ui/shell/FrameHost.h"
#include "ui/shell/MenuBarTexts.h"

namespace {

// Adds the decoded-data dock, three status bar panes and the VCD, sigrok, CSV and capture history
// actions to the main window. The constructor builds them and hooks them to the view, the language
// change and a timer that polls the document. Exports and imports come in two layers: one asks the
// user for a path and options, the other takes them as arguments and does the work. Both import
// paths end in LoadImported, which replaces the project. In the choosing methods an empty optional
// means that the user cancelled.
constexpr int kRefreshMilliseconds = 500;

// Inserts `added` after `anchor` in its menu (at the end when the anchor is absent).
void InsertAfter(QMenu* menu, QAction* anchor, QAction* added) {
    added->setProperty(kOwnTextProperty, true);
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(anchor);
    // Qt inserts before an action, so the new one goes before the anchor's successor: an anchor at
    // index 2 of 5 means inserting before index 3. A missing anchor or one in last place has no
    // successor to use.
    if (at < 0 || at + 1 >= actions.size())
        menu->addAction(added);
    else
        menu->insertAction(actions[at + 1], added);
}

// Menu texts end in dots where a dialog follows; the dialog's own title drops them. A text without
// them is returned as it is.
QString WithoutEllipsis(QString s) {
    if (s.endsWith("...")) s.chop(3);
    return s;
}

}  // namespace

// The window is the parent of this object and, through it, of the actions. The actions are created
// without texts; ApplyLanguage at the end supplies them, so it must come after everything it names
// has been built.
AnalysisTools::AnalysisTools(FrameHost& host, CLADoc& doc, shell::LanguageTable& language)
    : QObject(&host.Window()), frame_(host), doc_(doc), language_(language) {
    QMainWindow& frame = host.Window();
    panel_ = new DecodedDataPanel;
    dock_ = new QDockWidget(&frame);
    dock_->setObjectName("DecodedDataBar");
    dock_->setWidget(panel_);
    dock_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // Puts the dock to the right of the measurement bar instead of below it, if there is such a
    // bar.
    if (host.MeasurementBar()) frame.splitDockWidget(host.MeasurementBar(), dock_, Qt::Horizontal);
    dock_->hide();

    exportVcd_ = new QAction(this);
    importVcd_ = new QAction(this);
    exportSigrok_ = new QAction(this);
    importSigrok_ = new QAction(this);
    exportDecoded_ = new QAction(this);
    // Each new action becomes the anchor of the next, which keeps the five in this order directly
    // after the bitmap export.
    if (QMenu* file = MenuOf(frame, host.Action(shell::MenuCommand::kExportBmp))) {
        QAction* bmp = host.Action(shell::MenuCommand::kExportBmp);
        InsertAfter(file, bmp, exportVcd_);
        InsertAfter(file, exportVcd_, importVcd_);
        InsertAfter(file, importVcd_, exportSigrok_);
        InsertAfter(file, exportSigrok_, importSigrok_);
        InsertAfter(file, importSigrok_, exportDecoded_);
    }
    previousCapture_ = new QAction(this);
    nextCapture_ = new QAction(this);
    previousCapture_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    nextCapture_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    if (QMenu* analyzer = MenuOf(frame, host.Action(shell::MenuCommand::kAutoSet))) {
        InsertAfter(analyzer, host.Action(shell::MenuCommand::kAutoSet), previousCapture_);
        InsertAfter(analyzer, previousCapture_, nextCapture_);
    }
    connect(previousCapture_, &QAction::triggered, this, [this] { StepHistory(true); });
    connect(nextCapture_, &QAction::triggered, this, [this] { StepHistory(false); });
    // The dock keeps this action's check mark in step with its visibility, so the menu entry needs
    // no handling of its own.
    QAction* toggle = dock_->toggleViewAction();
    if (QMenu* view = MenuOf(frame, host.Action(shell::MenuCommand::kShowMeasurement)))
        InsertAfter(view, host.Action(shell::MenuCommand::kShowMeasurement), toggle);
    connect(exportVcd_, &QAction::triggered, this, [this] { ExportVcd(); });
    connect(importVcd_, &QAction::triggered, this, [this] { ImportVcd(); });
    connect(exportSigrok_, &QAction::triggered, this, [this] { ExportSigrok(); });
    connect(importSigrok_, &QAction::triggered, this, [this] { ImportSigrok(); });
    connect(exportDecoded_, &QAction::triggered, this, [this] { ExportDecodedCsv(); });

    pointerPane_ = new QLabel(&frame);
    // Reserves the width of 22 capital Ms, half of the 44 measured.
    pointerPane_->setMinimumWidth(pointerPane_->fontMetrics().horizontalAdvance(QString(44, 'M')) / 2);
    frame.statusBar()->insertPermanentWidget(1, pointerPane_);  // after the message pane
    deltaPane_ = new QLabel(&frame);
    deltaPane_->setObjectName("markDeltaPane");
    frame.statusBar()->insertPermanentWidget(2, deltaPane_);
    historyPane_ = new QLabel(&frame);
    frame.statusBar()->insertPermanentWidget(3, historyPane_);

    // The view's signals are connected once, here, so a host without a view at this point gets no
    // pointer readout, status messages or jumps from the panel.
    if (CLAView* view = host.View()) {
        WaveformWindow* window = view->Waveform();
        connect(window, &WaveformWindow::PointerReadout, pointerPane_, &QLabel::setText);
        connect(view->Panel(), &ControlPanel::AutoSetRefusedInDemo, this, [this] {
            constexpr int kShownMilliseconds = 5000;
            frame_.Window().statusBar()->showMessage(Text(shell::kTextAutoSetInDemo), kShownMilliseconds);
        });
        connect(view, &CLAView::FileWritten, this, [this](const QString& path, bool project) {
            constexpr int kShownMilliseconds = 5000;
            const int id = project ? shell::kTextSavedStatus : shell::kTextExportedStatus;
            frame_.Window().statusBar()->showMessage(Text(id).arg(path), kShownMilliseconds);
        });
        connect(panel_, &DecodedDataPanel::JumpRequested, window, &WaveformWindow::ShowSpan);
    }
    connect(panel_, &DecodedDataPanel::ExportCsvRequested, this, [this] { ExportDecodedCsv(); });
    host.WhenLanguageApplied(this, [this] { ApplyLanguage(); });
    // The history and mark panes are polled every 500 ms. The table is rebuilt from the whole
    // capture, so that is left out while the dock is hidden.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        RefreshHistoryPane();
        RefreshMarkDeltaPane();
        if (dock_->isVisible()) RefreshPanel();
    });
    connect(toggle, &QAction::toggled, this, [this](bool on) {
        if (!on) return;
        // Beside the measurement bar, half the width each.
        if (QDockWidget* bar = frame_.MeasurementBar(); bar && bar->isVisible())
            frame_.Window().resizeDocks(
                {bar, dock_}, {frame_.Window().width() / 2, frame_.Window().width() / 2}, Qt::Horizontal);
        // Fills the panel at once; the next timer tick could be half a second away.
        RefreshPanel();
    });
    refresh_.start(kRefreshMilliseconds);
    ApplyLanguage();
}

QString AnalysisTools::Text(int id) const {
    return QString::fromStdString(language_.TextOrEnglish(id));
}

// Runs at the end of the constructor and again after each language change, so every translated
// text that stays on screen has to be set here.
void AnalysisTools::ApplyLanguage() {
    exportVcd_->setText(Text(shell::kTextExportVcd));
    importVcd_->setText(Text(shell::kTextImportVcd));
    exportSigrok_->setText(Text(shell::kTextExportSigrok));
    importSigrok_->setText(Text(shell::kTextImportSigrok));
    exportDecoded_->setText(Text(shell::kTextExportDecodedCsv));
    previousCapture_->setText(Text(shell::kTextPreviousCapture));
    nextCapture_->setText(Text(shell::kTextNextCapture));
    dock_->setWindowTitle(Text(shell::kTextDecodedData));
    dock_->toggleViewAction()->setText(Text(shell::kTextDecodedData));
    // Dots are removed and then added, so the button's text ends in three dots whether or not the
    // translation has them.
    panel_->SetTexts(
        Text(shell::kTextSearchHint),
        {Text(shell::kTextColumnTime), Text(shell::kTextColumnDecoder), Text(shell::kTextColumnChannel),
         Text(shell::kTextColumnData), Text(shell::kTextColumnRole)},
        WithoutEllipsis(Text(shell::kTextExportDecodedCsv)) + "...");
    panel_->Model().SetRoleTexts(Text(shell::kTextRoleAddress), Text(shell::kTextRoleData));
}

// Builds the table anew from the capture on display, which may be an older one from the history.
// Without a view the previous table stays.
void AnalysisTools::RefreshPanel() {
    CLAView* view = frame_.View();
    if (!view) return;
    const CaptureBuffer& shown = view->Waveform()->ShownCapture();
    // RS232 is decoded at the selected rate's period, as the waveform decodes it, so both read
    // the same kept rows; only the time column counts samples under an external clock.
    const double decodePeriod = doc_.PeriodOf(shown);
    const double timePeriod = doc_.TimePeriodOf(shown);
    panel_->Model().SetTable(BuildDecodedTable(shown, doc_.decoders, doc_.rows, doc_.decoded, decodePeriod),
                             doc_.decoders, shown.triggerSample, timePeriod);
}

bool AnalysisTools::ExportVcd() {
    CLAView* view = frame_.View();
    if (!view || !doc_.prompts) return false;
    const auto path = doc_.prompts->ChooseSaveFile(WithoutEllipsis(Text(shell::kTextExportVcd)).toStdString(),
                                                   "vcd", language_.GetText(shell::kTextVcdFilter));
    if (!path) return false;
    const auto vectors = ChooseVcdVectors();
    // Tests for a cancelled choice, not for the chosen value: an optional holding false is a valid
    // answer and goes on to the export.
    if (!vectors) return false;
    return ExportVcdFile(*path, *vectors);
}

bool AnalysisTools::ExportVcdFile(const std::string& path, bool vectors) {
    CLAView* view = frame_.View();
    if (!view) return false;
    const CaptureBuffer& shown = view->Waveform()->ShownCapture();
    const VcdSource source{shown, &doc_.signalTable, &doc_.rows, doc_.TimePeriodOf(shown), vectors};
    std::string error;
    // The leading :: is needed because the member function of the same name hides the free one.
    if (::ExportVcd(path, source, error)) return true;
    doc_.ShowMessage(SaveFailedMessage(language_, error));
    return false;
}

// Gives false for the first form, which is preselected, true for the second, and nothing when
// cancelled.
std::optional<bool> AnalysisTools::ChooseVcdVectors() {
    const QStringList forms{Text(shell::kTextVcdFormWires), Text(shell::kTextVcdFormVectors)};
    QInputDialog dialog(&frame_.Window());
    dialog.setWindowTitle(Text(shell::kTextVcdFormTitle));
    dialog.setLabelText(Text(shell::kTextVcdFormLabel));
    dialog.setComboBoxItems(forms);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(forms[0]);
    dialog.setOkButtonText(Text(ui::kTextOk));
    dialog.setCancelButtonText(Text(ui::kTextCancel));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue() == forms[1];
}

// Returns an index into the hardware's rate names, with the offered one preselected. An offered
// index outside the list preselects an empty text.
std::optional<int> AnalysisTools::ChooseRate(int offered) {
    QStringList names;
    for (const std::string& n : doc_.hardware.rateNames) names << QString::fromStdString(n);
    QInputDialog dialog(&frame_.Window());
    dialog.setWindowTitle(Text(shell::kTextVcdRateTitle));
    dialog.setLabelText(Text(shell::kTextVcdRateLabel));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(names.value(offered));
    // The program's own Ok and Cancel captions, as in its other dialogs.
    dialog.setOkButtonText(Text(ui::kTextOk));
    dialog.setCancelButtonText(Text(ui::kTextCancel));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The index is looked up by name, so a text not in the list gives -1; the callers treat that
    // like a cancel.
    return static_cast<int>(names.indexOf(dialog.textValue()));
}

bool AnalysisTools::ImportVcd() {
    if (!doc_.prompts) return false;
    const auto path = doc_.prompts->ChooseOpenFile(WithoutEllipsis(Text(shell::kTextImportVcd)).toStdString(),
                                                   "vcd", language_.GetText(shell::kTextVcdFilter));
    if (!path) return false;
    // An empty list is a valid answer and leaves the choice of wires to the reader; only an empty
    // optional stops the import.
    const auto wires = ChooseVcdWires(*path);
    if (!wires) return false;
    const auto rate = ChooseRate(doc_.hardware.rateIndex.load());
    if (!rate || *rate < 0) return false;
    return ImportVcdFile(*path, *rate, *wires);
}

bool AnalysisTools::ImportVcdFile(const std::string& path, int rateIndex,
                                  const std::vector<std::string>& wires) {
    // The index is used below to look up the sample period, so it must lie between 0 and
    // kRateCount - 1.
    if (rateIndex < 0 || rateIndex >= kRateCount) return false;
    VcdFileInput in;
    std::string error;
    if (!in.Open(path, error)) {
        doc_.ShowMessage(doc_.Text(kTextCouldNotOpen) + " " + path);
        return false;
    }
    VcdCapture vcd;
    // Reads into a local capture. The document is not touched until LoadImported, so an unreadable
    // file leaves the project as it was.
    if (!ReadVcd(in, {doc_.hardware.samplePeriods[static_cast<std::size_t>(rateIndex)], wires}, vcd, error)) {
        doc_.ShowMessage(error);
        return false;
    }
    return LoadImported(vcd, rateIndex);
}

// Opens the file only to list its wires and closes it again on return; the import opens it afresh.
std::optional<std::vector<std::string>> AnalysisTools::ChooseVcdWires(const std::string& path) {
    VcdFileInput in;
    std::vector<ForeignWire> wires;
    std::string error;
    // An unreadable file is said by the import itself.
    if (!in.Open(path, error) || !ListVcdWires(in, wires, error)) return std::vector<std::string>{};
    return PickWires(wires);
}

// An empty result means the default selection, without a question. 20 one-bit wires are not asked
// about; 40 are, with the first 34 checked; 20 wires and the 8 bits of a vector are asked about
// too, with just the 20 checked.
std::optional<std::vector<std::string>> AnalysisTools::PickWires(const std::vector<ForeignWire>& wires) {
    // Asked when the default, every one-bit wire, is not all there is: more than 34 of them,
    // or the bits of vectors.
    std::size_t wholeWires = 0;
    for (const ForeignWire& w : wires) wholeWires += w.vectorBit ? 0 : 1;
    if (wholeWires == wires.size() && wires.size() <= kSignalCount) return std::vector<std::string>{};
    QDialog dialog(&frame_.Window());
    dialog.setWindowTitle(Text(shell::kTextChooseWiresTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(Text(shell::kTextChooseWiresLabel).arg(wires.size()).arg(kSignalCount), &dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("wires");
    // The first 34 one-bit wires checked, as the import takes them without a choice.
    std::size_t checkedCount = 0;
    for (const ForeignWire& w : wires) {
        auto* item = new QListWidgetItem(QString::fromStdString(w.path), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool take = !w.vectorBit && checkedCount < kSignalCount;
        checkedCount += take ? 1 : 0;
        item->setCheckState(take ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(ui::kTextOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(ui::kTextCancel));
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // The item texts are the wires' full paths, so they can be handed to the reader as its
    // selection, in list order.
    const auto checked = [list] {
        std::vector<std::string> chosen;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                chosen.push_back(list->item(i)->text().toStdString());
        return chosen;
    };
    // Ok only while 1 to 34 wires are checked.
    connect(list, &QListWidget::itemChanged, &dialog, [&] {
        const std::size_t n = checked().size();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(n >= 1 && n <= kSignalCount);
    });
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return checked();
}

bool AnalysisTools::LoadImported(const VcdCapture& capture, int rateIndex) {
    // The import replaces the project, as Load Project does: the same question first.
    if (!doc_.AskToSave()) return false;
    CLAView* view = frame_.View();
    // Has to finish before the document is replaced below, and is called without holding the edit
    // lock.
    if (view) view->StopAndWait();
    {
        std::lock_guard lock(doc_.editMutex);
        LoadVcdCapture(doc_, capture, rateIndex);
    }
    // Called after the lock is released, once the document holds the imported capture.
    if (view) view->RebuildFromDocument();
    // What was read otherwise than the file has it (x and z as 0, skipped vectors).
    std::string notes;
    // The line break goes before each note but the first, so the message has none at its end.
    for (const std::string& note : capture.notes) notes += (notes.empty() ? "" : "\n") + note;
    if (!notes.empty()) doc_.ShowMessage(notes);
    return true;
}

bool AnalysisTools::ExportSigrok() {
    if (!frame_.View() || !doc_.prompts) return false;
    const auto path =
        doc_.prompts->ChooseSaveFile(WithoutEllipsis(Text(shell::kTextExportSigrok)).toStdString(), "sr",
                                     language_.GetText(shell::kTextSigrokFilter));
    // A cancelled prompt stops the expression before the path is used.
    return path && ExportSigrokFile(*path);
}

bool AnalysisTools::ExportSigrokFile(const std::string& path) {
    CLAView* view = frame_.View();
    if (!view) return false;
    // The clock the capture shown was taken with, as the VCD export writes it.
    const CaptureBuffer shown = view->Waveform()->ShownCapture();
    const VcdSource source{shown, &doc_.signalTable, &doc_.rows, doc_.TimePeriodOf(shown)};
    std::string error;
    if (ExportSigrokSession(path, source, error)) return true;
    doc_.ShowMessage(SaveFailedMessage(language_, error));
    return false;
}

// Opens the session first only to ask better questions: its wires, its length and the rate nearest
// its own. If it cannot be opened, those keep their defaults and ImportSigrokFile, which opens the
// file again, reports the error.
bool AnalysisTools::ImportSigrok() {
    if (!doc_.prompts) return false;
    const auto path =
        doc_.prompts->ChooseOpenFile(WithoutEllipsis(Text(shell::kTextImportSigrok)).toStdString(), "sr",
                                     language_.GetText(shell::kTextSigrokFilter));
    if (!path) return false;
    SigrokSession session;
    std::string error;
    int offered = doc_.hardware.rateIndex.load();
    std::vector<std::string> wires;
    uint64_t start = 0;
    if (session.OpenFile(*path, error)) {
        // A session that states no rate leaves the hardware's current rate as the offer.
        if (session.SampleRate() > 0.0) offered = NearestRateIndex(doc_, session.SampleRate());
        const auto picked = PickWires(session.Wires());
        if (!picked) return false;
        wires = *picked;
        const auto first = ChooseStart(session.SampleCount());
        if (!first) return false;
        start = *first;
    }
    const auto rate = ChooseRate(offered);
    if (!rate || *rate < 0) return false;
    return ImportSigrokFile(*path, *rate, wires, start);
}

// A session of up to kCaptureWords samples is taken from its beginning without a question. For
// longer ones the user picks the first sample, counted from 0.
std::optional<uint64_t> AnalysisTools::ChooseStart(uint64_t sampleCount) {
    if (sampleCount <= kCaptureWords) return 0;
    QInputDialog dialog(&frame_.Window());
    dialog.setWindowTitle(Text(shell::kTextSigrokStartTitle));
    dialog.setLabelText(Text(shell::kTextSigrokStartLabel).arg(sampleCount - 1));
    dialog.setInputMode(QInputDialog::IntInput);
    // The dialog counts in int, so the last sample is capped: 3,000,000,000 samples allow a start
    // of up to 2,147,483,647.
    dialog.setIntRange(0, static_cast<int>(std::min<uint64_t>(sampleCount - 1, INT_MAX)));
    dialog.setIntValue(0);
    dialog.setOkButtonText(Text(ui::kTextOk));
    dialog.setCancelButtonText(Text(ui::kTextCancel));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return static_cast<uint64_t>(dialog.intValue());
}

// A negative rateIndex asks for the rate nearest the session's own, or index 0 if the session
// states none.
bool AnalysisTools::ImportSigrokFile(const std::string& path, int rateIndex,
                                     const std::vector<std::string>& wires, uint64_t start) {
    if (rateIndex >= kRateCount) return false;
    SigrokSession session;
    std::string error;
    VcdCapture capture;
    bool ok = session.OpenFile(path, error);
    if (ok && rateIndex < 0)
        rateIndex = session.SampleRate() > 0.0 ? NearestRateIndex(doc_, session.SampleRate()) : 0;
    // The check of ok comes first for a reason: if the file did not open, rateIndex may still be
    // negative and must not reach samplePeriods.
    ok = ok && session.Read({doc_.hardware.samplePeriods[static_cast<std::size_t>(rateIndex)], start, wires},
                            capture, error);
    if (!ok) {
        doc_.ShowMessage(error);
        return false;
    }
    return LoadImported(capture, rateIndex);
}

bool AnalysisTools::ExportDecodedCsv() {
    if (!doc_.prompts) return false;
    // The timer does not update the table while the dock is hidden, so it is brought up to date
    // before it is written.
    RefreshPanel();
    const auto path =
        doc_.prompts->ChooseSaveFile(WithoutEllipsis(Text(shell::kTextExportDecodedCsv)).toStdString(), "csv",
                                     language_.GetText(shell::kTextCsvFilter));
    if (!path) return false;
    const CaptureBuffer& shown = frame_.View()->Waveform()->ShownCapture();
    const double period = doc_.TimePeriodOf(shown);
    const std::string csv =
        DecodedTableCsv(panel_->Model().Table(), doc_.decoders, shown.triggerSample, period);
    ExportFile file(*path);
    std::string error;
    // A failure to open and a failure to commit both end in the one message below, with the error
    // text from whichever step failed.
    if (file.Open(error)) {
        file.Write(csv.data(), csv.size());
        if (file.Commit(error)) return true;
    }
    doc_.ShowMessage(SaveFailedMessage(language_, error));
    return false;
}

// Returns false at either end of the history, with nothing decoded or redrawn. After a step the
// rows are decoded for the capture now shown, before the waveform repaints.
bool AnalysisTools::StepHistory(bool back) {
    const bool moved = back ? doc_.history.Previous() : doc_.history.Next();
    if (moved) {
        doc_.DecodeShownCapture();
        if (CLAView* view = frame_.View()) view->Waveform()->update();
        RefreshHistoryPane();
    }
    return moved;
}

void AnalysisTools::RefreshHistoryPane() {
    const int count = doc_.history.Count();
    // The pane speaks up only for an older capture; with no history, or the newest on display, it
    // is blank.
    if (count == 0 || doc_.history.ShowingNewest()) {
        historyPane_->clear();
        return;
    }
    // The first arg fills the capture's number and the second the total, such as 3 and 5.
    historyPane_->setText(Text(shell::kTextCaptureOf).arg(doc_.history.ShownNumber()).arg(count));
}

void AnalysisTools::RefreshMarkDeltaPane() {
    const std::vector<Mark>& marks = doc_.marks.marks;
    // Finds the first mark of that name, or end() if there is none.
    const auto named = [&marks](const char* name) {
        return std::find_if(marks.begin(), marks.end(), [name](const Mark& m) { return m.name == name; });
    };
    const auto m1 = named("M1");
    const auto m2 = named("M2");
    if (m1 == marks.end() || m2 == marks.end()) {
        deltaPane_->clear();
        return;
    }
    // Widened to 64 bits with its sign kept, so M2 may lie before M1: positions 500 and 200 give
    // -300.
    const std::int64_t samples = static_cast<std::int64_t>(m2->position) - m1->position;
    const double period = doc_.TimePeriodOf(doc_.ShownCapture());
    // With a known period the distance is shown as time: -300 samples at 1e-8 pass -3e-6 to
    // FormatTime. A period of 0 leaves the bare number of samples.
    const QString delta = period > 0.0
                              ? QString::fromStdString(FormatTime(period * static_cast<double>(samples)))
                              : QString::number(samples);
    deltaPane_->setText(QString::fromUtf8("M1\u2013M2 \u0394t = ") + delta);
}
