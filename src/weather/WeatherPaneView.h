#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace qv {

struct WeatherRow;

// The Weather pane's page: the list of places, the selected place's observation, the buttons,
// the unit choice and the spinner.
class WeatherPaneView : public QWidget {
    Q_OBJECT
  public:
    explicit WeatherPaneView(QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* updateButton() const { return update_; }
    QProgressBar* activity() const { return activity_; }
    // 0: Fahrenheit, 1: Celsius.
    QAbstractButton* unitButton(int units) const;
    void setUnits(int units);

    // Shows a row's observation, or nothing.
    void showRow(const WeatherRow* row);
    // The text of the observation field with this label ("Station", "Wind", ...).
    QString fieldText(const QString& label) const;

  signals:
    void unitsChosen(int units);

  private:
    QLabel* addField(QFormLayout* form, const QString& label);

    QTableView* table_;
    QLabel* icon_;
    QList<QLabel*> fields_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* update_;
    QButtonGroup* units_;
    QProgressBar* activity_;
};

} // namespace qv
