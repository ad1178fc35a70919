#include "app/LaunchCompletion.h"

#include "platform/Logging.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

namespace qv {

namespace {

xcb_connection_t* x11Connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A startup-notification message goes to the root window in client messages of 20 bytes, the
// first of type _NET_STARTUP_INFO_BEGIN, the text ending with its NUL.
void sendStartupMessage(xcb_connection_t* c, const QByteArray& message) {
    const xcb_window_t root = rootWindow(c);
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN"),
                     more = atom(c, "_NET_STARTUP_INFO");
    if (root == XCB_WINDOW_NONE || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) return;
    const qsizetype length = message.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + sent,
                    size_t(qMin<qsizetype>(length - sent, 20)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

} // namespace

void prepareActivation(QWidget* window, const LaunchToken& token) {
    if (!isUsableTokenValue(token.value)) return;
    if (token.kind == LaunchToken::Kind::WaylandActivation) {
        qputenv("XDG_ACTIVATION_TOKEN", token.value);
        return;
    }
    xcb_connection_t* c = x11Connection();
    if (token.kind != LaunchToken::Kind::X11StartupId || !c || !window) return;
    // The window manager reads the launch's time from the window's startup id, so the window may
    // come forward over what the user opened since.
    const xcb_atom_t property = atom(c, "_NET_STARTUP_ID"), type = atom(c, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), property, type, 8,
                        uint32_t(token.value.size()), token.value.constData());
    xcb_flush(c);
}

void finishActivation(const LaunchToken& token) {
    if (token.kind == LaunchToken::Kind::WaylandActivation) {
        // Used by the activation, or of no use to a window that was active already.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        return;
    }
    xcb_connection_t* c = x11Connection();
    if (token.kind != LaunchToken::Kind::X11StartupId || !c || !isUsableTokenValue(token.value))
        return;
    sendStartupMessage(c, startupRemoveMessage(token.value));
    qCInfo(lcApp).noquote() << "ended the launch notification" << token.value;
}

} // namespace qv
