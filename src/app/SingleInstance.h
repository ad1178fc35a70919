#pragma once

#include "app/LaunchToken.h"

#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace qv {

// Keeps one running copy per user and data folder: a second start finds the first through a
// local socket in a private folder of the user's, asks it to bring its windows forward and
// leaves, so two copies never write the same place files. Both ends check that the other is the
// same user.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The socket of the copy that owns this user's place files; empty (and logged) when there is
    // no private folder for it.
    static QString defaultServerPath();

    explicit SingleInstance(const QString& serverPath, QObject* parent = nullptr);

    // True when this process is now the running copy (or, without a server path, runs without
    // one); false when another copy of this user's answered and was asked to raise its windows,
    // with the launcher's token of this start.
    bool claim(const LaunchToken& token = {});

  signals:
    // Another start of the program asked us to come forward, with its launcher's token.
    void activationRequested(const qv::LaunchToken& token);

  private:
    void acceptConnections();

    QString path_;
    QLocalServer* server_ = nullptr;
    // What each connected start has sent so far.
    QHash<const QObject*, QByteArray> pending_;
};

} // namespace qv
