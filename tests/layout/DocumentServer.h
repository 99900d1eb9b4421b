#pragma once
// A small HTTP server on 127.0.0.1 that serves named texts, each after its own delay, answering every
// connection on its own thread: the texts arrive in the order the delays say, whatever the order of
// the requests. Paths it does not know get a 404.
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

class DocumentServer {
public:
    struct Page {
        std::string body;
        int delayMs = 0;
    };

    explicit DocumentServer(std::map<std::string, Page> pages) : pages_(std::move(pages)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~DocumentServer() {
        stopping_ = true;
        acceptor_.join();
        for (std::thread& t : answering_) t.join();
        ::close(listener_);
    }

    std::string Folder() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void Accept() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) answering_.emplace_back([this, client] { Answer(client); });
        }
    }

    void Answer(int client) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd waiting{client, POLLIN, 0};
            if (::poll(&waiting, 1, 1000) <= 0) break;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const auto page = pages_.find(path);
        if (page != pages_.end()) std::this_thread::sleep_for(std::chrono::milliseconds(page->second.delayMs));
        const bool found = page != pages_.end();
        const std::string body = found ? page->second.body : "no such page";
        const std::string reply = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                  "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    std::map<std::string, Page> pages_;  // read-only once the threads run
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> answering_;  // only the acceptor adds to it until it is joined
};

}  // namespace qb::test
