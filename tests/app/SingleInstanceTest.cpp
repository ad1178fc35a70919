#include "PlacesFixture.h"

#include "app/LaunchToken.h"
#include "app/SingleInstance.h"
#include "app/SingleInstanceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace qv;

namespace {

// Another local user, for the cases only root can set up.
std::optional<uid_t> nobody() {
    if (::geteuid() != 0) return std::nullopt;
    const passwd* pw = ::getpwnam("nobody");
    return pw ? std::optional<uid_t>(pw->pw_uid) : std::nullopt;
}

// Sets XDG_RUNTIME_DIR for the life of the object (unset for a null value).
struct RuntimeDir {
    explicit RuntimeDir(const QByteArray& value) : saved(qgetenv("XDG_RUNTIME_DIR")) {
        if (value.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", value);
    }
    ~RuntimeDir() {
        if (saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);
    }
    QByteArray saved;
};

QByteArray folderAt(const QString& path, mode_t mode) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return QFile::encodeName(path);
}

// Runs `body` in a child process as another user (or as this one, when `as` is empty) and gives
// its exit code. The child only makes system calls: it is a fork of a threaded process.
int runAs(
    std::optional<uid_t> as, const std::function<int()>& body,
    const std::function<void()>& meanwhile = [] {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (as && ::setuid(*as) != 0) ::_exit(90);
        ::_exit(body());
    }
    meanwhile();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QTest::qWait(10);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

sockaddr_un unixAddress(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(),
                std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Idle connections to `path` from a child process, held until the object goes: the way a
// hostile local program would use up the running copy's descriptors. The child only makes system
// calls; the test's own event loop runs meanwhile, so that the copy under test accepts them.
struct Flood {
    static constexpr int kPipes = 4; // the descriptors it takes in this process

    Flood(const QByteArray& path, int count) {
        int pipes[2];
        if (::pipe(done) != 0 || ::pipe(pipes) != 0) ADD_FAILURE();
        child = ::fork();
        if (child == 0) {
            ::close(pipes[0]);
            ::close(done[1]);
            // The flood is not held to a limit lowered for the copy under test.
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            int made = 0;
            const sockaddr_un address = unixAddress(path);
            for (int tries = 0; made < count && tries < 20000; ++tries) {
                const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0) {
                    ++made;
                    continue;
                }
                ::close(s);
                if (errno != EAGAIN) break; // nobody listens any more
                ::usleep(1000);             // the backlog is full: wait for the copy to accept
            }
            ::write(pipes[1], &made, sizeof made);
            char c;
            (void)::read(done[0], &c, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(pipes[1]);
        for (pollfd in{pipes[0], POLLIN, 0}; ::poll(&in, 1, 0) == 0;)
            QTest::qWait(5);
        (void)::read(pipes[0], &made, sizeof made);
        ::close(pipes[0]);
    }
    ~Flood() {
        ::close(done[1]);
        ::waitpid(child, nullptr, 0);
        ::close(done[0]);
    }
    int done[2] = {-1, -1};
    pid_t child = -1;
    int made = 0;
};

// The limit of open files that leaves exactly `free` descriptors to open besides those open now.
rlim_t limitLeaving(int free) {
    std::set<rlim_t> open;
    for (const QString& name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System))
        open.insert(name.toULong());
    rlim_t limit = 0;
    for (int left = free; left > 0; ++limit)
        if (!open.count(limit)) --left;
    return limit;
}

// Lowers this process's limit of open files for the life of the object.
struct DescriptorLimit {
    explicit DescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        const rlimit lowered{soft, saved.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved); }
    rlimit saved{};
};

} // namespace

TEST(SingleInstance, TheSocketFolderIsPrivateOrNone) {
    enum Want { Runtime, Fallback, None };
    struct Case {
        const char* what;
        std::function<QByteArray(const TempHome&)> runtime; // the value of XDG_RUNTIME_DIR
        std::function<void(const TempHome&)> fallback;      // prepares the fallback folder
        Want want;
        bool needsOtherUser;
    };
    const auto fallbackOf = [](const TempHome& h) { return h.cacheHome() + "/quorvane-runtime"; };
    const auto none = [](const TempHome&) {};
    const auto unset = [](const TempHome&) { return QByteArray(); };
    const Case cases[] = {
        {"a private runtime folder",
         [](const TempHome& h) { return folderAt(h.path() + "/run", 0700); }, none, Runtime, false},
        {"no runtime folder set", unset, none, Fallback, false},
        {"a runtime folder open to others",
         [](const TempHome& h) { return folderAt(h.path() + "/run", 0755); }, none, Fallback,
         false},
        {"a runtime folder that is a link",
         [](const TempHome& h) {
             folderAt(h.path() + "/real", 0700);
             QFile::link(h.path() + "/real", h.path() + "/run");
             return QFile::encodeName(h.path() + "/run");
         },
         none, Fallback, false},
        {"a runtime folder that is missing",
         [](const TempHome& h) { return QFile::encodeName(h.path() + "/gone"); }, none, Fallback,
         false},
        {"a relative runtime folder", [](const TempHome&) { return QByteArray("run"); }, none,
         Fallback, false},
        {"a runtime folder of another user",
         [](const TempHome& h) {
             const QByteArray path = folderAt(h.path() + "/run", 0700);
             if (::chown(path.constData(), *nobody(), gid_t(-1)) != 0) ADD_FAILURE();
             return path;
         },
         none, Fallback, true},
        {"a fallback folder of ours open to others", unset,
         [&](const TempHome& h) { folderAt(fallbackOf(h), 0777); }, Fallback, false},
        {"a fallback folder that is a link", unset,
         [&](const TempHome& h) {
             folderAt(h.path() + "/elsewhere", 0700);
             QFile::link(h.path() + "/elsewhere", fallbackOf(h));
         },
         None, false},
        {"a fallback that is a file", unset,
         [&](const TempHome& h) {
             QFile file(fallbackOf(h));
             file.open(QIODevice::WriteOnly);
         },
         None, false},
        {"a fallback folder of another user", unset,
         [&](const TempHome& h) {
             const QByteArray path = folderAt(fallbackOf(h), 0700);
             if (::chown(path.constData(), *nobody(), gid_t(-1)) != 0) ADD_FAILURE();
         },
         None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsOtherUser && !nobody()) continue; // only root can give a folder away
        TempHome home;
        RuntimeDir runtime(c.runtime(home));
        c.fallback(home);
        QString why;
        const QString folder = runningCopyFolder(&why);
        const QString want = c.want == Runtime ? QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"))
                             : c.want == Fallback ? fallbackOf(home)
                                                  : QString();
        EXPECT_EQ(folder, want);
        EXPECT_EQ(why.isEmpty(), c.want != None) << why.toStdString();
        if (!folder.isEmpty()) {
            EXPECT_EQ(privateFolderProblem(folder), "");
        }
        EXPECT_EQ(SingleInstance::defaultServerPath().isEmpty(), c.want == None);
    }
}

// Without a private folder the program still runs, alone and unannounced.
TEST(SingleInstance, WithoutAServerPathTheStartGoesOn) {
    SingleInstance copy{QString()};
    EXPECT_TRUE(copy.claim());
}

// A stranger listening at our address gets nothing, and we become the running copy.
TEST(SingleInstance, NothingIsHandedToAnotherUsersSocket) {
    const auto other = nobody();
    if (!other) GTEST_SKIP() << "needs root, to act as another user";
    TempHome home;
    folderAt(home.path(), 0711);
    const QByteArray folder = folderAt(home.path() + "/shared", 0777);
    const QByteArray path = folder + "/copy.socket";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    SingleInstance copy(QString::fromLocal8Bit(path));
    bool claimed = false;
    // The stranger's exit code: how many bytes it was sent.
    const int received = runAs(
        other,
        [&] {
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = unixAddress(path);
            if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(server, 4) != 0)
                return 91;
            ::write(ready[1], "!", 1);
            pollfd wait{server, POLLIN, 0};
            if (::poll(&wait, 1, 5000) != 1) return 0;
            const int peer = ::accept(server, nullptr, nullptr);
            char buffer[16];
            int total = 0;
            for (pollfd in{peer, POLLIN, 0}; ::poll(&in, 1, 2000) == 1;) {
                const ssize_t n = ::read(peer, buffer, sizeof buffer);
                if (n <= 0) break;
                total += int(n);
            }
            return total;
        },
        [&] {
            char c;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            claimed = copy.claim();
        });
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(claimed);
    // We listen there now, and a copy of ours is handed over to.
    SingleInstance second(QString::fromLocal8Bit(path));
    QSignalSpy raised(&copy, &SingleInstance::activationRequested);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(raised.wait(3000));
}

