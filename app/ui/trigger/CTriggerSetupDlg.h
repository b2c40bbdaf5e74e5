// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger setup dialog: the type tree, the page of the chosen type and the pre-trigger
// slider. Ok applies the chosen type from its page only.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>

#include "ProbeLink.h"
#include "trigger/TriggerModel.h"

class CLADoc;
class CTrigPageAdvance;
class CTrigPageBus;
class CTrigPageEdge;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CTriggerSetupDlg : public QDialog {
    Q_OBJECT

  public:
    // kFind: the same pages state a condition to look for in the capture; Ok keeps it in
    // FoundPage and writes nothing to the document, and there is no pre-trigger.
    enum class Purpose { kSetup, kFind };
    CTriggerSetupDlg(CLADoc& doc, QWidget* parent = nullptr, Purpose purpose = Purpose::kSetup);

    int SelectedType() const { return type_; }
    // Selects the type's tree item and shows its page.
    void SelectType(int type);

    QTreeWidget* Tree() const { return tree_; }
    QTreeWidgetItem* TypeItem(int type) const { return typeItems_[type]; }
    QTreeWidgetItem* GroupItem(int group) const { return groupItems_[group]; }
    QStackedWidget* Pages() const { return pages_; }
    CTrigPageEdge* EdgePage(int type) const { return edgePages_[type]; }
    CTrigPageBus* BusPage(int type) const { return busPages_[type - kTriggerData]; }
    CTrigPageAdvance* AdvancePage() const { return advance_; }
    QSlider* Slider() const { return slider_; }
    QLabel* PreTriggerText() const { return label_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The pages' values at Ok (kFind).
    const TriggerPageValues<TriggerSetting>& FoundPage() const { return found_; }

  private:
    void OnItemSelected();
    void OnTick();
    void Confirm();

    CLADoc& doc_;
    int type_ = 0;
    int shownPercent_ = 0;
    QString labelText_;
    QTreeWidget* tree_;
    std::array<QTreeWidgetItem*, kTriggerTypeCount> typeItems_{};
    std::array<QTreeWidgetItem*, 3> groupItems_{};
    QStackedWidget* pages_;
    std::array<CTrigPageEdge*, 3> edgePages_{};
    std::array<CTrigPageBus*, 3> busPages_{};
    CTrigPageAdvance* advance_;
    QSlider* slider_;
    QLabel* label_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer tick_;
    TriggerPageValues<TriggerSetting> loaded_;
    TriggerPageValues<TriggerSetting> found_;
    Purpose purpose_ = Purpose::kSetup;
};

// Modal; on Ok the trigger records are written and their buses resolved (the caller then
// queues the pre-trigger and trigger commands). True when confirmed.
bool RunTriggerSetupDialog(QWidget* parent, CLADoc& doc);
