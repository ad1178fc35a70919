#pragma once

#include <QByteArray>

#include <optional>

namespace qv {

// What a launcher gives a start of the program so that the desktop can end its busy cursor and
// let the window come forward: a startup id on X11, an activation token on Wayland.
struct LaunchToken {
    enum class Kind { None, X11StartupId, WaylandActivation };
    Kind kind = Kind::None;
    QByteArray value;

    friend bool operator==(const LaunchToken&, const LaunchToken&) = default;
};

// The launcher's token from the environment (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN); read
// before the toolkit starts, which takes the startup id for itself. None when the value is not
// one we pass on.
LaunchToken launchTokenFromEnvironment();

// Whether a token's text is safe to pass on: 1 to 255 printable ASCII characters, no blank.
bool isUsableTokenValue(const QByteArray& value);

// The one-line request a second start sends to the running copy: "raise", with the launcher's
// token when there is one.
QByteArray raiseRequest(const LaunchToken& token);
// The longest request that is read; anything longer is dropped unread.
inline constexpr int kMaxRaiseRequest = 320;
// The token of a request line (its newline included); nothing when the line is no request.
std::optional<LaunchToken> parseRaiseRequest(const QByteArray& line);

// The X11 startup-notification message that ends the launch of `startupId`.
QByteArray startupRemoveMessage(const QByteArray& startupId);

} // namespace qv
