// SPDX-License-Identifier: GPL-3.0-or-later
// The Bus Setup dialog: buses created, deleted, renamed and given their signals in the bus
// grid, all in the signal table's working copy until Ok.
#pragma once

#include <QDialog>
#include <QTimer>

class CBusGrid;
class CLADoc;
class CRenameEdit;
class QPushButton;
class QScrollBar;

class CBusSetupDlg : public QDialog {
    Q_OBJECT

  public:
    // Copies the buses in force into the working copy; `selection` is selected.
    CBusSetupDlg(CLADoc& doc, int selection, QWidget* parent = nullptr);

    CBusGrid* Grid() const { return grid_; }
    QScrollBar* ScrollBar() const { return scroll_; }
    CRenameEdit* RenameEditor() const { return rename_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // The Add and Delete buttons.
    void AddBus();
    void DeleteBus();
    // Stores a pending rename as the selected bus's name.
    void TakeOverRename();
    void UpdateScrollBar();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void Confirm();
    void OnTick();
    void OpenRename(const QPoint& gridPoint);

    CLADoc& doc_;
    CBusGrid* grid_;
    QScrollBar* scroll_;
    CRenameEdit* rename_;
    QPushButton* add_;
    QPushButton* delete_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QTimer tick_;
    bool renamePending_ = false;
    bool renameFinished_ = false;
};

// Modal; on Ok the buses are in force and the display list follows them. True when
// confirmed.
bool RunBusSetupDialog(QWidget* parent, CLADoc& doc, int selection = 0);
