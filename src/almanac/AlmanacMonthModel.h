#pragma once

#include "almanac/AlmanacPaneView.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace qv {

// The month table's rows as the table reads them: the date, the sun's and moon's times and the
// daylight as centred texts, the phase as an icon read out by its sentence. A new month replaces
// the rows in one removal and one insertion, not a row at a time.
class AlmanacMonthModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit AlmanacMonthModel(QStringList headers, QObject* parent = nullptr);

    void clear();
    // Replaces the rows (after clear, adds them).
    void setRows(const std::vector<AlmanacMonthRow>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Row {
        QString texts[6];
        QIcon phase; // null without a principal phase
        QString phaseText;
    };
    QIcon iconFor(const QImage& image);

    QStringList headers_;
    std::vector<Row> rows_;
    // The phases' icons, made once for each picture.
    std::vector<std::pair<qint64, QIcon>> icons_;
};

} // namespace qv
