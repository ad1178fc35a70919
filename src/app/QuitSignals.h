#pragma once

#include <QObject>

class QSocketNotifier;

namespace qv {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit() on the main thread,
// so the quit sequence runs and nothing is lost.
class QuitSignals : public QObject {
    Q_OBJECT
  public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

  private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace qv
