#pragma once

#include "alarms/AlarmCheck.h"
#include "palette/RowListModel.h"

#include <memory>

namespace qv {

// The alarm rows in order, shown by the Alarms pane's table: the place, the alarm's time (its
// GMT fields, which are the place's wall-clock time) and the on switch.
class AlarmsModel : public RowListModel<std::shared_ptr<AlarmRow>> {
    Q_OBJECT
  public:
    enum Column { LocationColumn, TimeColumn, ActiveColumn, Columns };
    using Row = std::shared_ptr<AlarmRow>;

    using RowListModel::RowListModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows are shared so that a check can go on safely when rows change while an alert is open.
    const QList<Row>& rows() const { return rows_; }
    Row rowAt(int row) const { return row >= 0 && row < rowCount() ? rows_[row] : nullptr; }
    void appendRow(AlarmRow row);
    void removeAlarms(const QList<int>& rows) { removeListRows(rows); }
    // The row's alarm time becomes `time` (hour and minute of its GMT fields).
    void setAlarmTime(int row, LocalDate time);
};

// The pattern of alarm times: the short time form of the user's locale, without seconds.
QString alarmTimeFormat();
// The text of an alarm time: its hour and minute read in GMT, in that pattern.
QString alarmTimeText(LocalDate time);

} // namespace qv
