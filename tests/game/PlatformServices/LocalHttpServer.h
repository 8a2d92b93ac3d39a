#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the web client: it answers every
// request with the status and body set, after an optional delay, and counts the
// requests. One connection at a time, on a thread of its own.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace PlatformTest {

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    void Respond(int status, std::string body, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    int RequestCount() const { return _requests.load(); }
    std::string LastPath() const;

private:
    void Serve();
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    mutable std::mutex _mutex;
    int _status = 200;
    std::string _body;
    std::chrono::milliseconds _delay{0};
    std::string _lastPath;
    std::thread _thread;
};

}  // namespace PlatformTest
