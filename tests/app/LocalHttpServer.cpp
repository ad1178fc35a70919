/*
 * Answers loopback connections with a canned response: each peer's request is held until the blank
 * line that ends its head, then counted, and unless the server is silenced the stored bytes go out
 * and the connection is closed.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* peer = nextPendingConnection()) {
            connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                // Peeking leaves a partial head in the buffer, so a request that arrives in pieces
                // is looked at again on the next readyRead and counted once.
                if (!peer->peek(1 << 16).contains("\r\n\r\n")) return;
                peer->readAll();
                ++requests_;
                if (silent_) return;
                peer->write(response_);
                peer->disconnectFromHost();
            });
            connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

void LocalHttpServer::answer(int status, const QByteArray& body) {
    response_ = "HTTP/1.1 " + QByteArray::number(status) +
                " Answer\r\nContent-Type: application/xml\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QString LocalHttpServer::url(const QString& path) const {
    return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}
