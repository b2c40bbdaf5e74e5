// SPDX-License-Identifier: GPL-3.0-or-later
// The bus trigger pages: Data (type 3) the target bus and its value; Data value delay
// (type 4) adds how long the value lasts; Data and edge (type 5) adds an edge of a signal.
#pragma once

#include <QWidget>
#include <cstdint>

class CTrigPicture;
class QComboBox;
class QLineEdit;
class SignalTable;
namespace shell {
class LanguageTable;
}

struct TriggerBusPageValues {
    int32_t busId = 0;
    uint64_t value = 0;
    int32_t duration = 0;
    int32_t durationUnit = 0;
    int32_t edgeSignal = 0;
    int32_t edgeType = 0;  // an edge type 3 (none) shows as the rising edge
};

class CTrigPageBus : public QWidget {
    Q_OBJECT

  public:
    CTrigPageBus(int type, const shell::LanguageTable& language, const SignalTable& table,
                 const TriggerBusPageValues& values, QWidget* parent = nullptr);

    TriggerBusPageValues Values() const;

    QComboBox* BusList() const { return bus_; }
    QLineEdit* ValueEdit() const { return value_; }
    // The value or duration field when its text is no number (ReadValueText), else null.
    QLineEdit* UnreadField() const;
    QLineEdit* DurationEdit() const { return duration_; }
    QComboBox* UnitList() const { return unit_; }
    QComboBox* SignalList() const { return signal_; }
    QComboBox* EdgeList() const { return edge_; }
    CTrigPicture* Picture() const { return picture_; }

  private:
    const SignalTable& table_;
    QComboBox* bus_;
    QLineEdit* value_;
    QLineEdit* duration_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* signal_ = nullptr;
    QComboBox* edge_ = nullptr;
    CTrigPicture* picture_;
};
