// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel: its controls at their places relative to the "Horizontal" group box,
// and their handlers, which set the hardware session and queue commands.
#include "ui/display/ControlPanel.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "acquisition/AcquisitionCodes.h"
#include "acquisition/CommandFlow.h"
#include "display/PanelRules.h"
#include "document/CLADoc.h"
#include "language/LanguageTable.h"
#include "ui/display/Knob.h"
#include "ui/language/DialogText.h"

namespace {
// Control ids of the panel's texts in the language table.
constexpr int kIdSampleRate = 1002;
constexpr int kIdLevelA = 1004;
constexpr int kIdLevelB = 1006;
constexpr int kIdAutoSet = 1016;
constexpr int kIdTriggerLevel = 1020;
constexpr int kIdHorizontal = 1021;
constexpr int kIdClock = 1023;
constexpr int kIdTriggerMode = 1024;
constexpr int kIdForceTrigger = 1025;
constexpr int kIdTriggerCondition = 1026;

constexpr int kKnobWidth = 82;
constexpr int kKnobHeight = 83;
// Index 0 is Level A and index 1 Level B, here as in the level widgets and in the session's
// GetLevel and SetLevel.
constexpr int kLevelIds[2] = {kIdLevelA, kIdLevelB};
constexpr const char* kLevelTexts[2] = {"Level A", "Level B"};
}  // namespace

// The order counts: Connect uses the widgets that Build creates, and ApplyLanguage replaces the
// texts of list items that must already exist.
ControlPanel::ControlPanel(CLADoc& doc, CommandFlow& flow, QWidget* parent)
    : QWidget(parent), doc_(doc), flow_(flow) {
    Build();
    Connect();
    ApplyLanguage();
    // Before the start-up lays the panel out (a message may be on screen then), the rate and
    // signal lists must not show on top of each other.
    ShowClockControls();
}

// The controls are children of the panel, not of the group boxes, so their coordinates are the
// panel's. Each box is created before the controls drawn on it, because later siblings lie on top.
void ControlPanel::Build() {
    const int w = kWidth;
    horizontal_ = new QGroupBox("Horizontal", this);
    horizontal_->setGeometry(0, 0, w, 180);
    rateLabel_ = new QLabel("Sample Rate", this);
    rateLabel_->setGeometry(10, 22, 80, 22);
    rate_ = new QComboBox(this);
    rate_->setGeometry(96, 20, w - 106, 26);
    for (const char* text : display::kRateTexts) rate_->addItem(text);
    rate_->setMaxVisibleItems(display::kPanelRateCount);
    signalLabel_ = new QLabel("Signal", this);
    // Same place as the rate label, as the signal list has the rate list's place;
    // ShowClockControls shows one pair at a time.
    signalLabel_->setGeometry(10, 22, 80, 22);
    signal_ = new QComboBox(this);
    signal_->setGeometry(96, 20, w - 106, 26);
    for (const char* text : display::kClockSignalTexts) signal_->addItem(text);
    clockLabel_ = new QLabel("Clock", this);
    clockLabel_->setGeometry(10, 54, 80, 22);
    clock_ = new QComboBox(this);
    clock_->setGeometry(96, 52, w - 106, 26);
    clock_->addItems({"Inner Clock", "External Clock"});
    rateKnob_ = new Knob(this);
    // Centred: (236 - 82) / 2 puts the knob's left edge at 77.
    rateKnob_->setGeometry((w - kKnobWidth) / 2, 88, kKnobWidth, kKnobHeight);
    rateKnob_->setToolTip("Sample Rate");

    levelGroup_ = new QGroupBox("Trigger Level", this);
    levelGroup_->setGeometry(0, 188, w, 190);
    for (int level = 0; level < 2; ++level) {
        // The two rows start at 210 and 242.
        const int y = 210 + level * 32;
        levelBoxes_[level] = new QCheckBox(kLevelTexts[level], this);
        levelBoxes_[level]->setGeometry(8, y + 2, 74, 22);
        levels_[level] = new QComboBox(this);
        levels_[level]->setEditable(true);
        // Enter must not add the typed text as an item: positions in the list are preset indices.
        levels_[level]->setInsertPolicy(QComboBox::NoInsert);
        levels_[level]->setCompleter(nullptr);  // a typed number stays as typed
        levels_[level]->setGeometry(82, y, w - 102, 26);
        for (const char* text : display::kLevelPresetTexts) levels_[level]->addItem(text);
        levels_[level]->view()->setMinimumWidth(130);
        // Both the list and its line edit are watched, since eventFilter accepts the end of typing
        // from either one.
        levels_[level]->installEventFilter(this);
        levels_[level]->lineEdit()->installEventFilter(this);
        voltLabels_[level] = new QLabel("V", this);
        voltLabels_[level]->setGeometry(w - 16, y + 2, 14, 22);
    }
    levelKnob_ = new Knob(this);
    levelKnob_->setGeometry((w - kKnobWidth) / 2, 286, kKnobWidth, kKnobHeight);
    levelKnob_->setToolTip("Trigger Level");

    modeGroup_ = new QGroupBox("Trigger Mode", this);
    modeGroup_->setGeometry(0, 386, w, 58);
    mode_ = new QComboBox(this);
    mode_->setGeometry(10, 408, w - 20, 26);
    mode_->addItems({"Auto", "Nomal", "Single"});

    // Two buttons of 115 with a gap of 6: Start covers 0 to 115, AutoSet 121 to 236.
    const int half = (w - 6) / 2;
    force_ = new QPushButton("Force Trigger", this);
    force_->setGeometry(0, 454, w, 28);
    condition_ = new QPushButton("Trigger Condition", this);
    condition_->setGeometry(0, 486, w, 28);
    condition_->setEnabled(false);  // enabled by the trigger setup command that it opens
    start_ = new QPushButton("Start", this);
    start_->setObjectName("startButton");
    start_->setGeometry(0, 522, half, 34);
    autoSet_ = new QPushButton("AutoSet", this);
    autoSet_->setGeometry(w - half, 522, half, 34);
    setFixedSize(w, 558);

    // The keyboard walks the panel top to bottom.
    QWidget* order[] = {rate_,      signal_,    clock_, rateKnob_, levelBoxes_[0], levels_[0], levelBoxes_[1],
                        levels_[1], levelKnob_, mode_,  force_,    condition_,     start_,     autoSet_};
    // Links each control to the one before it, so a new control has to be entered in the array at
    // its place.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The wheel scrolls the panel: a list only turns it while it has the focus, or the
    // scrolling would change the rate or the trigger mode it passes over.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        // StrongFocus takes focus by click and Tab but not by the wheel; with wheel focus,
        // scrolling over a list would give it the focus and then turn it.
        list->setFocusPolicy(Qt::StrongFocus);
        // The level lists already have this filter. Installing it again on the same object does
        // not make it run twice.
        list->installEventFilter(this);
    }
}

