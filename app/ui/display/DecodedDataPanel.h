// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data panel: a search field over the table of decoded items; Enter and F3 step
// to the next hit and ask the window to centre it.
#pragma once

#include <QWidget>

#include "ui/display/DecodedItemsModel.h"

class QLineEdit;
class QTableView;

class DecodedDataPanel : public QWidget {
    Q_OBJECT

  public:
    explicit DecodedDataPanel(QWidget* parent = nullptr);

    DecodedItemsModel& Model() { return model_; }
    QLineEdit* SearchField() const { return search_; }
    QTableView* TableView() const { return view_; }

    // Selects the next shown row after the current one (wrapping) and asks for it.
    void StepToNextHit();
    // Texts: the search field's hint, the five column titles, the export entry.
    void SetTexts(const QString& searchHint, const QStringList& headers, const QString& exportText);

  Q_SIGNALS:
    // Centre the waveform on samples first … end − 1.
    void JumpRequested(qint64 first, qint64 end);
    void ExportCsvRequested();

  protected:
    // F3 in the search field or the table steps to the next hit.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Jump(int row);

    DecodedItemsModel model_;
    QLineEdit* search_ = nullptr;
    QTableView* view_ = nullptr;
    QAction* export_ = nullptr;
};
