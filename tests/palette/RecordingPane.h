#pragma once

#include "palette/PalettePane.h"
#include "palette/PaneView.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// A pane that writes each call it gets into a shared log, as "prepare Almanac",
// "dispose Almanac" or "select Almanac"; a selection handed a view other than the pane's is
// logged as "bad select Almanac".
class RecordingPane : public qv::PalettePane {
  public:
    RecordingPane(const QString& name, QStringList& log)
        : name_(name), log_(log), view_(new QWidget) {
        view_->setObjectName(name);
    }

    QWidget* view() const { return view_; }
    void preparePane() override { log_ << "prepare " + name_; }
    void disposePane() override { log_ << "dispose " + name_; }
    void storePane() override { log_ << "store " + name_; }
    void paletteDidSelectPane(QWidget* shownView) override {
        log_ << QString(shownView == view_ ? "select " : "bad select ") + name_;
    }

  private:
    QString name_;
    QStringList& log_;
    qv::PaneView<> view_; // owned by the palette once handed to it
};
