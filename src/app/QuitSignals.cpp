/*
 * Carries a signal out of its handler to the main loop through a socket pair: onSignal writes to
 * one end, and the notifier on the other end logs the signal and quits. The pair is global because
 * a signal handler is given no object, so only one QuitSignals may exist at a time.
 */
#include "app/QuitSignals.h"

#include "platform/Logging.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

namespace {
int g_fds[2] = {-1, -1};

void onSignal(int signal) {
    const char c = static_cast<char>(signal);
    // Only async-signal-safe work here: wake the main loop.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &c, 1);
}
} // namespace

void quitApplication() {
    QCoreApplication::exit(0);
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // The pair comes before the handlers, so onSignal has a descriptor to write to; on failure the
    // signals' handling is left unchanged.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) {
        qCWarning(lcApp) << "no quit signal handling:" << strerror(errno);
        return;
    }
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [] {
        char c = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_fds[1], &c, 1);
        qCInfo(lcApp) << "quitting on signal" << int(c);
        quitApplication();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    // The default actions return before the descriptors close, so no later signal makes onSignal
    // write to a closed one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
}

} // namespace qv
