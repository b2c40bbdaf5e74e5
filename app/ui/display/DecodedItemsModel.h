// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data table as a Qt model: the rows matching the search, five columns.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "decode/DecodedTable.h"
#include "decode/DecoderSet.h"

class DecodedItemsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { kTime, kDecoder, kChannel, kText, kRole, kColumnCount };

    explicit DecodedItemsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // A new table (kept only when it differs from the shown one) with its time base.
    void SetTable(std::vector<DecodedTableRow> table, const DecoderSet& decoders, int64_t triggerSample,
                  double samplePeriod);
    void SetQuery(const QString& text);
    void SetHeaders(const QStringList& headers);
    // The Role column's texts of an I2C address and data byte.
    void SetRoleTexts(const QString& address, const QString& data);

    // Row of the model → row of the table.
    const DecodedTableRow* RowAt(int row) const;
    const std::vector<DecodedTableRow>& Table() const { return table_; }
    const std::vector<int>& Shown() const { return shown_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void Refilter();

    std::vector<DecodedTableRow> table_;
    std::vector<int> shown_;
    DecoderSet decoders_;
    int64_t triggerSample_ = 0;
    double samplePeriod_ = 0.0;
    DecodedQuery query_;
    QStringList headers_{"Time", "Decoder", "Channel", "Data", "Role"};
    QString addressText_ = "address";
    QString dataText_ = "data";
};
