#pragma once

#include "palette/PalettePane.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// A pane that writes each call it gets into a shared log, as "prepare Almanac",
// "dispose Almanac" or "select Almanac"; a selection whose note is not the palette's (wrong name,
// object other than the pane's view, a payload) is logged as "bad select Almanac".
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
    void paletteDidSelectPane(const qv::Notification& note) override {
        const bool good = note.name == qv::kPaletteDidSelectPaneNotification &&
                          note.object == view_ &&
                          std::holds_alternative<std::monostate>(note.payload);
        log_ << QString(good ? "select " : "bad select ") + name_;
    }

  private:
    QString name_;
    QStringList& log_;
    QWidget* view_; // owned by the palette once handed to it
};
