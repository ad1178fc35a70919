#include "PlacesFixture.h"

#include "app/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv;

TEST(SingleInstance, ASecondClaimHandsOverToTheFirst) {
    TempHome home;
    const QString path = home.path() + "/copy.socket";
    SingleInstance first(path);
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    SingleInstance second(path);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(raised.wait(3000));
    EXPECT_EQ(raised.size(), 1);
}

TEST(SingleInstance, ALeftOverSocketFileDoesNotBlockTheStart) {
    TempHome home;
    const QString path = home.path() + "/copy.socket";
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance copy(path);
    EXPECT_TRUE(copy.claim());
}

TEST(SingleInstance, EachDataFolderHasItsOwnAddress) {
    QString a, b;
    {
        TempHome home;
        a = SingleInstance::defaultServerPath();
    }
    {
        TempHome home;
        b = SingleInstance::defaultServerPath();
    }
    EXPECT_NE(a, b);
}

// The program itself: a second start leaves at once with 0 and brings the first one forward.
TEST(SingleInstance, StartingTheProgramAgainRaisesTheRunningCopy) {
    PlacesFixture f;
    f.corePlaces = {f.place("6104", "First", "ZZ/Earth")};
    f.writeResources();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_RESOURCES", f.resources());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", f.home.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QUORVANE_EXECUTABLE, {});
    ASSERT_TRUE(first.waitForStarted());
    const QString user = f.installed() + "/com.lomarvik.locations.user.plist";
    for (int i = 0; i < 200 && !QFile::exists(user); ++i)
        QThread::msleep(50);
    QThread::msleep(300);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QUORVANE_EXECUTABLE, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    QByteArray said;
    for (int i = 0; i < 100 && !said.contains("bringing the windows forward"); ++i) {
        first.waitForReadyRead(50);
        said += first.readAll();
    }
    EXPECT_TRUE(said.contains("bringing the windows forward")) << said.toStdString();
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
}
