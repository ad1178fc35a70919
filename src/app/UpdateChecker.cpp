/*
 * Runs one update check at a time: checkForUpdates() takes the address from the user defaults and
 * starts a fetch limited in size and time, and onFinished() sorts what came back into an answer.
 * Every outcome goes through answer(), which logs it and emits `finished`. A missing or unusable
 * address is answered before checkForUpdates() returns, so receivers must be connected beforehand.
 */
#include "app/UpdateChecker.h"

#include "app/AppSettings.h"
#include "app/BundleInfo.h"
#include "app/VersionDocument.h"
#include "platform/GuardedRequest.h"
#include "platform/Logging.h"
#include "platform/UserDefaults.h"

#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace qv {

QString updateAnswerText(const UpdateCheckAnswer& a) {
    switch (a.kind) {
    case UpdateCheckAnswer::NoAddress:
        return "No address is set for update checks. Enter the address of the version document "
               "under Preferences, Updates.";
    case UpdateCheckAnswer::NewerAvailable:
        return QString("Quorvane %1 is available; this is version %2.").arg(a.latest, a.running);
    case UpdateCheckAnswer::UpToDate:
        return QString("Quorvane %1 is up to date.").arg(a.running);
    case UpdateCheckAnswer::CouldNotCheck:
        return QString("Could not check for updates: %1.").arg(a.reason);
    }
    // Reached only by a value outside the enumeration; with no default case, a compiler can warn
    // when a new kind is not handled.
    return {};
}

UpdateChecker& UpdateChecker::sharedUpdater() {
    // Made on the first call and never deleted, so its destructor does not run after the
    // application object is gone. Connecting inside the initialiser gives one message window per
    // answer, however often this is called.
    static UpdateChecker* const instance = [] {
        auto* checker = new UpdateChecker;
        connect(checker, &UpdateChecker::finished, checker, [](const UpdateCheckAnswer& a) {
            auto* box = new QMessageBox(a.kind == UpdateCheckAnswer::CouldNotCheck
                                            ? QMessageBox::Warning
                                            : QMessageBox::Information,
                                        "Check for Updates", updateAnswerText(a), QMessageBox::Ok);
            // The text may carry what a server said: never read it as markup.
            box->setTextFormat(Qt::PlainText);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Returns at once, which is why the box lives on the heap and deletes itself when
            // closed.
            box->open();
        });
        return checker;
    }();
    return *instance;
}

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), running_(shortVersion()) {
    UserDefaults::standard().setObjectIfMissingKey(QString(), kUpdateCheckURLKey);
}

UpdateChecker::~UpdateChecker() {
    // No answer from a checker that is going away.
    if (fetch_) fetch_->disconnect(this);
}

// The text becomes the reason when the check failed and the latest version otherwise; for
// NoAddress it is empty.
void UpdateChecker::answer(UpdateCheckAnswer::Kind kind, const QString& latestOrReason) {
    UpdateCheckAnswer a;
    a.kind = kind;
    a.running = running_;
    if (kind == UpdateCheckAnswer::CouldNotCheck)
        a.reason = latestOrReason;
    else
        a.latest = latestOrReason;
    qCInfo(lcApp) << "update check:" << updateAnswerText(a);
    emit finished(a);
}

void UpdateChecker::checkForUpdates() {
    // A deleted fetch can no longer signal, so a dropped check gives no answer. The QPointer is
    // null when no check is running, and deleting null does nothing.
    delete fetch_;
    const QString address = UserDefaults::standard().stringForKey(kUpdateCheckURLKey).trimmed();
    if (address.isEmpty()) return answer(UpdateCheckAnswer::NoAddress, {});
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative text such as "version.plist" can be a valid QUrl, so the host and scheme are
    // tested as well.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return answer(UpdateCheckAnswer::CouldNotCheck,
                      "the address \"" + address.left(200) + "\" is not an http or https address");

    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Quorvane/" + running_);
    // A hostile or broken server must not make us read without end.
    auto* fetch = new net::GuardedFetch(*network_, request, kMaxDocumentBytes, deadlineMs_);
    fetch_ = fetch;
    connect(fetch, &net::GuardedFetch::finished, this, [this, fetch] { onFinished(fetch); });
}

void UpdateChecker::onFinished(net::GuardedFetch* fetch) {
    // The fetch is still emitting its signal and its reply is read below, so it must not be
    // deleted directly.
    fetch->deleteLater();
    // Cleared before any answer goes out: a receiver of `finished` may start a new check, whose
    // `delete fetch_` would otherwise destroy the fetch that is still signalling.
    if (fetch_ == fetch) fetch_ = nullptr;
    QNetworkReply* reply = fetch->reply();
    if (!fetch->failure().isEmpty())
        return answer(UpdateCheckAnswer::CouldNotCheck, fetch->failure());
    // Qt reports a transfer timeout as a cancelled operation. The default of 15000 ms reads as "15
    // seconds", and 2500 would read as "2.5 seconds".
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return answer(UpdateCheckAnswer::CouldNotCheck,
                      QString("no answer within %1 seconds").arg(timeoutMs_ / 1000.0));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP answer the status attribute is missing and reads as 0, as when the host is
    // not found. A 404 also sets an error but has a status, so it goes on to the next test.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        return answer(UpdateCheckAnswer::CouldNotCheck, reply->errorString());
    if (status != 200)
        return answer(UpdateCheckAnswer::CouldNotCheck,
                      QString("the server answered with status %1").arg(status));
    QString why;
    const std::optional<QString> latest =
        parseVersionDocument(reply->read(kMaxDocumentBytes), &why);
    if (!latest) return answer(UpdateCheckAnswer::CouldNotCheck, why);
    // compareVersions() reads a part that is not a number as 0, so an unknown running version
    // would make nearly every document look newer.
    if (!isVersionText(running_))
        return answer(UpdateCheckAnswer::CouldNotCheck, "this program's own version is unknown");
    answer(compareVersions(*latest, running_) > 0 ? UpdateCheckAnswer::NewerAvailable
                                                  : UpdateCheckAnswer::UpToDate,
           *latest);
}

} // namespace qv
