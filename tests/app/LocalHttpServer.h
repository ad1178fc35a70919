#pragma once

#include <QByteArray>
#include <QTcpServer>

// An HTTP server on 127.0.0.1 (a free port) that answers every request with one fixed response,
// or never answers at all.
class LocalHttpServer : public QTcpServer {
    Q_OBJECT
  public:
    LocalHttpServer();

    void answer(int status, const QByteArray& body);
    void neverAnswer() { silent_ = true; }
    QString url(const QString& path = "/version.plist") const;
    int requests() const { return requests_; }

  private:
    QByteArray response_;
    bool silent_ = false;
    int requests_ = 0;
};
