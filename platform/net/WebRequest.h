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
    explicit WebRequest(std::string url) : address_(std::move(url)) {}

    bool IsDone() const { return done_; }
    bool Failed() const { return done_ && (!error_.empty() || status_ >= 400); }
    // The HTTP status; 0 for transfers that never got an answer.
    long Status() const { return status_; }
    // The whole body once done; empty before, and empty when the request failed.
    const std::string& Text() const { return body_; }
    // Why the request failed: the transfer's error or "HTTP <status>"; empty on success.
    std::string Error() const;
    const std::string& Url() const { return address_; }

private:
    friend class WebClient;
    std::string address_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
};

}  // namespace qb