// A copy that opens its socket only once it is on screen is still found: a start in between
// keeps trying until it listens, and hands over then.
TEST(SingleInstance, AStartBeforeTheFirstListensHandsOverOnceItDoes) {
    TempHome home;
    const QString path = home.path() + "/copy.socket";
    SingleInstance first(path);
    ASSERT_TRUE(first.claim({}, SingleInstance::Listening::Later));
    QLocalSocket probe;
    probe.connectToServer(path);
    EXPECT_FALSE(probe.waitForConnected(100));
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    std::atomic<int> claimed{-1};
    std::thread second([&] { claimed = SingleInstance(path).claim(); });
    QTest::qWait(300);
    EXPECT_EQ(claimed, -1); // still trying
    first.startListening();
    EXPECT_TRUE(raised.wait(5000));
    second.join();
    EXPECT_EQ(claimed, 0);
    first.startListening(); // once only: a second call changes nothing
    SingleInstance third(path);
    EXPECT_FALSE(third.claim());
}

// The running copy takes requests only from its own user.
TEST(SingleInstance, RequestsFromAnotherUserAreRefused) {
    const auto other = nobody();
    if (!other) GTEST_SKIP() << "needs root, to act as another user";
    for (const bool stranger : {true, false}) {
        SCOPED_TRACE(stranger ? "another user" : "this user");
        TempHome home;
        folderAt(home.path(), 0711);
        const QByteArray path = folderAt(home.path() + "/open", 0755) + "/copy.socket";
        SingleInstance copy(QString::fromLocal8Bit(path));
        ASSERT_TRUE(copy.claim());
        ::chmod(path.constData(), 0777); // so that the stranger can reach it at all
        QSignalSpy raised(&copy, &SingleInstance::activationRequested);
        const int code = runAs(stranger ? other : std::nullopt, [&] {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = unixAddress(path);
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return 91;
            if (::write(socket, "raise\n", 6) != 6) return 92;
            char c;
            pollfd in{socket, POLLIN, 0};
            if (::poll(&in, 1, 3000) == 1) (void)::read(socket, &c, 1); // until the copy hangs up
            return 0;
        });
        EXPECT_EQ(code, 0);
        QTest::qWait(50);
        EXPECT_EQ(raised.size(), stranger ? 0 : 1);
    }
}

