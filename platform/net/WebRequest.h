#pragma once
// One HTTP GET in flight, owned jointly by the game and the WebClient that runs it.
// The state changes only inside WebClient::Poll (or in Get, for an address it refuses), on the
// game-loop thread, so reading it needs no lock.
// A routine waits on IsDone(); afterwards Failed() tells a failed transfer or an HTTP status of 400 or
// more apart from a success. A failed request has no text: an error page is not content.
#include <string>

namespace qb {

class WebRequest {
public:
    explicit WebRequest(std::string url) : address(std::move(url)) {}

    bool IsDone() const { return done; }
    bool Failed() const { return done && (!error.empty() || status >= 400); }
    // The HTTP status; 0 for transfers that never got an answer.
    long Status() const { return status; }
    // The whole body once done; empty before, and empty when the request failed.
    const std::string& Text() const { return body; }
    // Why the request failed: the transfer's error or "HTTP <status>"; empty on success.
    std::string Error() const;
    const std::string& Url() const { return address; }

private:
    friend class WebClient;
    std::string address;
    std::string body;
    std::string error;
    long status = 0;
    bool done = false;
};

}  // namespace qb
