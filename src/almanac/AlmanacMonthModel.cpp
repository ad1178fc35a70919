/*
 * Holds one month of almanac rows as ready-made texts and icons for a table view. setRows()
 * replaces the whole content, first removing the old rows and then inserting the new, each step
 * wrapped in the model's begin and end calls so that attached views stay in step. data() then only
 * hands out what was prepared, while the headers given at construction fix the number of columns.
 */
#include "almanac/AlmanacMonthModel.h"

#include <QPixmap>

namespace qv {

AlmanacMonthModel::AlmanacMonthModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void AlmanacMonthModel::clear() {
    // An empty model must stop here, as the range below would end at -1. The last row is
    // inclusive: 30 rows are removed as 0 to 29.
    if (rows_.empty()) return;
    beginRemoveRows({}, 0, int(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
}

// Finds the icon by the image's cache key, which copies of one QImage share, so a repeated phase
// image is converted once. clear() leaves icons_ alone, so icons carry over to the next month.
QIcon AlmanacMonthModel::iconFor(const QImage& image) {
    for (const auto& [key, icon] : icons_)
        if (key == image.cacheKey()) return icon;
    // As an icon, so the table draws it at its icon size.
    icons_.emplace_back(image.cacheKey(), QIcon(QPixmap::fromImage(image)));
    return icons_.back().second;
}

void AlmanacMonthModel::setRows(const std::vector<AlmanacMonthRow>& rows) {
    clear();
    if (rows.empty()) return;
    beginInsertRows({}, 0, int(rows.size()) - 1);
    rows_.reserve(rows.size());
    // The order of the six texts is the column order that data() relies on. A day without a phase
    // image gets a null icon, and an empty phase text is replaced so that a screen reader has
    // words for the cell.
    for (const AlmanacMonthRow& r : rows)
        rows_.push_back({{r.date, r.solarRise, r.solarSet, r.lunarRise, r.lunarSet, r.daylight},
                         r.lunarPhase.isNull() ? QIcon() : iconFor(r.lunarPhase),
                         r.lunarPhaseText.isEmpty() ? tr("No principal phase") : r.lunarPhaseText});
    endInsertRows();
}

int AlmanacMonthModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int AlmanacMonthModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant AlmanacMonthModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Row& row = rows_[size_t(index.row())];
    const int c = index.column();
    // Columns 0 to 5 are texts; whatever follows shows the phase, which has an icon and a spoken
    // text but no display text.
    if (c < 6) {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return row.texts[c];
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    if (role == Qt::DecorationRole && !row.phase.isNull()) return row.phase;
    // Read out in place of the icon, or of the empty cell.
    if (role == Qt::AccessibleTextRole) return row.phaseText;
    return {};
}

QVariant AlmanacMonthModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows count from 0 and their labels from 1.
    if (orientation == Qt::Vertical) return section + 1;
    return section >= 0 && section < headers_.size() ? QVariant(headers_[section]) : QVariant();
}

Qt::ItemFlags AlmanacMonthModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // What a plain item allows; the table itself edits and drags nothing.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

} // namespace qv
