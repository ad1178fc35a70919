#pragma once

#include "places/WordSearch.h"
#include "platform/NotificationCenter.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class Gazetteer;

inline constexpr const char* kGazetteerDidSelectLocationNotification =
    "GazetteerDidSelectLocationNotification";

// Told when the user chose a place in a selection sheet. The notification's object is the sheet
// and its payload a LocationPayload with the place's key; it is never posted.
class GazetteerSelectSheetDelegate {
  public:
    virtual ~GazetteerSelectSheetDelegate() = default;
    virtual void gazetteerDidSelectLocation(const Notification& /*note*/) {}
};

// Lets the user choose one place of the gazetteer by typing words. Shown as a window-modal sheet
// on its opener's window; it deletes itself when it ends, so the opener keeps no reference.
class GazetteerSelectSheet : public QDialog {
    Q_OBJECT
  public:
    // Opens a new sheet on `parent` (the delegate is not owned and may be null).
    static GazetteerSelectSheet* open(GazetteerSelectSheetDelegate* delegate, QWidget* parent,
                                      PlaceFilter predicate = {});
    static GazetteerSelectSheet* open(GazetteerSelectSheetDelegate* delegate, QWidget* parent,
                                      PlaceFilter predicate, Gazetteer& gazetteer);

    GazetteerSelectSheet(GazetteerSelectSheetDelegate* delegate, QWidget* parent,
                         PlaceFilter predicate, Gazetteer& gazetteer);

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

    // The delegate stops being told: its owner is going away.
    void forgetDelegate() { delegate_ = nullptr; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Run when the sheet ends accepted: hands the chosen place to the delegate.
    void tellDelegate();
    void selectRow(int row);
    void updateOkButton();

    GazetteerSelectSheetDelegate* delegate_;
    QLineEdit* searchField_;
    QTableView* table_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    PlaceSearchModel* items_;
};

} // namespace qv
