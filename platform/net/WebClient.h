#pragma once
// Web requests for the game: HTTP and HTTPS GET (certificates verified), run by libcurl
// (opened at the first request) on a worker thread of their own, so that name lookups, TLS set-up and large bodies never cost the
// frame. The engine calls Poll() once per frame; it hands the answers that finished since the last call
// to their requests (a move of each body, no waiting). Quitting never waits for the network: the
// destructor abandons what is still running, even a name lookup in flight.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace qb {

struct WebClientDef {
    // Whole-transfer limit, connection included. A request still running then fails with a time-out.
    std::chrono::milliseconds timeout{10000};
    // Bodies longer than this fail the request; nothing the game fetches comes near it.
    std::size_t maxBodyBytes = std::size_t{16} << 20;
    // Redirects followed (http and https only).
    long maxRedirects = 5;
    // The libcurl opened at the first request: Debian's libcurl4. Without it every request fails with
    // "web requests are not available: " and the loader's reason, logged once.
    std::string library = "libcurl.so.4";
};

class WebClient {
public:
    explicit WebClient(WebClientDef def = {});
    ~WebClient();  // requests still running end as failed ("cancelled")
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET. Any other scheme (file:// included) fails at once, done when this returns.
    std::shared_ptr<WebRequest> Get(const std::string& url);

    // Hands finished answers to their requests; call once per frame, on the game-loop thread.
    void Poll();

    std::size_t RunningCount() const { return running_.size(); }

    struct Worker;  // the thread and its libcurl handles

private:
    WebClientDef def_;
    std::unique_ptr<Worker> worker_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<WebRequest>> running_;  // game-loop thread only
};

}  // namespace qb
