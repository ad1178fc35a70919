#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for the life of the object, so a
// test never reads or writes the user's own files.
class TempHome {
  public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return dir_.path(); }
    QString dataHome() const;
    QString cacheHome() const;
    QString configHome() const;

  private:
    QTemporaryDir dir_;
    QByteArray saved_[4];
};
