#pragma once

#include "places/WordSearch.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Gazetteer;

// Lets the user choose one place of the gazetteer by typing words. Shown as a window-modal sheet
// on its opener's window; it deletes itself when it ends, so the opener keeps no reference. The
// opener connects to locationSelected to hear the choice.
class GazetteerSelectSheet : public QDialog {
    Q_OBJECT
  public:
    // Opens a new sheet on `parent`.
    static GazetteerSelectSheet* open(QWidget* parent, PlaceFilter predicate = {});
    static GazetteerSelectSheet* open(QWidget* parent, PlaceFilter predicate, Gazetteer& gazetteer);

    GazetteerSelectSheet(QWidget* parent, PlaceFilter predicate, Gazetteer& gazetteer);

    QLineEdit* searchField() const { return searchField_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QTableView* table() const { return table_; }
    PlaceSearchModel* itemsController() const { return items_; }
    // The places chosen in the list, in list order.
    QList<LocationRef> selectedPlaces() const;

    void searchFieldAction();
    void okButtonAction();
    void cancelButtonAction();

  signals:
    // The sheet ended with OK: the identifier of the first place chosen. Once at most.
    void locationSelected(const QString& key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Run when the sheet ends accepted: hands the chosen place on.
    void tellSelection();
    void selectRow(int row);
    void updateOkButton();

    bool ended_ = false;
    QLineEdit* searchField_;
    QTableView* table_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    PlaceSearchModel* items_;
};

} // namespace qv
