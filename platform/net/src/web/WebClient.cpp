// The browser's web client: http and https go through the page's fetch(), file:// reads the game's own
// files (the assets packed into the page). fetch() runs in the browser and answers through a promise; the
// answer waits in `arrived` until the next Poll, on the game loop, as the desktop's worker answers do.
// A request the browser refuses (CORS, offline, a blocked address) fails with the browser's reason.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ReadFile.h"
#include "platform/net/WebClient.h"

namespace qb {
namespace {

struct Answer {
    std::uint64_t id;
    std::string body;
    std::string error;
    long status = 0;
};

// Every client's answers, by request id (ids are unique across clients).
std::vector<Answer>& Arrived() {
    static std::vector<Answer> arrived;
    return arrived;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
}

std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

}  // namespace qb

// Called by the page when a fetch() ends; `body` is the page's allocation and becomes ours.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_fetch_done(double id, int status, char* body, int length, const char* error) {
    qb::Answer answer{static_cast<std::uint64_t>(id), {}, error != nullptr ? error : "", status};
    if (body != nullptr) {
        answer.body.assign(body, static_cast<std::size_t>(length));
        std::free(body);
    }
    qb::Arrived().push_back(std::move(answer));
}

namespace qb {
namespace {

// clang-format off
EM_JS(void, qb_fetch_start, (double id, const char* url, int timeoutMs, double maxBytes), {
    const address = UTF8ToString(url);
    const controller = typeof AbortController === "function" ? new AbortController() : null;
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; if (controller) controller.abort(); }, timeoutMs);
    const deliver = (status, bytes, error) => {
        clearTimeout(timer);
        let body = 0;
        if (bytes) {
            body = _malloc(Math.max(1, bytes.length));
            HEAPU8.set(bytes, body);
        }
        const size = lengthBytesUTF8(error) + 1;
        const text = _malloc(size);
        stringToUTF8(error, text, size);
        _qb_fetch_done(id, status, body, bytes ? bytes.length : 0, text);
        _free(text);
    };
    fetch(address, {signal: controller ? controller.signal : undefined, redirect: "follow", credentials: "omit"})
        .then((response) => {
            if (!response.ok) { deliver(response.status, null, ""); return; }
            return response.arrayBuffer().then((buffer) => {
                if (buffer.byteLength > maxBytes) deliver(response.status, null, "response body over " + maxBytes + " bytes");
                else deliver(response.status, new Uint8Array(buffer), "");
            });
        })
        .catch((e) => {
            if (timedOut) deliver(0, null, "timed out after " + timeoutMs + " ms");
            else deliver(0, null, "the browser refused the request: " + (e && e.message ? e.message : String(e)));
        });
});
// clang-format on

}  // namespace

struct WebClient::Worker {};

WebClient::WebClient(WebClientDef definition) : def_(definition) {}

WebClient::~WebClient() {
    for (auto& [id, request] : running_) {
        request->error_ = "cancelled";
        request->done_ = true;
    }
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    // Ids are unique across clients: the page's answers all arrive in one list.
    const std::uint64_t id = nextId_ = NextId();
    running_.emplace(id, request);
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
        qb_fetch_start(static_cast<double>(id), url.c_str(), static_cast<int>(def_.timeout.count()),
                       static_cast<double>(def_.maxBodyBytes));
    } else if (StartsWith(url, "file://")) {
        // The page's own files (the packed assets): read now, handed over at the next Poll as any answer.
        auto text = ReadText(url.substr(7));
        Answer answer{id, {}, {}, 0};
        if (!text) answer.error = text.ErrorText();
        else if (text.Value().size() > def_.maxBodyBytes)
            answer.error = "response body over " + std::to_string(def_.maxBodyBytes) + " bytes";
        else answer.body = std::move(text.Value());
        Arrived().push_back(std::move(answer));
    } else {
        Arrived().push_back({id, {}, "unsupported address (http, https and file only): " + url, 0});
    }
    return request;
}

void WebClient::Poll() {
    if (running_.empty()) return;
    std::vector<Answer>& arrived = Arrived();
    for (auto it = arrived.begin(); it != arrived.end();) {
        const auto found = running_.find(it->id);
        if (found == running_.end()) {
            ++it;
            continue;
        }
        WebRequest& request = *found->second;
        request.body_ = std::move(it->body);
        request.error_ = std::move(it->error);
        request.status_ = it->status;
        request.done_ = true;
        running_.erase(found);
        it = arrived.erase(it);
    }
}

}  // namespace qb
