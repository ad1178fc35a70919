#pragma once

#include "platform/GuardedRequest.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

namespace qv {

struct UpdateCheckAnswer {
    enum Kind { NoAddress, NewerAvailable, UpToDate, CouldNotCheck };
    Kind kind = CouldNotCheck;
    QString running; // this program's version
    QString latest;  // the version the document names, when it was read
    QString reason;  // why the check failed
};

// The text shown for an answer.
QString updateAnswerText(const UpdateCheckAnswer& answer);

// Checks, on request, whether a newer version exists: fetches the version document at the
// address kept under "UpdateCheckURL" and compares its version with the running one. It reads
// a few kilobytes at most and never downloads or runs anything else.
class UpdateChecker : public QObject {
    Q_OBJECT
  public:
    static constexpr qint64 kMaxDocumentBytes = 64 * 1024;

    // The checker of the menu item, which shows each answer in a message window.
    static UpdateChecker& sharedUpdater();

    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check (a check still running is dropped); `finished` tells the answer.
    void checkForUpdates();

    void setRunningVersion(const QString& version) { running_ = version; }
    // Longest wait for the next byte, and for the whole answer.
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
    void setDeadline(int milliseconds) { deadlineMs_ = milliseconds; }

  signals:
    void finished(const qv::UpdateCheckAnswer& answer);

  private:
    void answer(UpdateCheckAnswer::Kind kind, const QString& latestOrReason);
    void onFinished(net::GuardedFetch* fetch);

    QNetworkAccessManager* network_ = nullptr;
    QPointer<net::GuardedFetch> fetch_;
    QString running_;
    int timeoutMs_ = 15000;
    int deadlineMs_ = net::kRequestDeadlineMs;
};

} // namespace qv
