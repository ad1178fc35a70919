#include "app/SingleInstance.h"

#include "app/SingleInstanceFolder.h"
#include "platform/Logging.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {
constexpr int kWaitMs = 1000;

// The user at the other end of a connected local socket, as the kernel recorded it, when that is
// not this user: their number, or "unknown" when the kernel does not say. Empty for this user.
QString otherUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0)
        return QStringLiteral("unknown");
    return credentials.uid == ::geteuid() ? QString() : QString::number(credentials.uid);
}
} // namespace

QString SingleInstance::defaultServerPath() {
    QString why;
    const QString folder = runningCopyFolder(&why);
    if (folder.isEmpty()) {
        qCWarning(lcApp).noquote() << "no private folder for the running copy's socket:" << why;
        return {};
    }
    // One copy per data folder: that is what two copies would fight over.
    const QByteArray data = QDir::cleanPath(paths::applicationSupportFolder()).toUtf8();
    const QString tag = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(16);
    return folder + "/quorvane-" + tag + ".socket";
}

SingleInstance::SingleInstance(const QString& serverPath, QObject* parent)
    : QObject(parent), path_(serverPath) {}

bool SingleInstance::claim(const LaunchToken& token) {
    if (path_.isEmpty()) {
        qCWarning(lcApp) << "running without looking for another copy; a second start will not "
                            "find this one";
        return true;
    }
    // Looking for a running copy and starting to listen must not interleave with another start.
    QLockFile lock(path_ + ".lock");
    if (!lock.tryLock(5 * kWaitMs))
        qCWarning(lcApp) << "could not lock" << lock.fileName() << "; going on without it";

    QLocalSocket socket;
    socket.connectToServer(path_);
    if (socket.waitForConnected(kWaitMs)) {
        // Only a copy of this user's is asked; another user listening here is not one of ours.
        const QString stranger = otherUser(socket);
        if (stranger.isEmpty()) {
            socket.write(raiseRequest(token));
            socket.waitForBytesWritten(kWaitMs);
            socket.disconnectFromServer();
            qCInfo(lcApp) << "Quorvane is running already; asked it to come forward";
            return false;
        }
        qCWarning(lcApp).noquote()
            << QString("the socket %1 is held by user %2; not handing over").arg(path_, stranger);
        socket.abort();
    }

    // No copy of ours answers: a socket file left by one that crashed, or by a stranger, goes.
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
        if (const QString stranger = otherUser(*peer); !stranger.isEmpty()) {
            qCWarning(lcApp).noquote() << "refused a request from user" << stranger;
            peer->abort();
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // Only the one short request line is understood; anything else is dropped.
            QByteArray& line = pending_[peer];
            line += peer->read(kMaxRaiseRequest + 1 - line.size());
            const bool ended = line.contains('\n');
            if (!ended && line.size() <= kMaxRaiseRequest) return;
            const std::optional<LaunchToken> token =
                ended ? parseRaiseRequest(line.left(line.indexOf('\n') + 1)) : std::nullopt;
            pending_.remove(peer);
            peer->disconnectFromServer();
            if (token)
                emit activationRequested(*token);
            else
                qCWarning(lcApp) << "dropped a request that is not one of ours";
        });
        connect(peer, &QObject::destroyed, this, [this, peer] { pending_.remove(peer); });
    }
}

} // namespace qv
