// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-data model: filtering by the search, texts by column.
#include "ui/display/DecodedItemsModel.h"

namespace {

// Serves decoded rows to a view through an index list: table_ holds every row, and shown_ holds
// the positions in table_ that pass the query. SetTable and SetQuery rebuild that list inside a
// model reset, since old positions may not fit a new table. RowAt is the one way from a shown row
// to its record, and data() builds the cell texts from it on demand.
bool SameRows(const std::vector<DecodedTableRow>& a, const std::vector<DecodedTableRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].firstSample != b[i].firstSample || a[i].endSample != b[i].endSample ||
            a[i].text != b[i].text || a[i].decoder != b[i].decoder || a[i].channel != b[i].channel)
            return false;
    return true;
}

}  // namespace

void DecodedItemsModel::SetTable(std::vector<DecodedTableRow> table, const DecoderSet& decoders,
                                 int64_t triggerSample, double samplePeriod) {
    // The cell texts depend on the trigger, the sample period and the decoders as well as on the
    // rows, so equal rows alone do not prove the display unchanged.
    const bool sameBase = triggerSample == triggerSample_ && samplePeriod == samplePeriod_ &&
                          decoders.i2c.name == decoders_.i2c.name &&
                          decoders.rs232.name == decoders_.rs232.name;
    // Skipping the reset keeps the view's selection and current row when the same table arrives
    // again.
    if (sameBase && SameRows(table, table_)) return;
    beginResetModel();
    table_ = std::move(table);
    decoders_ = decoders;
    triggerSample_ = triggerSample;
    samplePeriod_ = samplePeriod;
    // Must follow the new table_ and come before endResetModel, when views read the rows again.
    Refilter();
    endResetModel();
}

void DecodedItemsModel::SetQuery(const QString& text) {
    beginResetModel();
    query_ = ParseDecodedQuery(text.toStdString());
    Refilter();
    endResetModel();
}

void DecodedItemsModel::SetHeaders(const QStringList& headers) {
    headers_ = headers;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void DecodedItemsModel::SetRoleTexts(const QString& address, const QString& data) {
    addressText_ = address;
    dataText_ = data;
    // With no rows shown, rowCount() - 1 would be -1 and give an invalid index.
    if (!shown_.empty()) Q_EMIT dataChanged(index(0, kRole), index(rowCount() - 1, kRole));
}

void DecodedItemsModel::Refilter() {
    shown_ = FilterDecodedTable(table_, query_);
}

const DecodedTableRow* DecodedItemsModel::RowAt(int row) const {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return nullptr;
    // If shown_ is {2, 5}, model row 1 is table_[5].
    return &table_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(row)])];
}

int DecodedItemsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int DecodedItemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DecodedItemsModel::data(const QModelIndex& index, int role) const {
    const DecodedTableRow* r = RowAt(index.row());
    if (!r || role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case kTime:
            return QString::fromStdString(DecodedTimeText(*r, triggerSample_, samplePeriod_));
        case kDecoder:
            return QString::fromStdString(DecodedDecoderText(*r, decoders_));
        case kChannel:
            return QString::fromStdString(DecodedChannelText(*r));
        case kText:
            return QString::fromStdString(r->text);
        case kRole:
            return QString::fromStdString(DecodedRoleText(*r));
        default:
            return {};
    }
}

QVariant DecodedItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return {};
    return headers_[section];
}