// The lists use activated, which only a user's choice emits. SyncControls can therefore set the
// lists without queueing commands.
void ControlPanel::Connect() {
    HardwareSession& hw = doc_.hardware;
    connect(rate_, &QComboBox::activated, this, [this](int i) {
        // SetRateIndex may clamp the choice, so the command is queued only after the session holds
        // the final index.
        SetRateIndex(i);
        flow_.QueueSetting(CMD_SET_RATE);
    });
    connect(clock_, &QComboBox::activated, this, [this, &hw](int i) {
        // The list position is the flag itself: 0 for the inner clock, 1 for the external one.
        hw.externalClock = i;
        ShowClockControls();
        flow_.QueueSetting(CMD_SET_RATE);
    });
    // The next rate and clock command carries it.
    connect(signal_, &QComboBox::activated, this, [&hw](int i) { hw.externalSource = i; });
    for (int level = 0; level < 2; ++level) {
        connect(levels_[level], &QComboBox::activated, this, [this, &hw, level](int i) {
            // Choosing a preset ends any typing: the refused text and the level remembered for it
            // no longer matter.
            levelTextRefused_[level] = false;
            levelBeforeTyping_[level].reset();
            hw.SetLevel(level, i, 0.0f);
            flow_.QueueSetting(CMD_SET_LEVELS);
        });
        // textEdited comes from the user's typing only, so the texts written by RefreshLevelTexts
        // do not return here as new levels.
        connect(levels_[level]->lineEdit(), &QLineEdit::textEdited, this,
                [this, level](const QString& text) { OnLevelTyped(level, text); });
        connect(levels_[level]->lineEdit(), &QLineEdit::returnPressed, this, [this, level] {
            // Enter settles the typing at once. An accepted number drops the remembered level, so
            // later typing falls back to this new value and not to the older one.
            if (levelTextRefused_[level])
                RefuseTypedLevel(level);
            else
                levelBeforeTyping_[level].reset();
        });
    }
    connect(mode_, &QComboBox::activated, this, [this](int i) { flow_.SetTriggerMode(i); });
    connect(force_, &QPushButton::clicked, this, [this] { flow_.ForceTrigger(); });
    connect(start_, &QPushButton::clicked, this, [this] {
        flow_.Start();
        // Refreshed now, so the button does not wait for the next periodic update.
        UpdateStartCaption();
    });
    connect(autoSet_, &QPushButton::clicked, this, [this] {
        if (flow_.demo.load()) Q_EMIT AutoSetRefusedInDemo();  // demo captures have nothing to set
        flow_.AutoSet();
    });
    // Pressing and moving only change the session and the display; the command is queued on
    // release, once for a whole turn.
    connect(rateKnob_, &Knob::Pressed, this, [this](double a) { OnRateKnob(a, false); });
    connect(rateKnob_, &Knob::Moved, this, [this](double a) { OnRateKnob(a, false); });
    connect(rateKnob_, &Knob::Released, this, [this](double a) { OnRateKnob(a, true); });
    connect(levelKnob_, &Knob::Pressed, this, [this](double a) { OnLevelKnob(a, false); });
    connect(levelKnob_, &Knob::Moved, this, [this](double a) { OnLevelKnob(a, false); });
    connect(levelKnob_, &Knob::Released, this, [this](double a) { OnLevelKnob(a, true); });
}

