/*
 * Answers HTTP requests from a table of fixed responses, driven by socket signals on the thread
 * that runs the event loop. Each new connection gathers its request until the blank line, records
 * the path and head, then is answered or put on the held list. State that belongs to one
 * connection is kept as properties on its socket.
 */
#include "FixtureServer.h"

#include <QTimer>

#include <utility>

FixtureServer::FixtureServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString FixtureServer::host() const {
    return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort());
}

QStringList FixtureServer::headerNames(int i) const {
    QStringList names;
    // Skips the request line. The "\r" that the split leaves at a line's end goes with the value,
    // after the colon.
    for (const QByteArray& line : heads_.at(i).split('\n').mid(1))
        names << QString::fromLatin1(line.left(line.indexOf(':'))).toLower();
    names.sort();
    return names;
}

void FixtureServer::readRequest(QTcpSocket* socket) {
    // The request may come in pieces: keep what came so far with the socket. One request per
    // connection: the answer closes it, and whatever the client sent after is not read.
    const QByteArray request = socket->property("head").toByteArray() + socket->readAll();
    // Tested after the read above, so late bytes are drained but do not cause a second answer.
    if (socket->property("taken").toBool()) return;
    socket->setProperty("head", request);
    if (!request.contains("\r\n\r\n")) return;
    socket->setProperty("taken", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    requests_.append(path);
    heads_.append(request.left(request.indexOf("\r\n\r\n")));
    // A path without a route gets a 404 at once, and is still recorded.
    const Response response = routes_.value(path, Response{404, "<html>Not Found</html>", false});
    if (response.hold)
        held_.append({socket, response});
    else
        answer(socket, response);
}

void FixtureServer::release() {
    // Empties the list before answering, so a held request is answered once. A socket deleted
    // meanwhile reads as null and is passed over.
    const auto held = std::exchange(held_, {});
    for (const auto& [socket, response] : held)
        if (socket) answer(socket, response);
}

void FixtureServer::answer(QTcpSocket* socket, const Response& response) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Fixture\r\n";
    head += response.headers;
    head += "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
            QByteArray::number(response.body.size()) + "\r\n\r\n";
    if (response.dripMs <= 0) {
        socket->write(head + response.body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(head);
    // Owned by the socket, so a client that leaves early takes the timer with it.
    auto* drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket,
            [socket, drip, body = response.body, sent = 0]() mutable {
                // The tick after the last byte closes the connection: with 3 bytes and 10 ms,
                // bytes go at about 10, 20 and 30 ms and the close at 40.
                if (sent == body.size()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid(sent++, 1));
            });
    drip->start(response.dripMs);
}
