#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// An HTTP server on 127.0.0.1 that answers one request with a body that never ends, written
// from a thread of its own as fast as the client's side of the socket takes it, whatever the
// client's main thread is doing. It stops when the client goes.
class FloodServer {
  public:
    // With `declaredLength` > 0, the answer declares it as its Content-Length; otherwise the
    // body goes out in chunked encoding.
    explicit FloodServer(std::int64_t declaredLength);
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    int port() const { return port_; }
    // The body bytes the system took from us so far (chunk framing included).
    std::int64_t bodyBytesSent() const { return sent_; }

  private:
    void serve();

    int listener_ = -1;
    int port_ = 0;
    std::int64_t declaredLength_;
    std::atomic<std::int64_t> sent_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
