/*
 * Collects the toolkit's messages from DisplayCheck's construction until opened(), and separately
 * tests that the resources can be reached. The message handler is a plain function, so the
 * messages wait in a list shared by the whole file. A fatal message ends the process at once; the
 * others are replayed in the order they came.
 */
#include "app/StartupChecks.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace qv {

namespace {

// A message context holds bare character pointers, so the byte arrays keep copies that last until
// the replay.
struct HeldMessage {
    QtMsgType type;
    QByteArray category, file, function;
    int line;
    QString text;
};
QList<HeldMessage> g_held;

QString displayName() {
    // An empty variable counts as unset. With "wayland-0" and ":0" set, the result is
    // "WAYLAND_DISPLAY wayland-0, DISPLAY :0".
    const QByteArray x11 = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    if (x11.isEmpty() && wayland.isEmpty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    QStringList named;
    if (!wayland.isEmpty()) named << "WAYLAND_DISPLAY " + QString::fromLocal8Bit(wayland);
    if (!x11.isEmpty()) named << "DISPLAY " + QString::fromLocal8Bit(x11);
    return named.join(", ");
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal error while the application object is made: no platform to show
        // windows on. The toolkit's own explanation (reinstalling) would mislead.
        const QString line =
            "quorvane: a graphical display is needed, and none was found (" + displayName() + ")\n";
        std::fputs(qPrintable(line), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    g_held.append({type, context.category, context.file, context.function, context.line, text});
}

} // namespace

DisplayCheck::DisplayCheck() {
    previous_ = qInstallMessageHandler(holdMessage);
    watching_ = true;
}

DisplayCheck::~DisplayCheck() {
    opened();
}

void DisplayCheck::opened() {
    if (!watching_) return;
    // Cleared first, so the destructor's call after an explicit opened() does nothing.
    watching_ = false;
    // Put back before the replay, so the replayed messages and new ones reach the earlier handler
    // instead of being held again.
    qInstallMessageHandler(previous_);
    const QList<HeldMessage> held = std::exchange(g_held, {});
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        if (previous_)
            previous_(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
}

bool resourcesFound() {
    if (QFileInfo::exists(paths::resourcePath(paths::kResourceMarker))) return true;
    const QString line = "quorvane: the program's resources were not found; searched: " +
                         paths::resourceRootCandidates().join(", ") + "\n";
    std::fputs(qPrintable(line), stderr);
    std::fflush(stderr);
    return false;
}

} // namespace qv
