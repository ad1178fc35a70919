#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace qv {

// Keeps one running copy per user and data folder: a second start finds the first through a
// local socket in the user's private runtime folder, asks it to bring its windows forward and
// leaves, so two copies never write the same place files.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The socket of the copy that owns this user's place files.
    static QString defaultServerPath();

    explicit SingleInstance(const QString& serverPath, QObject* parent = nullptr);

    // True when this process is now the running copy; false when another copy answered and
    // was asked to raise its windows.
    bool claim();

  signals:
    // Another start of the program asked us to come forward.
    void activationRequested();

  private:
    void acceptConnections();

    QString path_;
    QLocalServer* server_ = nullptr;
};

} // namespace qv
