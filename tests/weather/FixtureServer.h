#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 (any free port) answering fixed responses by path, so
// downloads never leave the machine. Responses can be held back until `release()`, point
// elsewhere, or trickle out byte by byte.
class FixtureServer : public QObject {
    Q_OBJECT
  public:
    struct Response {
        int status = 200;
        QByteArray body;
        bool hold = false;    // answered only when released
        QByteArray headers{}; // more header lines, each ending in "\r\n"
        int dripMs = 0;       // when not 0, the body goes out one byte per this many ms
    };

    FixtureServer();
    // "127.0.0.1:port", the value of the host settings.
    QString host() const;
    // "http://127.0.0.1:port" followed by `path`.
    QString url(const QString& path) const { return "http://" + host() + path; }
    void serve(const QString& path, Response response) { routes_[path] = std::move(response); }
    // Answers every held request now.
    void release();
    // The paths asked for, in order.
    const QStringList& requests() const { return requests_; }
    // The request line and headers of each request, in order.
    const QList<QByteArray>& heads() const { return heads_; }
    // The header names of request `i`, in lower case and sorted.
    QStringList headerNames(int i) const;

  private:
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);

    QTcpServer server_;
    QHash<QString, Response> routes_;
    QStringList requests_;
    QList<QByteArray> heads_;
    QList<QPair<QPointer<QTcpSocket>, Response>> held_;
};
