#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QMainWindow;
class QToolBar;

namespace qv {

// The Preferences window: a toolbar over a box showing the General pane (tag 1) or the Updates
// pane (tag 3). One instance for the whole run; it opens on the pane chosen last.
class PreferencesController : public QObject {
    Q_OBJECT
  public:
    enum Pane : int { GeneralPane = 1, UpdatesPane = 3 };

    static PreferencesController& preferencesController();

    // Shows the window, centred; the first call builds it on the General pane.
    PreferencesController& showWindow();

    void toolbarButtonAction(int tag);
    // Shows the pane of a tag (none for other tags), growing or shrinking the window by the
    // difference of the panes' sizes while its top-left corner stays put.
    void displayTabContentViewForTag(int tag);

    QMainWindow* window() const { return window_; }
    QToolBar* toolbar() const { return toolbar_; }
    QWidget* generalView() const { return generalView_; }
    QWidget* updatesView() const { return updatesView_; }
    QWidget* contentView() const { return contentView_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PreferencesController() = default;
    void build();
    QWidget* buildGeneralView();
    QWidget* buildUpdatesView();
    QCheckBox* addSwitch(QWidget* view, const QString& title, const char* key);
    void willClosePreferences();

    bool initialised_ = false;
    // Built once and kept until quit, like the controller.
    QMainWindow* window_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QWidget* box_ = nullptr;
    QWidget* generalView_ = nullptr;
    QWidget* updatesView_ = nullptr;
    QPointer<QWidget> contentView_;
};

} // namespace qv
