#include "app/SingleInstance.h"

#include "app/SingleInstanceFolder.h"
#include "platform/Logging.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {
constexpr int kWaitMs = 1000;
// How long a start that finds the lock held tries to reach the copy that holds it: longer than
// that copy takes to time out idle peers and listen again.
constexpr int kHandOverMs = SingleInstance::kRequestTimeoutMs + 2 * kWaitMs;
constexpr int kRelistenMs = 500;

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

QString SingleInstance::defaultLockPath() {
    // Its name is no place file's, nor a temporary one's, so the start's clean-up leaves it.
    const QString data = paths::applicationSupportFolder();
    return data.isEmpty() ? QString() : data + "/running.lock";
}

SingleInstance::SingleInstance(const QString& serverPath, const QString& lockPath, QObject* parent)
    : QObject(parent), path_(serverPath),
      lockPath_(lockPath.isEmpty() && !serverPath.isEmpty() ? serverPath + ".running" : lockPath) {}

SingleInstance::~SingleInstance() {
    if (lock_ >= 0) ::close(lock_);
}

bool SingleInstance::claim(const LaunchToken& token, Listening listening) {
    if (!holdLock()) {
        if (!path_.isEmpty() && handOver(token, kHandOverMs)) return false;
        qCWarning(lcApp).noquote() << QString("another copy of Quorvane runs on these files (it "
                                              "holds %1) but does not answer here; not starting a "
                                              "second one")
                                          .arg(lockPath_);
        return false;
    }
    if (path_.isEmpty()) {
        qCWarning(lcApp) << "running without looking for another copy; a second start will not "
                            "find this one";
        return true;
    }
    // A copy that answers is the running one even without the lock (one of an older version).
    if (handOver(token, 0)) {
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
        return false;
    }

    listenPending_ = true;
    if (listening == Listening::Now) startListening();
    return true;
}

void SingleInstance::startListening() {
    if (!listenPending_) return;
    listenPending_ = false;
    // No copy of ours runs: a socket file left by one that crashed, or by a stranger, goes.
    if (!listen()) {
        qCWarning(lcApp) << "cannot listen at" << path_ << server_->errorString()
                         << "; a second start will not find this copy";
        keepListening();
    }
}

bool SingleInstance::holdLock() {
    if (lockPath_.isEmpty()) return true;
    // The running copy holds this lock until it ends, however it ends: the kernel lets it go.
    QDir().mkpath(QFileInfo(lockPath_).absolutePath());
    const QByteArray name = QFile::encodeName(lockPath_);
    lock_ = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ < 0) {
        qCWarning(lcApp).noquote() << "could not open the lock" << lockPath_ + ":"
                                   << qt_error_string(errno) << "; going on without it";
        return true;
    }
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) return true;
    const int code = errno;
    ::close(lock_);
    lock_ = -1;
    if (code == EWOULDBLOCK) return false;
    // A folder whose file system keeps no locks (some network ones) is not taken for a copy.
    qCWarning(lcApp).noquote() << "could not lock" << lockPath_ + ":" << qt_error_string(code)
                               << "; going on without it";
    return true;
}

bool SingleInstance::handOver(const LaunchToken& token, int waitMs) {
    // The running copy may be between two listeners: it is tried again until the time is up.
    const QDeadlineTimer deadline(waitMs);
    do {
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
                return true;
            }
            qCWarning(lcApp).noquote()
                << QString("the socket %1 is held by user %2; not handing over")
                       .arg(path_, stranger);
            return false;
        }
        if (!deadline.hasExpired()) QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
}

bool SingleInstance::listen() {
    delete server_;
    QLocalServer::removeServer(path_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::keepListening() {
    // The toolkit closes the listener when it cannot take a connection (no descriptor left, say)
    // and tells no one; it is found gone once a peer leaves, and replaced.
    if (!server_ || server_->isListening() || relistenPending_) return;
    qCWarning(lcApp).noquote() << "the socket" << path_ << "stopped listening ("
                               << server_->errorString() << "); listening again";
    if (listen()) return;
    relistenPending_ = true;
    QTimer::singleShot(kRelistenMs, this, [this] {
        relistenPending_ = false;
        keepListening();
    });
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        peer->setParent(this);
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QObject::destroyed, this, [this, peer] {
            pending_.remove(peer);
            peers_.removeOne(peer);
            keepListening();
        });
        if (const QString stranger = otherUser(*peer); !stranger.isEmpty()) {
            qCWarning(lcApp).noquote() << "refused a request from user" << stranger;
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // A start sends its request at once: one that is quiet, or the oldest when too many are
        // held, is let go, so that idle connections cannot use up the descriptors.
        if (peers_.size() >= kMaxPeers) {
            QLocalSocket* oldest = peers_.takeFirst();
            oldest->abort();
            oldest->deleteLater();
        }
        peers_.append(peer);
        QTimer::singleShot(kRequestTimeoutMs, peer, [peer] {
            peer->abort();
            peer->deleteLater();
        });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readRequest(peer); });
        // What came with the connection is read now, before later connections can push it out.
        if (peer->waitForReadyRead(0)) readRequest(peer);
    }
}

void SingleInstance::readRequest(QLocalSocket* peer) {
    // Only the one short request line is understood; anything else is dropped.
    if (!pending_.contains(peer) && !peers_.contains(peer)) return;
    QByteArray& line = pending_[peer];
    line += peer->read(kMaxRaiseRequest + 1 - line.size());
    const bool ended = line.contains('\n');
    if (!ended && line.size() <= kMaxRaiseRequest) return;
    const std::optional<LaunchToken> token =
        ended ? parseRaiseRequest(line.left(line.indexOf('\n') + 1)) : std::nullopt;
    pending_.remove(peer);
    peers_.removeOne(peer);
    peer->disconnectFromServer();
    if (token)
        emit activationRequested(*token);
    else
        qCWarning(lcApp) << "dropped a request that is not one of ours";
}

} // namespace qv
