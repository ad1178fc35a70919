/*
 * Serves a single client from a background thread, over plain sockets, with a body that repeats
 * until the client leaves or the object is destroyed. The constructor opens the listening socket
 * and learns its port before the thread starts, so the port can be read without a lock. The thread
 * shares only atomics that change after that: the byte count it raises and the stop flag it
 * watches.
 */
#include "FloodServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

FloodServer::FloodServer(std::int64_t declaredLength) : declaredLength_(declaredLength) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one, and getsockname then reads which. If
    // a step fails, `port_` stays 0.
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::listen(listener_, 1) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FloodServer::~FloodServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    // The thread must have ended before the listener is closed, or it could poll a descriptor
    // number already given to something else.
    thread_.join();
    ::close(listener_);
}

// Waits up to a tenth of a second for `fd` to be ready for `events`; false once stopping.
static bool ready(int fd, short events, const std::atomic<bool>& stopping) {
    pollfd p{fd, events, 0};
    // Short waits let the stop flag be seen within about 100 ms. An interrupted poll simply tries
    // again.
    while (!stopping)
        if (::poll(&p, 1, 100) > 0) return (p.revents & events) != 0;
    return false;
}

void FloodServer::serve() {
    if (!ready(listener_, POLLIN, stopping_)) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // The request's head, then the answer's.
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && ready(client, POLLIN, stopping_)) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    const bool chunked = declaredLength_ <= 0;
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    head += chunked ? "Transfer-Encoding: chunked\r\n"
                    : "Content-Length: " + std::to_string(declaredLength_) + "\r\n";
    head += "\r\n";
    ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
    constexpr size_t kChunk = 64 * 1024;
    // Chunk sizes are written in hexadecimal: 10000 is 65536, the 64 KiB of `kChunk`. With its
    // framing a chunk is 7 + 65536 + 2 = 65545 bytes.
    std::string chunk = chunked ? "10000\r\n" : "";
    chunk.append(kChunk, 'x');
    if (chunked) chunk += "\r\n";
    size_t offset = 0;
    while (ready(client, POLLOUT, stopping_)) {
        const ssize_t n = ::send(client, chunk.data() + offset, chunk.size() - offset,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full socket buffer is no failure: the loop goes back to waiting for room.
        if (n < 0 && errno != EAGAIN) break;
        if (n <= 0) continue;
        sent_ += n; // the chunks' few framing bytes counted too
        // The system may take part of a chunk. After 40000 bytes the next send starts at 40000,
        // and at 65545 it wraps to 0, which keeps the chunk framing whole.
        offset = (offset + static_cast<size_t>(n)) % chunk.size();
    }
    ::close(client);
}
