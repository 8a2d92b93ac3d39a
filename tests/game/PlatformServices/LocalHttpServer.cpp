/*
 * Answers HTTP requests on the loopback address with one canned response, from a background thread
 * that handles one connection at a time. Respond sets the status, body and delay, and Serve copies
 * them for each request and records the requested path; both sides go through _mutex. The
 * constructor returns with the port known and listening, and the destructor stops and joins the
 * thread.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace PlatformTest {

LocalHttpServer::LocalHttpServer() {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listen < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running side by side do not clash;
    // getsockname then tells which one it was.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    ::listen(_listen, 8);
    // Started last, because Serve uses the listening socket at once.
    _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Set before the join, or the loop would not end. The socket is closed only after the join, so
    // the thread cannot poll a closed or reused descriptor.
    _stop = true;
    ::shutdown(_listen, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    ::close(_listen);
}

std::string LocalHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

void LocalHttpServer::Respond(int status, std::string body, std::chrono::milliseconds delay) {
    std::lock_guard lock(_mutex);
    _status = status;
    _body = std::move(body);
    _delay = delay;
}

std::string LocalHttpServer::LastPath() const {
    std::lock_guard lock(_mutex);
    return _lastPath;
}

void LocalHttpServer::Serve() {
    while (!_stop) {
        pollfd p{_listen, POLLIN, 0};
        // The 50 ms limit makes the loop look at _stop regularly even when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(_listen, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buffer[2048];
        // Reads up to the blank line that ends the headers and does not wait for a body. After 2 s
        // of silence or a closed connection it goes on with what has arrived.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 2000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++_requests;
        int status;
        std::string body;
        std::chrono::milliseconds delay;
        {
            // Copied under the lock, so that the delay and the sending do not block Respond or
            // LastPath.
            std::lock_guard lock(_mutex);
            status = _status;
            body = _body;
            delay = _delay;
            const auto first = request.find(' ');
            const auto second = request.find(' ', first + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives "/a".
            if (first != std::string::npos && second != std::string::npos) _lastPath = request.substr(first + 1, second - first - 1);
        }
        // A delay is spent in small steps so that the server can stop meanwhile.
        for (auto waited = std::chrono::milliseconds(0); waited < delay && !_stop; waited += std::chrono::milliseconds(20)) {
            // Whole steps are slept, so a delay of 50 ms takes three of them, about 60 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::string response = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}

}  // namespace PlatformTest
