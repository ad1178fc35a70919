#include "LocalHttpServer.h"

#include "app/UpdateChecker.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

struct CheckFixture {
    CheckFixture() {
        UserDefaults::standard().reload();
        checker = std::make_unique<UpdateChecker>();
        checker->setRunningVersion("1.2.0");
        checker->setTimeout(500);
    }
    ~CheckFixture() { UserDefaults::standard().reload(); }

    UpdateCheckAnswer check(const QString& address) {
        UserDefaults::standard().setObject(kUpdateCheckURLKey, address);
        QSignalSpy spy(checker.get(), &UpdateChecker::finished);
        checker->checkForUpdates();
        if (spy.isEmpty()) spy.wait(5000);
        EXPECT_EQ(spy.size(), 1);
        return spy.isEmpty() ? UpdateCheckAnswer{} : spy.at(0).at(0).value<UpdateCheckAnswer>();
    }

    TempHome home;
    std::unique_ptr<UpdateChecker> checker;
};

QByteArray versionDocument(const char* version) {
    return plist::toXml(QVariantMap{{"CFBundleShortVersionString", version}});
}

} // namespace

TEST(UpdateChecker, ComparesTheServedVersionWithTheRunningOne) {
    struct Case {
        QByteArray body;
        UpdateCheckAnswer::Kind want;
        const char* latest;
    } const cases[] = {
        {versionDocument("1.10.0"), UpdateCheckAnswer::NewerAvailable, "1.10.0"},
        {versionDocument("1.2"), UpdateCheckAnswer::UpToDate, "1.2"},
        {versionDocument("1.1.9"), UpdateCheckAnswer::UpToDate, "1.1.9"},
    };
    for (const Case& c : cases) {
        CheckFixture f;
        LocalHttpServer server;
        server.answer(200, c.body);
        const UpdateCheckAnswer a = f.check(server.url());
        EXPECT_EQ(a.kind, c.want) << c.latest;
        EXPECT_EQ(a.latest, c.latest);
        EXPECT_EQ(a.running, "1.2.0");
    }
    CheckFixture f;
    LocalHttpServer server;
    server.answer(200, versionDocument("2.0"));
    EXPECT_EQ(updateAnswerText(f.check(server.url())),
              "Quorvane 2.0 is available; this is version 1.2.0.");
    server.answer(200, versionDocument("1.2.0"));
    EXPECT_EQ(updateAnswerText(f.check(server.url())), "Quorvane 1.2.0 is up to date.");
}

TEST(UpdateChecker, TellsWhyItCouldNotCheck) {
    CheckFixture f;
    LocalHttpServer server;
    struct Case {
        QByteArray body;
        int status;
        const char* reason; // a part of the reason
    } const cases[] = {
        {"this is not a property list", 200, "not a version document"},
        {plist::toXml(QVariantMap{{"Version", "9"}}), 200, "names no version"},
        {versionDocument("2.0"), 404, "status 404"},
        {QByteArray(200 * 1024, 'x'), 200, "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        server.answer(c.status, c.body);
        const UpdateCheckAnswer a = f.check(server.url());
        EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck) << c.reason;
        EXPECT_TRUE(a.reason.contains(c.reason)) << a.reason.toStdString();
        EXPECT_TRUE(updateAnswerText(a).startsWith("Could not check for updates: "));
    }

    // Nobody listening.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString refused = QString("http://127.0.0.1:%1/v.plist").arg(closed.serverPort());
    closed.close();
    UpdateCheckAnswer a = f.check(refused);
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_FALSE(a.reason.isEmpty());

    // A server that accepts and never answers.
    LocalHttpServer silent;
    silent.neverAnswer();
    a = f.check(silent.url());
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_TRUE(a.reason.contains("no answer within")) << a.reason.toStdString();
    EXPECT_EQ(silent.requests(), 1);
}

TEST(UpdateChecker, ReadsOnlyHttpAddressesAndSaysSoWhenNoneIsSet) {
    CheckFixture f;
    EXPECT_EQ(UserDefaults::standard().objectForKey(kUpdateCheckURLKey), QString());
    EXPECT_EQ(f.check("").kind, UpdateCheckAnswer::NoAddress);
    EXPECT_EQ(f.check("   ").kind, UpdateCheckAnswer::NoAddress);
    EXPECT_TRUE(updateAnswerText(f.check("")).startsWith("No address is set"));
    for (const char* address :
         {"file:///etc/passwd", "ftp://127.0.0.1/v.plist", "not an address", "http://"}) {
        const UpdateCheckAnswer a = f.check(address);
        EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck) << address;
        EXPECT_TRUE(a.reason.contains("not an http or https address")) << address;
    }
}
