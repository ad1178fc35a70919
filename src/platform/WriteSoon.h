#pragma once

#include <QObject>

#include <functional>

class QAbstractItemModel;
class QTimer;

namespace qv {

// Runs a write once, shortly after the first of a run of changes, so that what the user changes
// is on disk within seconds and not only at quit, while a burst of changes costs one write.
class WriteSoon : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDelayMs = 1000;

    WriteSoon(std::function<void()> write, QObject* parent);

    // Asks for the write; one already asked for is not put off.
    void schedule();
    // Forgets a write asked for (the caller writes now).
    void cancel();
    bool isPending() const;
    // Asks for the write on every change of the rows of `model`: which rows there are, their
    // order and, with `withValues`, what they hold.
    void scheduleOnChanges(const QAbstractItemModel* model, bool withValues = true);

  private:
    std::function<void()> write_;
    QTimer* timer_;
};

} // namespace qv
