#include "distance/DistanceModel.h"

#include "distance/DistanceFormat.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <optional>

namespace qv {

namespace {

constexpr const char* kIdentifiers[] = {"Location", "Break", "Segment", "Trip", "Heading"};
constexpr const char* kTitles[] = {"Location", "Break", "Segment", "Trip", "Heading"};

// The first dragged row, when the drag data is ours and well formed.
std::optional<int> firstDraggedRow(const QMimeData* data) {
    if (!data || !data->hasFormat(kDistancePasteboardType)) return std::nullopt;
    QDataStream in(data->data(kDistancePasteboardType));
    QList<int> rows;
    in >> rows;
    if (in.status() != QDataStream::Ok || rows.isEmpty()) return std::nullopt;
    return *std::min_element(rows.begin(), rows.end());
}

} // namespace

int DistanceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant DistanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TripStop& stop = rows_[index.row()];
    const int column = index.column();
    if (column == BreakColumn && role == Qt::CheckStateRole)
        return stop.isBreak ? Qt::Checked : Qt::Unchecked;
    // A check box alone has no words for a screen reader.
    if (column == BreakColumn && role == Qt::AccessibleTextRole)
        return stop.isBreak ? tr("Break") : tr("No break");
    if (role == Qt::TextAlignmentRole && column >= SegmentColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (column) {
    case LocationColumn:
        return stop.location->longName();
    case SegmentColumn:
        return formatDistance(stop.segment, suffix_);
    case TripColumn:
        return formatDistance(stop.trip, suffix_);
    case HeadingColumn:
        return stop.heading ? formatHeading(*stop.heading) : QString();
    default:
        return {};
    }
}

bool DistanceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != BreakColumn || role != Qt::CheckStateRole)
        return false;
    rows_[index.row()].isBreak = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    emit stopsChanged();
    return true;
}

QVariant DistanceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns) return {};
    if (role == IdentifierRole) return QString::fromLatin1(kIdentifiers[section]);
    if (role == Qt::DisplayRole) return tr(kTitles[section]);
    return {};
}

Qt::ItemFlags DistanceModel::flags(const QModelIndex& index) const {
    // Rows say they take drops so that the view keeps a drop onto a row as one (a row that takes
    // none makes the view turn it into a drop above or below); canDropMimeData then refuses it.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == BreakColumn) f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList DistanceModel::mimeTypes() const {
    return {QString::fromLatin1(kDistancePasteboardType)};
}

QMimeData* DistanceModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row())) rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << rows;
    auto* data = new QMimeData;
    data->setData(kDistancePasteboardType, bytes);
    return data;
}

bool DistanceModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) const {
    // Only a drop between rows (or below the last one); never onto a row.
    if (action != Qt::MoveAction || parent.isValid() || row > rowCount()) return false;
    const std::optional<int> first = firstDraggedRow(data);
    return first && *first >= 0 && *first < rowCount();
}

bool DistanceModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent) {
    // A damaged drag, or one naming a row we do not have, moves nothing.
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const int from = *firstDraggedRow(data);
    const int above = row < 0 ? rowCount() : row;
    // Just above or just below itself: the order stays.
    if (above != from && above != from + 1) {
        beginMoveRows({}, from, from, {}, above);
        rows_.move(from, above > from ? above - 1 : above);
        endMoveRows();
    }
    emit stopsChanged();
    return true;
}

void DistanceModel::appendStop(const LocationRef& location, bool isBreak) {
    appendListRow(TripStop{location, isBreak, 0, 0, std::nullopt});
}

} // namespace qv
