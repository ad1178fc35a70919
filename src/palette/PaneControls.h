#pragma once

#include <QDateEdit>
#include <QSlider>

#include <QList>

class QAbstractItemView;
class QString;
class QWidget;

namespace qv {

// A date field that is one Tab stop: Tab leaves it, the arrow keys move between its parts. It
// shows the locale's short date form, the same in every pane.
class PaneDateEdit : public QDateEdit {
  public:
    explicit PaneDateEdit(QWidget* parent = nullptr);

    // A day or a month stepped past the end of its month or year goes on into the next one (the
    // toolkit's own stepping stops at December 31 or wraps within the field).
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

  protected:
    bool focusNextPrevChild(bool next) override;
};

// The name a screen reader says for the control, and a description where the name alone does not
// say what the control does.
void nameControl(QWidget* control, const QString& name, const QString& description = {});

// A slider of times of day: a screen reader says the moment it stands for (setSliderTime), not
// its step count.
class TimeSlider : public QSlider {
    Q_OBJECT
  public:
    explicit TimeSlider(QWidget* parent = nullptr);
};
void setSliderTime(QWidget* slider, const QString& time);

// A table is one Tab stop: Tab leaves it, the arrow keys move inside it.
void takeOneTabStop(QAbstractItemView* table);

// Tab goes through the controls in this order: the order of the layout, whatever order the
// widgets were made in.
void setTabChain(const QList<QWidget*>& controls);

} // namespace qv
