#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests that fetch, on a port the system picks. One thread
// accepts connections and reads their requests; each answer is sent by a thread of its own, so a slow
// page does not hold up the others. Paths:
//   /hello    200 with the body "hello, quillabee"
//   /silent   reads the request and never answers (the connection stays open until the server stops)
//   the pages given to the constructor: 200 with their body, each after its own delay, so that texts
//             arrive in the order the delays say whatever the order of the requests
//   anything else: 404 with a short body
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace qb::test {

class TestHttpServer {
public:
    struct Page {
        std::string body;
        int delayMs = 0;
    };

    explicit TestHttpServer(std::map<std::string, Page> served = {}) : pages_(std::move(served)) {
        pages_.emplace("/hello", Page{"hello, quillabee", 0});
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { Serve(); });
    }

    ~TestHttpServer() {
        stopping_ = true;
        worker_.join();
        for (std::thread& t : answering_) t.join();
        for (int fd : held_) ::close(fd);
        ::close(listener_);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // A port on which nothing listens: bound once, then closed.
    static int ClosedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

private:
    void Serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            const std::string path = RequestPath(ReadRequest(client));
            if (path == "/silent") {
                held_.push_back(client);
                continue;
            }
            const auto page = pages_.find(path);
            answering_.emplace_back([client, page = page != pages_.end() ? &page->second : nullptr] {
                if (page != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(page->delayMs));
                const std::string body = page != nullptr ? page->body : "no such page";
                const std::string reply =
                    std::string(page != nullptr ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                    "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(client);
            });
        }
    }

    static std::string ReadRequest(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 1000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        return request;
    }

    // "GET /path HTTP/1.1" → "/path"
    static std::string RequestPath(const std::string& request) {
        const std::size_t start = request.find(' ');
        if (start == std::string::npos) return {};
        const std::size_t end = request.find(' ', start + 1);
        return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }

    std::map<std::string, Page> pages_;  // read-only once the server runs
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> held_;               // only the server thread touches it until join
    std::vector<std::thread> answering_;  // likewise
    std::thread worker_;
};

}  // namespace qb::test
