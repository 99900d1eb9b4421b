#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include "platform/core/Log.h"

namespace qb {

struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    std::string* body;  // the request's body, filled as bytes arrive
    std::size_t limit;
    bool tooLarge = false;
};

namespace {

// Called by libcurl inside curl_multi_perform, so on the game-loop thread.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<WebClient::Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = *transfer->body;
    if (body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

void InitCurlOnce() {
    static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!ready)
        Log("net: libcurl could not start");
}

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

}  // namespace

std::string WebRequest::Error() const {
    if (!error.empty())
        return error;
    if (done && status >= 400)
        return "HTTP " + std::to_string(status);
    return {};
}

WebClient::WebClient(WebClientDef definition) : def(definition) {
    InitCurlOnce();
    multi = curl_multi_init();
}

WebClient::~WebClient() {
    for (auto& [easy, transfer] : running) {
        curl_multi_remove_handle(Multi(multi), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        transfer->request->error = "cancelled";
        transfer->request->done = true;
    }
    curl_multi_cleanup(Multi(multi));
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    CURL* easy = multi != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        request->error = "web requests are not available";
        request->done = true;
        return request;
    }
    auto transfer = std::make_unique<Transfer>(Transfer{request, &request->body, def.maxBodyBytes});
    curl_easy_setopt(easy, CURLOPT_URL, request->address.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, def.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(def.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillabee");
    if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->error = "could not start the request";
        request->done = true;
        return request;
    }
    running.emplace(easy, std::move(transfer));
    return request;
}

void WebClient::Poll() {
    if (running.empty())
        return;
    int active = 0;
    curl_multi_perform(Multi(multi), &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi), &queued)) {
        if (message->msg == CURLMSG_DONE)
            Finish(message->easy_handle, message->data.result);
    }
}

void WebClient::Finish(void* handle, int code) {
    auto* easy = static_cast<CURL*>(handle);
    if (const auto found = running.find(handle); found != running.end()) {
        WebRequest& request = *found->second->request;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request.status = status;
        const auto result = static_cast<CURLcode>(code);
        if (found->second->tooLarge) {
            request.error = "response body over " + std::to_string(def.maxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            request.error = curl_easy_strerror(result);
        }
        request.done = true;
        running.erase(found);
    }
    curl_multi_remove_handle(Multi(multi), easy);
    curl_easy_cleanup(easy);
}

}  // namespace qb
