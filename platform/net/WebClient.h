#pragma once
// Web requests for the game: HTTP and HTTPS GET (certificates verified) and file:// reads, run by libcurl
// without blocking the frame. The engine calls Poll() once per frame; it moves transfers on and marks the
// finished ones done, and never waits. Name lookups run on libcurl's resolver thread, so even a slow DNS
// server does not stall a frame.
#include <chrono>
#include <cstddef>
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
};

class WebClient {
public:
    explicit WebClient(WebClientDef def = {});
    ~WebClient();  // requests still running end as failed ("cancelled")
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET. Other schemes than http, https and file fail at the first Poll.
    std::shared_ptr<WebRequest> Get(const std::string& url);

    // Moves every transfer on without waiting; call once per frame.
    void Poll();

    std::size_t RunningCount() const { return running.size(); }

    struct Transfer;  // libcurl's view of one request

private:
    void Finish(void* easy, int code);
    WebClientDef def;
    void* multi;  // CURLM*, kept opaque so that game code does not see libcurl
    std::map<void*, std::unique_ptr<Transfer>> running;
};

}  // namespace qb
