#pragma once

#include <QObject>

class QSocketNotifier;

namespace qv {

// Ends the main loop with the windows as they are, so the quit sequence reads their visibility
// (QCoreApplication::quit would close them all first).
void quitApplication();

// Turns SIGTERM, SIGINT and SIGHUP into an orderly quitApplication() on the main thread,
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
