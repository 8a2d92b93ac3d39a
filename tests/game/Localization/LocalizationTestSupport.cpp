/*
 * Answers HTTP requests on the loopback address from one background thread. The constructor binds
 * and starts the thread, which takes one client at a time, reads its request head and replies from
 * the path table. That table and the log of paths are shared with the test's thread under one
 * mutex.
 */
#include "LocalizationTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace LocalizationTests {

TestHttpServer::TestHttpServer() {
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads it back for BaseUrl.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 16) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
        return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer() {
    _stop.store(true);
    // Join before closing, since Run still polls the socket; no thread exists if listening failed.
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
}

void TestHttpServer::Serve(const std::string& path, Response response) {
    std::lock_guard lock(_mutex);
    _responses[path] = std::move(response);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

std::vector<std::string> TestHttpServer::RequestedPaths() const {
    std::lock_guard lock(_mutex);
    return _paths;
}

void TestHttpServer::Run() {
    while (!_stop.load()) {
        pollfd p{_listen, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle server takes to notice _stop.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
}

void TestHttpServer::Handle(int client) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t sp1 = request.find(' ');
    const std::size_t sp2 = request.find(' ', sp1 + 1);
    // "GET /a.zip HTTP/1.1" has spaces at 3 and 10, giving "/a.zip", so Serve needs paths with the
    // leading slash.
    const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    Response response{404, "not found"};
    {
        std::lock_guard lock(_mutex);
        _paths.push_back(path);
        if (auto it = _responses.find(path); it != _responses.end()) response = it->second;
    }
    // Counted before replying, so a client holding its answer already sees it in RequestCount.
    ++_requests;
    std::string head = "HTTP/1.0 " + std::to_string(response.Status) + " X\r\nContent-Length: " +
                       std::to_string(response.Body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string all = head + response.Body;
    std::size_t sent = 0;
    while (sent < all.size()) {
        // send may take only part of the data; MSG_NOSIGNAL turns a closed peer into an error
        // instead of SIGPIPE.
        ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace LocalizationTests
