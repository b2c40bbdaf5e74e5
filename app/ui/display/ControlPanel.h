// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel beside the waveform window: sample rate, clock, the two levels, the
// trigger mode, Force Trigger, Trigger Condition, Start/Stop and AutoSet, and two knobs.
// Every control writes its setting into the hardware session and queues its command.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <utility>

#include "display/KnobTracker.h"

class CLADoc;
class CommandFlow;
class Knob;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class ControlPanel : public QWidget {
    Q_OBJECT

  public:
    // The panel's width: that of the "Horizontal" group box.
    static constexpr int kWidth = 236;

    ControlPanel(CLADoc& doc, CommandFlow& flow, QWidget* parent = nullptr);

    // Typed levels count only once the view is ready.
    void SetReady(bool ready) { ready_ = ready; }

    // Every control from the document (start-up, New Project, Load Project).
    void SyncControls();
    void RefreshLevelTexts();
    void ShowClockControls();
    void SetRateIndex(int index);
    // Start or Stop as the acquisition stands (every 200 ms).
    void UpdateStartCaption();
    // The labels, the Clock and Trigger Mode lists and the Start caption from the language.
    void ApplyLanguage();

    // The knobs' handlers, as the knobs call them.
    void OnRateKnob(double angle, bool released);
    void OnLevelKnob(double angle, bool released);

    QComboBox* RateList() const { return rate_; }
    QComboBox* SignalList() const { return signal_; }
    QComboBox* ClockList() const { return clock_; }
    QComboBox* LevelList(int level) const { return levels_[level]; }
    QCheckBox* LevelBox(int level) const { return levelBoxes_[level]; }
    QComboBox* TriggerModeList() const { return mode_; }
    QPushButton* ForceTriggerButton() const { return force_; }
    // Opens the trigger setup dialog once that is wired; disabled until then.
    QPushButton* TriggerConditionButton() const { return condition_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* AutoSetButton() const { return autoSet_; }
    Knob* RateKnob() const { return rateKnob_; }
    Knob* LevelKnob() const { return levelKnob_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  Q_SIGNALS:
    // AutoSet was pressed without an instrument: demo mode has nothing to set.
    void AutoSetRefusedInDemo();

  private:
    void Build();
    void Connect();
    void OnLevelTyped(int level, const QString& text);
    // A typed text that was no number: say so once and show the level as it is kept.
    void RefuseTypedLevel(int level);
    QString Text(int id, const char* fallback) const;

    CLADoc& doc_;
    CommandFlow& flow_;
    bool ready_ = false;
    display::KnobTracker rateTurn_;
    display::KnobTracker levelTurn_;

    QGroupBox* horizontal_ = nullptr;
    QGroupBox* levelGroup_ = nullptr;
    QGroupBox* modeGroup_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    QComboBox* rate_ = nullptr;
    QLabel* signalLabel_ = nullptr;
    QComboBox* signal_ = nullptr;
    QLabel* clockLabel_ = nullptr;
    QComboBox* clock_ = nullptr;
    Knob* rateKnob_ = nullptr;
    std::array<QCheckBox*, 2> levelBoxes_{};
    std::array<QLabel*, 2> voltLabels_{};
    std::array<QComboBox*, 2> levels_{};
    std::array<bool, 2> levelTextRefused_{};  // the list shows a typed text that is no number
    // The level as it was when the user began typing in its list (preset index, volts).
    std::array<std::optional<std::pair<int, float>>, 2> levelBeforeTyping_{};
    Knob* levelKnob_ = nullptr;
    QComboBox* mode_ = nullptr;
    QPushButton* force_ = nullptr;
    QPushButton* condition_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* autoSet_ = nullptr;
};