void ControlPanel::OnLevelTyped(int level, const QString& text) {
    if (!ready_) return;
    // A text on its way to a number ("-", "1,") is no level yet: the level keeps its value
    // and the text is refused when the user leaves it unfinished.
    if (!levelBeforeTyping_[level]) levelBeforeTyping_[level] = doc_.hardware.GetLevel(level);
    const std::optional<float> volts = display::ParseLevelText(text.toStdString());
    // Set anew on each edit, so a text that becomes a number again clears the refusal.
    levelTextRefused_[level] = !volts;
    if (!volts) return;
    // kLevelUserIndex marks a free value as opposed to a preset. Each number met while typing is
    // stored and queued at once, without waiting for Enter.
    doc_.hardware.SetLevel(level, kLevelUserIndex, *volts);
    flow_.QueueSetting(CMD_SET_LEVELS);
}

// Puts the level back, then reports the text. With a level of 1.5 V, typing "1.8V" first stores
// 1.8; the refusal restores 1.5 and queues the levels again.
void ControlPanel::RefuseTypedLevel(int level) {
    // Cleared first: the message takes the focus away, and the resulting FocusOut would otherwise
    // refuse the same text a second time.
    levelTextRefused_[level] = false;
    // Read before RefreshLevelTexts replaces the text, as the message quotes what was typed.
    const std::string text = levels_[level]->currentText().toStdString();
    // Numbers met on the way ("1.8" of "1.8V") were sent; the level goes back to its value
    // from before the typing.
    const std::optional<std::pair<int, float>> before = levelBeforeTyping_[level];
    levelBeforeTyping_[level].reset();
    // If no number was met on the way, the level is unchanged and no command is needed.
    if (before && doc_.hardware.GetLevel(level) != *before) {
        doc_.hardware.SetLevel(level, before->first, before->second);
        flow_.QueueSetting(CMD_SET_LEVELS);
    }
    RefreshLevelTexts();
    // After the focus change that ended the typing, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, level, text] {
            // Runs from the event loop with the panel as its context, so the call is dropped if
            // the panel is destroyed first.
            ui::ShowDialogMessage(this, QString::fromStdString(display::LevelRefusedText(level, text)));
        },
        Qt::QueuedConnection);
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // The cast gives null for a line edit, whose wheel events therefore take the normal path.
        auto* list = qobject_cast<QComboBox*>(watched);
        if (list && !list->hasFocus()) {
            // On to the scroll area the panel lies in, if any.
            for (QWidget* up = parentWidget(); up; up = up->parentWidget())
                if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                    // Only the nearest enclosing scroll area gets the event.
                    QCoreApplication::sendEvent(area->verticalScrollBar(), event);
                    break;
                }
            // Swallowed even when no scroll area was found, so a list without the focus never
            // turns.
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut)
        for (int level = 0; level < 2; ++level) {
            QComboBox* list = levels_[level];
            // The filter sees every watched widget; only the level whose list or line edit lost
            // the focus is settled.
            if (watched != list && watched != list->lineEdit()) continue;
            if (levelTextRefused_[level]) {
                RefuseTypedLevel(level);
            } else {
                levelBeforeTyping_[level].reset();
                // An accepted text is replaced by the stored level in its usual form.
                RefreshLevelTexts();
            }
        }
    // Focus events are passed on after this handling, as the widgets still need them for their own
    // work.
    return QWidget::eventFilter(watched, event);
}

// Keeps the list and the session on the same clamped index. It queues nothing: callers that want
// the hardware to follow must queue CMD_SET_RATE themselves.
void ControlPanel::SetRateIndex(int index) {
    // The permitted range depends on whether the capture is compressed.
    const int compressed = doc_.Capture().Compressed();
    index = display::ClampRateIndex(index, compressed != 0);
    rate_->setCurrentIndex(index);
    doc_.hardware.rateIndex = index;
}

void ControlPanel::OnRateKnob(double angle, bool released) {
    // Toward larger angles, faster rates: lower list indices.
    const int steps = rateTurn_.RateSteps(angle);
    // From index 5, two steps lead to 3 and minus one step to 6; SetRateIndex clamps at the ends.
    if (steps != 0) SetRateIndex(rate_->currentIndex() - steps);
    if (released) flow_.QueueSetting(CMD_SET_RATE);
}

