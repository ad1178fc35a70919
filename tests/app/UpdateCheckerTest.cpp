/*
 * Runs an UpdateChecker against servers on this machine and examines what it answers. Each check
 * stores an address in the user defaults, starts the checker, waits for its finished signal and
 * hands back the answer that came with it. The servers give out chosen documents, statuses,
 * redirects or unfinished replies, and some tests also read back the requests that reached them.
 * The fixture sets the running version to 1.2.0, so expected comparisons and texts are measured
 * against that number.
 */
#include "app/UpdateChecker.h"
#include "app/AppSettings.h"
#include "platform/GuardedRequest.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TempHome.h"
#include "weather/FixtureServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

const QString kPath = "/version.plist";

struct CheckFixture {
    // The members are built before this body runs, so the defaults are reloaded with the temporary
    // home already in place.
    CheckFixture() {
        UserDefaults::standard().reload();
        checker = std::make_unique<UpdateChecker>();
        checker->setRunningVersion("1.2.0");
        // Milliseconds, well under the 5000 that check() waits, so a silent server ends in an
        // answer and not in an empty spy.
        checker->setTimeout(500);
    }
    ~CheckFixture() { UserDefaults::standard().reload(); }

    // The spy is connected before the check starts because finished may be emitted inside
    // checkForUpdates(), as well as later from the event loop. Waiting is skipped when the signal
    // has already come: wait() looks for a further one and would use up its 5 seconds. With no
    // signal at all the count fails and a default answer is returned, so at(0) never meets an
    // empty list.
    UpdateCheckAnswer check(const QString& address) {
        UserDefaults::standard().setObject(kUpdateCheckURLKey, address);
        QSignalSpy spy(checker.get(), &UpdateChecker::finished);
        checker->checkForUpdates();
        if (spy.isEmpty()) spy.wait(5000);
        EXPECT_EQ(spy.size(), 1);
        return spy.isEmpty() ? UpdateCheckAnswer{} : spy.at(0).at(0).value<UpdateCheckAnswer>();
    }

    // Declared before the checker, so it is built first and outlives it.
    TempHome home;
    std::unique_ptr<UpdateChecker> checker;
};

QByteArray versionDocument(const char* version) {
    return plist::toXml(QVariantMap{{"CFBundleShortVersionString", version}});
}

} // namespace

TEST(UpdateChecker, ComparesTheServedVersionWithTheRunningOne) {
    // 1.10.0 is newer than 1.2.0 because 10 > 2 as numbers, though it would sort lower as text.
    // 1.2 equals 1.2.0, yet latest repeats the text as served, without padding. An older served
    // version counts as up to date.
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
        FixtureServer server;
        server.serve(kPath, {200, c.body});
        const UpdateCheckAnswer a = f.check(server.url(kPath));
        EXPECT_EQ(a.kind, c.want) << c.latest;
        EXPECT_EQ(a.latest, c.latest);
        EXPECT_EQ(a.running, "1.2.0");
    }
    CheckFixture f;
    FixtureServer server;
    server.serve(kPath, {200, versionDocument("2.0")});
    EXPECT_EQ(updateAnswerText(f.check(server.url(kPath))),
              "Quorvane 2.0 is available; this is version 1.2.0.");
    // Serving the same path again replaces the earlier reply, so the same checker now meets its
    // own version.
    server.serve(kPath, {200, versionDocument("1.2.0")});
    EXPECT_EQ(updateAnswerText(f.check(server.url(kPath))), "Quorvane 1.2.0 is up to date.");
}

TEST(UpdateChecker, TellsWhyItCouldNotCheck) {
    CheckFixture f;
    FixtureServer server;
    // The 404 case carries a valid, newer document, so the status alone must refuse it. The last
    // body is 204800 bytes against a limit of 65536.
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
        server.serve(kPath, {c.status, c.body});
        const UpdateCheckAnswer a = f.check(server.url(kPath));
        EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck) << c.reason;
        EXPECT_TRUE(a.reason.contains(c.reason)) << a.reason.toStdString();
        EXPECT_TRUE(updateAnswerText(a).startsWith("Could not check for updates: "));
    }

    // Nobody listening.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Its number must be read before close(), after which
    // serverPort() returns 0.
    closed.listen(QHostAddress::LocalHost, 0);
    const QString refused = QString("http://127.0.0.1:%1/v.plist").arg(closed.serverPort());
    closed.close();
    UpdateCheckAnswer a = f.check(refused);
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_FALSE(a.reason.isEmpty());

    // A server that accepts and never answers.
    FixtureServer silent;
    silent.serve(kPath, {200, versionDocument("2.0"), true});
    a = f.check(silent.url(kPath));
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_TRUE(a.reason.contains("no answer within")) << a.reason.toStdString();
    // One request only: a timeout is reported and not tried again.
    EXPECT_EQ(silent.requests().size(), 1);
}

TEST(UpdateChecker, ReadsOnlyHttpAddressesAndSaysSoWhenNoneIsSet) {
    CheckFixture f;
    EXPECT_EQ(UserDefaults::standard().objectForKey(kUpdateCheckURLKey), QString());
    EXPECT_EQ(f.check("").kind, UpdateCheckAnswer::NoAddress);
    // An address of blanks alone counts as none, not as a malformed one.
    EXPECT_EQ(f.check("   ").kind, UpdateCheckAnswer::NoAddress);
    EXPECT_TRUE(updateAnswerText(f.check("")).startsWith("No address is set"));
    // The last two have no usable scheme or no host; they get the same reason as a scheme that is
    // refused.
    for (const char* address :
         {"file:///etc/passwd", "ftp://127.0.0.1/v.plist", "not an address", "http://"}) {
        const UpdateCheckAnswer a = f.check(address);
        EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck) << address;
        EXPECT_TRUE(a.reason.contains("not an http or https address")) << address;
    }
}

