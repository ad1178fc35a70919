#pragma once

#include "app/LaunchToken.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace qv {

// Keeps one running copy per user and data folder: a second start finds the first through a
// local socket in a private folder of the user's, asks it to bring its windows forward and
// leaves, so two copies never write the same place files. Both ends check that the other is the
// same user. The running copy holds a lock in the data folder for its whole life, so that a start
// that cannot reach it (from a session with another socket folder, say) still knows it is there.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // How long a connected start has to send its request, and how many are held at once: a start
    // sends it at once, so anything slower is not one, and the oldest gives way to a newer one.
    static constexpr int kRequestTimeoutMs = 3000;
    static constexpr int kMaxPeers = 16;

    // The socket of the copy that owns this user's place files; empty (and logged) when there is
    // no private folder for it.
    static QString defaultServerPath();

    // The lock the running copy holds, beside the place files it guards: every start over these
    // files finds it, whatever folder its socket is in. Empty without a data folder.
    static QString defaultLockPath();

    // Without a `lockPath` the lock is kept beside the socket, as "<serverPath>.running".
    explicit SingleInstance(const QString& serverPath, const QString& lockPath = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the running copy (or, without a server path, runs without
    // a socket); false when another copy of this user's runs: it answered and was asked to raise
    // its windows, with the launcher's token of this start, or it holds the lock but did not
    // answer.
    // With `Listening::Later` the claim opens no socket: startListening() does, once the start
    // has its first window on screen. A second start in between finds the lock held and keeps
    // trying to reach this copy until it listens.
    enum class Listening { Now, Later };
    bool claim(const LaunchToken& token = {}, Listening listening = Listening::Now);
    // Opens the socket that a claim with Listening::Later left to open; nothing otherwise.
    void startListening();

  signals:
    // Another start of the program asked us to come forward, with its launcher's token.
    void activationRequested(const qv::LaunchToken& token);

  private:
    // False only when another process holds the lock; without one (or a folder that keeps no
    // locks) the start goes on.
    bool holdLock();
    bool handOver(const LaunchToken& token, int waitMs);
    bool listen();
    void keepListening();
    void acceptConnections();
    void readRequest(QLocalSocket* peer);

    QString path_;
    QString lockPath_;
    int lock_ = -1;
    QLocalServer* server_ = nullptr;
    bool relistenPending_ = false;
    bool listenPending_ = false;
    // The connected starts, oldest first, and what each has sent so far.
    QList<QLocalSocket*> peers_;
    QHash<const QObject*, QByteArray> pending_;
};

} // namespace qv
