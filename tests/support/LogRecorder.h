#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every message logged while it lives (one at a time), so a test can read what the
// program said.
class LogRecorder {
  public:
    LogRecorder() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    ~LogRecorder() { qInstallMessageHandler(previous_); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const QStringList& messages() const { return lines(); }
    // The messages that contain `text`.
    QStringList containing(const QString& text) const { return lines().filter(text); }

  private:
    static QStringList& lines() {
        static QStringList all;
        return all;
    }
    QtMessageHandler previous_;
};
