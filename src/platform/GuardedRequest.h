#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

// The one way the program fetches anything: a GET that cannot outlast its deadline, however
// slowly the server trickles its answer, and that follows redirects only on the host the user
// set.
namespace qv::net {

// Longest a whole request may take, from sending it to the last byte of the answer.
inline constexpr int kRequestDeadlineMs = 30000;
inline constexpr int kMaxRedirects = 5;

// Whether a redirect from `from` to `to` stays on the same host: the same host name, and the
// scheme the same or http becoming https (never https becoming http).
bool staysOnHost(const QUrl& from, const QUrl& to);

// One GET of `request`: the request's own transfer timeout is the idle timeout, and the whole
// fetch, redirects included, is aborted `deadlineMs` after the start. An answer is at most
// `maxBytes` long: a larger declared length is refused at the headers, the reply never buffers
// more than that (the network thread waits while it is full), and the fetch ends as soon as more
// arrives. It sends and stores no
// cookies and follows at most kMaxRedirects redirects, each only when it stays on the host of the
// address it came from. The signals are those of the reply of the last hop, which `reply()`
// gives; a redirect's own answer is never passed on. It is a child of the network manager, which
// ends it at the latest when it goes.
class GuardedFetch : public QObject {
    Q_OBJECT
  public:
    GuardedFetch(QNetworkAccessManager& network, QNetworkRequest request, qint64 maxBytes,
                 int deadlineMs = kRequestDeadlineMs);
    ~GuardedFetch() override;

    QNetworkReply* reply() const { return reply_; }
    // Why the guard ended the fetch (deadline passed, a redirect left the host, too many
    // redirects, an answer too large); empty when it did not.
    const QString& failure() const { return failure_; }
    // Ends the fetch now; `finished` follows.
    void abort();

  signals:
    void metaDataChanged();
    void readyRead();
    void finished();

  private:
    void start();
    bool isRedirect() const;
    bool declaresTooMuch();
    void followRedirect();
    void endTooLarge();
    void endWith(const QString& why);

    QNetworkAccessManager& network_;
    QNetworkRequest request_;
    QPointer<QNetworkReply> reply_;
    QTimer* deadline_;
    QString failure_;
    qint64 maxBytes_;
    int redirects_ = 0;
};

} // namespace qv::net
