#include "app/SingleInstance.h"

#include "platform/Logging.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace qv {

namespace {
constexpr char kRaiseMessage[] = "raise\n";
constexpr int kWaitMs = 1000;
} // namespace

QString SingleInstance::defaultServerPath() {
    // One copy per data folder: that is what two copies would fight over.
    const QByteArray folder = QDir::cleanPath(paths::applicationSupportFolder()).toUtf8();
    const QString tag =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    // The runtime folder is the user's own (mode 0700), so no other user can stand in for us.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + "/quorvane-" + QString::number(::getuid()) + "-" + tag + ".socket";
}

SingleInstance::SingleInstance(const QString& serverPath, QObject* parent)
    : QObject(parent), path_(serverPath) {}

bool SingleInstance::claim() {
    // Looking for a running copy and starting to listen must not interleave with another start.
    QLockFile lock(path_ + ".lock");
    if (!lock.tryLock(5 * kWaitMs))
        qCWarning(lcApp) << "could not lock" << lock.fileName() << "; going on without it";

    QLocalSocket socket;
    socket.connectToServer(path_);
    if (socket.waitForConnected(kWaitMs)) {
        socket.write(kRaiseMessage);
        socket.waitForBytesWritten(kWaitMs);
        socket.disconnectFromServer();
        qCInfo(lcApp) << "Quorvane is running already; asked it to come forward";
        return false;
    }

    // No copy answers: a socket file left by one that crashed goes.
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        qCWarning(lcApp) << "cannot listen at" << path_ << server_->errorString()
                         << "; a second start will not find this copy";
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // Only the one short request is understood; anything else is dropped.
            const QByteArray message = peer->read(sizeof kRaiseMessage);
            if (message == kRaiseMessage) emit activationRequested();
            peer->disconnectFromServer();
        });
    }
}

} // namespace qv
