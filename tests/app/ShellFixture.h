#pragma once

#include "PaletteFixture.h"
#include "app/AppDelegate.h"
#include "app/MainMenus.h"
#include "app/StripInterface.h"
#include "app/WindowMenu.h"

#include <QWidget>

#include <memory>

// A strip that logs "saveClocks" with the two window settings as they stand at that moment.
class RecordingStrip : public qv::StripInterface {
  public:
    explicit RecordingStrip(QStringList& log) : log_(log), window_(std::make_unique<QWidget>()) {}
    QWidget* window() const override { return window_.get(); }
    void saveClocks() override;
    void setUp() override { log_ << "strip set up"; }
    void setSharedMenus(const QList<QMenu*>& menus) override { menus_ = menus; }
    QList<QMenu*> menus_;

  private:
    QStringList& log_;
    std::unique_ptr<QWidget> window_;
};

// The View menu's item of a pane.
QAction* viewMenuItem(const qv::MainMenus& menus, int tag);

// The delegate wired to a palette of recording panes, a recording strip and the menus, with a
// recording stand-in for the gazetteer's writing of the place files.
struct ShellFixture : PaletteFixture {
    ShellFixture();
    ~ShellFixture();

    QAction* viewItem(int tag) const;
    // What the View menu shows after the platform asks for its update.
    void openViewMenu();

    std::unique_ptr<qv::AppDelegate> delegate;
    std::unique_ptr<RecordingStrip> strip;
    qv::MainMenus menus;
    std::unique_ptr<qv::WindowMenu> windowMenu;
};
