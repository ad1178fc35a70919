#include "platform/GuardedRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace qv::net {

namespace {

// "64 KiB", "1 MiB" or "1000 bytes": a size limit as a person reads it.
QString byteCountText(qint64 bytes) {
    if (bytes >= 1 << 20 && bytes % (1 << 20) == 0) return QString("%1 MiB").arg(bytes >> 20);
    if (bytes >= 1 << 10 && bytes % (1 << 10) == 0) return QString("%1 KiB").arg(bytes >> 10);
    return QString("%1 bytes").arg(bytes);
}

} // namespace

bool staysOnHost(const QUrl& from, const QUrl& to) {
    const QString a = from.scheme().toLower(), b = to.scheme().toLower();
    const bool schemeKept =
        (a == b && (a == "http" || a == "https")) || (a == "http" && b == "https");
    return schemeKept && !to.host().isEmpty() &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0;
}

GuardedFetch::GuardedFetch(QNetworkAccessManager& network, QNetworkRequest request, qint64 maxBytes,
                           int deadlineMs)
    : QObject(&network), network_(network), request_(std::move(request)),
      deadline_(new QTimer(this)), maxBytes_(maxBytes) {
    // Redirects are judged here, hop by hop, never by the network layer.
    request_.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
    request_.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request_.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The transfer timeout restarts with every byte; this one does not.
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, [this, deadlineMs] {
        endWith(QString("no complete answer within %1 seconds").arg(deadlineMs / 1000.0));
    });
    deadline_->start(deadlineMs);
    start();
}

GuardedFetch::~GuardedFetch() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        delete reply_;
    }
}

void GuardedFetch::start() {
    QNetworkReply* reply = network_.get(request_);
    reply->setParent(this);
    // One byte over the limit is enough to know the answer is too large.
    reply->setReadBufferSize(maxBytes_ + 1);
    reply_ = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (isRedirect())
            followRedirect();
        else if (!declaresTooMuch())
            emit metaDataChanged();
    });
    // Counted as it arrives, whether or not the receiver has read it yet.
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > maxBytes_ && !isRedirect()) endTooLarge();
    });
    // An answer of unknown length fills the read buffer and waits there, unread, so the progress
    // never passes the limit: a full buffer says it all the same.
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (isRedirect()) return;
        if (reply_->bytesAvailable() > maxBytes_) return endTooLarge();
        emit readyRead();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        deadline_->stop();
        emit finished();
    });
}

bool GuardedFetch::isRedirect() const {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirecting =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirecting && !reply_->rawHeader("Location").trimmed().isEmpty();
}

bool GuardedFetch::declaresTooMuch() {
    bool known = false;
    const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (!known || declared <= maxBytes_) return false;
    endWith(QString("the answer is larger than %1 (it declares %2 bytes)")
                .arg(byteCountText(maxBytes_))
                .arg(declared));
    return true;
}

void GuardedFetch::followRedirect() {
    // Decided on the headers: a redirect's own body is never read.
    const QUrl from = reply_->url();
    const QUrl to = from.resolved(QUrl::fromEncoded(reply_->rawHeader("Location").trimmed()));
    if (!staysOnHost(from, to))
        return endWith(
            QString("redirected to another host (%1)").arg(to.host(QUrl::FullyEncoded).left(100)));
    if (++redirects_ > kMaxRedirects)
        return endWith(QString("more than %1 redirects").arg(kMaxRedirects));
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    request_.setUrl(to);
    start();
}

void GuardedFetch::endTooLarge() {
    endWith(QString("the answer is larger than %1").arg(byteCountText(maxBytes_)));
}

void GuardedFetch::endWith(const QString& why) {
    if (!reply_ || reply_->isFinished()) return;
    failure_ = why;
    reply_->abort();
}

void GuardedFetch::abort() {
    if (reply_ && !reply_->isFinished()) reply_->abort();
}

} // namespace qv::net