// A second claim hands over to the first, with its launcher's token, so the running copy can end
// the launch; a request that is not exactly ours raises nothing.
TEST(SingleInstance, ASecondClaimHandsOverToTheFirst) {
    TempHome home;
    const QString path = home.path() + "/copy.socket";
    SingleInstance first(path);
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);
    const LaunchToken tokens[] = {
        {},
        {LaunchToken::Kind::X11StartupId, "launcher-4711-host-quorvane-0_TIME123456"},
        {LaunchToken::Kind::WaylandActivation, "b3f1c2d0-token"}};
    for (const LaunchToken& token : tokens) {
        SingleInstance second(path);
        EXPECT_FALSE(second.claim(token));
        ASSERT_TRUE(raised.wait(3000));
        EXPECT_EQ(raised.takeFirst().at(0).value<LaunchToken>(), token);
    }
    const QByteArray hostile[] = {"raise startup-id a\tb\n", "raise now\n", "lower\n",
                                  "raise startup-id " + QByteArray(400, 'a') + "\n",
                                  QByteArray(2000, 'r')};
    std::vector<std::unique_ptr<QLocalSocket>> sockets;
    for (const QByteArray& request : hostile) {
        auto& socket = sockets.emplace_back(std::make_unique<QLocalSocket>());
        socket->connectToServer(path);
        ASSERT_TRUE(socket->waitForConnected(1000));
        socket->write(request);
        socket->flush();
    }
    QTest::qWait(200);
    EXPECT_EQ(raised.size(), 0);
}