// The idle timeout restarts with every byte; the deadline ends a server that trickles.
TEST(UpdateChecker, ASlowServerMeetsTheDeadline) {
    CheckFixture f;
    // The idle limit is longer than the deadline, so only the 400 ms deadline can end this check;
    // the reason gives it as 0.4 seconds.
    f.checker->setTimeout(2000);
    f.checker->setDeadline(400);
    FixtureServer server;
    server.serve(kPath, {200, versionDocument("2.0"), false, {}, 40});
    const UpdateCheckAnswer a = f.check(server.url(kPath));
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_EQ(a.reason, "no complete answer within 0.4 seconds");
}

TEST(UpdateChecker, RedirectsAreFollowedOnlyOnTheSameHost) {
    // Host names compare without regard to case, and the port may change. Going from http to https
    // is allowed, the reverse is not. A host that merely begins with the old name is another host.
    const struct {
        const char* from;
        const char* to;
        bool stays;
    } hops[] = {
        {"http://example.org/a", "http://example.org/b", true},
        {"http://example.org/a", "https://EXAMPLE.org:8443/b", true},
        {"https://example.org/a", "https://example.org/b", true},
        {"https://example.org/a", "http://example.org/b", false},
        {"http://example.org/a", "http://example.org.evil.test/a", false},
        {"http://example.org/a", "http://evil.test/a", false},
        {"http://example.org/a", "ftp://example.org/a", false},
        {"http://example.org/a", "file:///etc/passwd", false},
    };
    for (const auto& h : hops)
        EXPECT_EQ(net::staysOnHost(QUrl(h.from), QUrl(h.to)), h.stays) << h.from << " " << h.to;

    CheckFixture f;
    FixtureServer server, elsewhere;
    elsewhere.serve(kPath, {200, versionDocument("9.0")});
    server.serve(kPath, {200, versionDocument("2.0")});
    // This Location is a full address and the next one a bare path, so the chain covers both
    // forms.
    server.serve("/moved", {301, {}, false, "Location: " + server.url(kPath).toUtf8() + "\r\n"});
    server.serve("/hop", {302, {}, false, "Location: /moved\r\n"});
    EXPECT_EQ(f.check(server.url("/hop")).latest, "2.0");
    EXPECT_EQ(server.requests(), (QStringList{"/hop", "/moved", kPath}));

    // "localhost" is another host name, though it is the same machine.
    const QByteArray away = elsewhere.url(kPath).replace("127.0.0.1", "localhost").toUtf8();
    server.serve("/away", {302, {}, false, "Location: " + away + "\r\n"});
    // The first hop stays on the host and the second leaves it, so each hop has to be checked, not
    // just the first.
    server.serve("/away-later", {302, {}, false, "Location: /away\r\n"});
    for (const char* start : {"/away", "/away-later"}) {
        const UpdateCheckAnswer a = f.check(server.url(start));
        EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck) << start;
        EXPECT_EQ(a.reason, "redirected to another host (localhost)");
    }
    // The refusal comes before the other server is contacted.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

// What the README's network section promises goes out, and nothing more.
TEST(UpdateChecker, SendsOnlyAPlainGetAndNoCookies) {
    CheckFixture f;
    FixtureServer server;
    server.serve(kPath, {200, versionDocument("2.0"), false, "Set-Cookie: visitor=1; Path=/\r\n"});
    f.check(server.url(kPath));
    // A cookie set by the first reply could only come back in a second request from the same
    // checker, so the assertions read head 1.
    f.check(server.url(kPath));
    ASSERT_EQ(server.heads().size(), 2);
    EXPECT_TRUE(server.heads().at(1).startsWith("GET /version.plist HTTP/1.1\r\n"));
    EXPECT_EQ(server.headerNames(1), (QStringList{"accept-encoding", "accept-language",
                                                  "connection", "host", "user-agent"}));
    EXPECT_TRUE(server.heads().at(1).contains("User-Agent: Quorvane/1.2.0\r"));
}

// An answer that declares no length and runs past the limit is found too large as soon as that
// much has come, not when the idle timeout ends it.
TEST(UpdateChecker, AnAnswerOfUnknownLengthOverTheLimitIsTooLargeAtOnce) {
    CheckFixture f;
    // Longer than the wait in check(): if only the idle timeout ended the transfer, no signal
    // would arrive in time and the test would fail.
    f.checker->setTimeout(60000);
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // These handlers run in this thread, from the event loop that the spy's wait() turns inside
    // check().
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer] {
            if (!peer->readAll().contains("\r\n\r\n")) return;
            // No Content-Length, and the connection stays open: only the bytes tell the size.
            peer->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
            peer->write(QByteArray(UpdateChecker::kMaxDocumentBytes * 2, 'x'));
        });
    });
    const UpdateCheckAnswer a =
        f.check(QString("http://127.0.0.1:%1/version.plist").arg(server.serverPort()));
    EXPECT_EQ(a.kind, UpdateCheckAnswer::CouldNotCheck);
    EXPECT_TRUE(a.reason.contains("larger than 64 KiB")) << a.reason.toStdString();
}