void ControlPanel::OnLevelKnob(double angle, bool released) {
    // Asked once, before the loop, so that both ticked levels receive the same change.
    const double volts = levelTurn_.LevelVolts(angle);
    for (int level = 0; level < 2; ++level) {
        if (!levelBoxes_[level]->isChecked()) continue;
        const float present = doc_.hardware.GetLevel(level).second;
        // The change is added to the present volts. A level that stood on a preset becomes a user
        // level by this.
        doc_.hardware.SetLevel(level, kLevelUserIndex, present + static_cast<float>(volts));
    }
    RefreshLevelTexts();
    if (released) flow_.QueueSetting(CMD_SET_LEVELS);
}

void ControlPanel::RefreshLevelTexts() {
    for (int level = 0; level < 2; ++level) {
        const auto [index, volts] = doc_.hardware.GetLevel(level);
        QComboBox* list = levels_[level];
        // Indices below kLevelPresetCount are list positions; any other index is a free value
        // shown as formatted volts.
        if (index < kLevelPresetCount) {
            list->setCurrentIndex(index);
            list->lineEdit()->setCursorPosition(0);  // the text from its start
        } else {
            const QString text = QString::fromStdString(display::FormatLevelText(volts));
            // Writing an equal text again would only move the caret to the end.
            if (list->currentText() != text) list->setEditText(text);
        }
    }
}

void ControlPanel::ShowClockControls() {
    const bool external = doc_.hardware.externalClock.load() != 0;
    rateLabel_->setVisible(!external);
    rate_->setVisible(!external);
    signalLabel_->setVisible(external);
    signal_->setVisible(external);
    // The clamps here affect the display alone: a stored -1 shows entry 0, a stored 5 entry 1, and
    // the session keeps its value.
    signal_->setCurrentIndex(std::clamp(doc_.hardware.externalSource.load(), 0, 1));
    rate_->setCurrentIndex(std::clamp(doc_.hardware.rateIndex.load(), 0, display::kPanelRateCount - 1));
    clock_->setCurrentIndex(external ? 1 : 0);
}

void ControlPanel::SyncControls() {
    // Comes before ShowClockControls, which reads the rate index back from the session and so
    // finds the clamped one.
    SetRateIndex(doc_.hardware.rateIndex.load());
    // The lower bound keeps a negative selection from leaving the list blank.
    mode_->setCurrentIndex(std::clamp(flow_.triggerModeSelection.load(), 0, 2));
    ShowClockControls();
    RefreshLevelTexts();
}

void ControlPanel::UpdateStartCaption() {
    const int id = display::StartCaptionId(flow_.RunActive());
    const QString caption = Text(id, id == display::kTextStop ? "Stop" : "Start");
    // Skips the write while the caption stands, since this is called periodically.
    if (start_->text() != caption) start_->setText(caption);
}

QString ControlPanel::Text(int id, const char* fallback) const {
    // The English fallback serves both cases: no language loaded, and a text the table does not
    // have.
    if (doc_.language) {
        std::string text;
        if (doc_.language->FindText(id, text)) return QString::fromStdString(text);
    }
    return fallback;
}

void ControlPanel::ApplyLanguage() {
    horizontal_->setTitle(Text(kIdHorizontal, "Horizontal"));
    rateLabel_->setText(Text(kIdSampleRate, "Sample Rate"));
    clockLabel_->setText(Text(kIdClock, "Clock"));
    levelGroup_->setTitle(Text(kIdTriggerLevel, "Trigger Level"));
    for (int level = 0; level < 2; ++level)
        levelBoxes_[level]->setText(Text(kLevelIds[level], kLevelTexts[level]));
    modeGroup_->setTitle(Text(kIdTriggerMode, "Trigger Mode"));
    force_->setText(Text(kIdForceTrigger, "Force Trigger"));
    condition_->setText(Text(kIdTriggerCondition, "Trigger Condition"));
    autoSet_->setText(Text(kIdAutoSet, "AutoSet"));
    // Items are renamed in place, which keeps the selection and the positions that serve as codes.
    clock_->setItemText(0, Text(display::kTextInnerClock, "Inner Clock"));
    clock_->setItemText(1, Text(display::kTextExternalClock, "External Clock"));
    mode_->setItemText(0, Text(display::kTextAuto, "Auto"));
    mode_->setItemText(1, Text(display::kTextNormal, "Nomal"));
    mode_->setItemText(2, Text(display::kTextSingle, "Single"));
    // The caption depends on whether a run is active, so it is chosen there and not set to a fixed
    // text.
    UpdateStartCaption();
}