// The request line, written and read: a token that is not safe to pass on is not passed.
TEST(LaunchToken, RequestsCarryOnlyUsableTokens) {
    using Kind = LaunchToken::Kind;
    const struct Case {
        LaunchToken token;
        QByteArray line;
    } cases[] = {{{}, "raise\n"},
                 {{Kind::X11StartupId, "id_TIME9"}, "raise startup-id id_TIME9\n"},
                 {{Kind::WaylandActivation, "tok"}, "raise activation-token tok\n"},
                 {{Kind::X11StartupId, "two words"}, "raise\n"},
                 {{Kind::X11StartupId, QByteArray(256, 'x')}, "raise\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(raiseRequest(c.token), c.line);
        const LaunchToken back = isUsableTokenValue(c.token.value) ? c.token : LaunchToken{};
        EXPECT_EQ(parseRaiseRequest(c.line), back);
    }
    for (const QByteArray bad : {"raise", "raise \n", "raise startup-id\n", "raise x y\n",
                                 "raise startup-id a b\n", "raise startup-id \x01\n"})
        EXPECT_EQ(parseRaiseRequest(bad), std::nullopt) << bad.toStdString();
    // Quotes and backslashes are escaped in the message that ends the launch.
    EXPECT_EQ(startupRemoveMessage(R"(a"b\c)"), R"(remove: ID=a\"b\\c)");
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

namespace {

// The built program on the offscreen platform, over the fixture's files, with its socket in the
// fixture's home; with `descriptors`, allowed that many open files;
// `session` changes its environment after that.
void startProgram(
    QProcess& program, const PlacesFixture& f, rlim_t descriptors = 0,
    const std::function<void(QProcessEnvironment&)>& session = [](QProcessEnvironment&) {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORVANE_RESOURCES", f.resources());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", f.home.path());
    session(env);
    program.setProcessEnvironment(env);
    if (descriptors)
        program.setChildProcessModifier([descriptors] {
            const rlimit limit{descriptors, descriptors};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QUORVANE_EXECUTABLE, {});
}

// A first copy of the program over one place, started and settled: its place files installed and
// read. It reads requests only from its event loop, after its whole start, so an answered request
// says it is settled however slowly it started.
void startFirstCopy(QProcess& first, PlacesFixture& f, rlim_t descriptors = 0) {
    f.corePlaces = {f.place("6104", "First", "ZZ/Earth")};
    f.writeResources();
    startProgram(first, f, descriptors);
    ASSERT_TRUE(first.waitForStarted());
    const QDir runtime(f.home.path());
    QByteArray said;
    bool asked = false;
    for (int i = 0; i < 400 && !said.contains("bringing the windows forward"); ++i) {
        const QStringList sockets =
            runtime.entryList({"quorvane-*.socket"}, QDir::System | QDir::Files);
        if (!asked && !sockets.isEmpty()) {
            QLocalSocket probe;
            probe.connectToServer(runtime.filePath(sockets.first()));
            if (probe.waitForConnected(1000)) {
                probe.write("raise\n");
                asked = probe.waitForBytesWritten(1000);
                probe.disconnectFromServer();
            }
        }
        first.waitForReadyRead(50);
        said += first.readAll();
    }
    ASSERT_TRUE(said.contains("bringing the windows forward")) << said.toStdString();
}

// The first copy says that it was asked to come forward, and quits cleanly when told to.
void expectRaisedThenQuit(QProcess& first) {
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

} // namespace

// The program itself: a second start leaves at once with 0 and brings the first one forward.
TEST(SingleInstance, StartingTheProgramAgainRaisesTheRunningCopy) {
    PlacesFixture f;
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startFirstCopy(first, f));

    QProcess second;
    startProgram(second, f);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    expectRaisedThenQuit(first);
}

// The program itself: a second start, which reads the place files while it starts, changes
// nothing of them before it hands over: a damaged file is not kept aside, a missing one not
// installed, a leftover of an interrupted save not removed.
TEST(SingleInstance, ACopyThatHandsOverLeavesThePlaceFilesAlone) {
    PlacesFixture f;
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startFirstCopy(first, f));

    const QString user = f.installed() + "/com.lomarvik.locations.user.plist";
    const QByteArray damaged = "<plist><dict><key>Location";
    for (const QString& path : {user, user + ".new-2147483000-x1"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ASSERT_TRUE(QFile::remove(f.installed() + "/com.lomarvik.locations.core.plist"));
    const auto names = [&] {
        return QDir(f.installed())
            .entryList(QDir::AllEntries | QDir::Hidden)
            .join(' ')
            .toStdString();
    };
    const std::string before = names();

    QProcess second;
    startProgram(second, f);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    EXPECT_EQ(names(), before);
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
}

// Idle connections are let go: after a few seconds, and the oldest as soon as too many are held,
// so that a flood of them cannot use up the descriptors. Where there are fewer descriptors than
// that, accepting runs out and the toolkit closes the listener: it is made again once the idle
// connections are let go. Either way a start that comes after the flood is handed over.
TEST(SingleInstance, AFloodOfIdleConnectionsKeepsNoStartFromHandingOver) {
    const struct Case {
        const char* what;
        int free; // descriptors left for the copy under test
        int flood;
        int wait; // after the flood
    } cases[] = {
        {"room for the connections held at once", SingleInstance::kMaxPeers + 8, 400, 100},
        {"fewer descriptors than that", 3, 40, 2 * SingleInstance::kRequestTimeoutMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const QString path = home.path() + "/copy.socket";
        SingleInstance first(path);
        ASSERT_TRUE(first.claim());
        QSignalSpy raised(&first, &SingleInstance::activationRequested);
        QLocalSocket idle;
        idle.connectToServer(path);
        ASSERT_TRUE(idle.waitForConnected(1000));
        QSignalSpy hungUp(&idle, &QLocalSocket::disconnected);
        EXPECT_TRUE(hungUp.wait(3 * SingleInstance::kRequestTimeoutMs));
        {
            DescriptorLimit limit(limitLeaving(Flood::kPipes + c.free));
            Flood flood(QFile::encodeName(path), c.flood);
            if (c.free > SingleInstance::kMaxPeers) {
                EXPECT_EQ(flood.made, c.flood);
            }
            QTest::qWait(c.wait);
        }
        SingleInstance second(path);
        EXPECT_FALSE(second.claim());
        EXPECT_TRUE(raised.wait(3000));
    }
}

// A copy that holds the files but does not answer (its listener gone, or its socket in another
// session's folder, say) is not joined by a second full copy: the start gives up rather than run
// beside it, also when it has no socket folder of its own.
TEST(SingleInstance, AStartThatCannotReachTheRunningCopyDoesNotRunBesideIt) {
    TempHome home;
    const QString socket = home.path() + "/copy.socket";
    const QString dataLock = home.dataHome() + "/Quorvane/running.lock";
    const struct Case {
        const char* what;
        QString held;       // the lock the running copy holds
        QString serverPath; // the start's socket
        QString lockPath;   // the start's lock
    } cases[] = {
        {"the lock beside the socket", socket + ".running", socket, {}},
        {"the lock in the data folder, the socket in another folder", dataLock,
         folderAt(home.path() + "/other-session", 0700) + "/copy.socket", dataLock},
        {"the lock in the data folder, no socket folder", dataLock, {}, dataLock},
    };
    QDir().mkpath(home.dataHome() + "/Quorvane");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int held[2], release[2];
        ASSERT_EQ(::pipe(held), 0);
        ASSERT_EQ(::pipe(release), 0);
        const QByteArray heldName = QFile::encodeName(c.held);
        bool claimed = true;
        runAs(
            std::nullopt,
            [&] {
                // The running copy: it holds the lock, and nothing listens.
                ::close(release[1]);
                const int lock = ::open(heldName.constData(), O_RDWR | O_CREAT, 0600);
                if (lock < 0 || ::flock(lock, LOCK_EX) != 0) return 91;
                ::write(held[1], "!", 1);
                char byte;
                (void)::read(release[0], &byte, 1);
                return 0;
            },
            [&] {
                char byte;
                ASSERT_EQ(::read(held[0], &byte, 1), 1);
                SingleInstance copy(c.serverPath, c.lockPath);
                claimed = copy.claim();
                ::close(release[1]);
            });
        for (const int fd : {held[0], held[1], release[0]})
            ::close(fd);
        EXPECT_FALSE(claimed);
        // It did not start listening in the other's place.
        if (!c.serverPath.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.serverPath));
        }
    }
}

// The program itself, allowed few descriptors: a flood of idle connections neither takes its
// socket down nor keeps a second start from handing over to it.
TEST(SingleInstance, TheProgramHandsOverAfterAFloodOfIdleConnections) {
    PlacesFixture f;
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startFirstCopy(first, f, 160));
    const QStringList sockets =
        QDir(f.home.path()).entryList({"quorvane-*.socket"}, QDir::System | QDir::Files);
    ASSERT_EQ(sockets.size(), 1);
    {
        Flood flood(QFile::encodeName(f.home.path() + "/" + sockets.first()), 300);
        EXPECT_EQ(flood.made, 300);
        QProcess second;
        startProgram(second, f);
        ASSERT_TRUE(second.waitForFinished(20000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    expectRaisedThenQuit(first);
}

// The program itself, started again from a session with another socket folder (a desktop session
// has its runtime folder, an ssh session none): the second start finds the first by the lock in
// the data folder, which the first keeps for its whole life, and leaves without touching the files.
TEST(SingleInstance, AStartFromAnotherSessionDoesNotRunBesideTheRunningCopy) {
    PlacesFixture f;
    QProcess first;
    ASSERT_NO_FATAL_FAILURE(startFirstCopy(first, f));
    const QString lock = f.installed() + "/running.lock";
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const QString otherRuntime = QString::fromLocal8Bit(folderAt(f.home.path() + "/session", 0700));
    const auto names = [&] {
        return QDir(f.installed()).entryList(QDir::AllEntries | QDir::Hidden).join(' ');
    };
    const QString before = names();

    const struct Case {
        const char* what;
        std::function<void(QProcessEnvironment&)> session;
    } cases[] = {
        {"another runtime folder",
         [&](QProcessEnvironment& env) { env.insert("XDG_RUNTIME_DIR", otherRuntime); }},
        {"no runtime folder", [](QProcessEnvironment& env) { env.remove("XDG_RUNTIME_DIR"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess second;
        startProgram(second, f, 0, c.session);
        ASSERT_TRUE(second.waitForFinished(20000)) << "the second start runs beside the first";
        const QByteArray said = second.readAll();
        EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains("another copy of Quorvane runs on these files"))
            << said.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(names(), before);
    }
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
}
