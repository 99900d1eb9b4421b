#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace qb {
namespace {

void InitCurlOnce() {
    static const bool ready = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!ready) Log("net: libcurl could not start");
}

struct Job {
    std::uint64_t id;
    std::string url;
};

struct Answer {
    std::uint64_t id;
    std::string body;
    std::string error;
    long status = 0;
};

// One transfer on the worker thread.
struct Transfer {
    std::uint64_t id;
    std::string url;  // libcurl keeps a pointer to it
    std::string body;
    std::size_t limit;
    bool tooLarge = false;
};

// Called by libcurl inside curl_multi_perform, on the worker thread.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

std::string WebRequest::Error() const {
    if (!error.empty()) return error;
    if (done && status >= 400) return "HTTP " + std::to_string(status);
    return {};
}

// The worker owns every libcurl handle. The game-loop thread and the worker meet only at the two queues
// below, under one mutex held for a push or a swap.
struct WebClient::Worker {
    explicit Worker(const WebClientDef& definition) : def(definition) {
        InitCurlOnce();
        multi = curl_multi_init();
        if (multi != nullptr) thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (multi != nullptr) {
            curl_multi_wakeup(multi);
            thread.join();
        }
    }

    bool Available() const { return multi != nullptr; }

    void Add(Job job) {
        {
            std::lock_guard lock(mutex);
            inbox.push_back(std::move(job));
        }
        curl_multi_wakeup(multi);
    }

    std::vector<Answer> TakeAnswers() {
        std::vector<Answer> out;
        std::lock_guard lock(mutex);
        out.swap(outbox);
        return out;
    }

    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> transfers;
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                jobs.swap(inbox);
            }
            for (Job& job : jobs) Start(std::move(job), transfers);
            int active = 0;
            curl_multi_perform(multi, &active);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                const auto found = transfers.find(easy);
                if (found != transfers.end()) {
                    Finish(easy, *found->second, message->data.result);
                    transfers.erase(found);
                }
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
            }
            // Woken early by curl_multi_wakeup when a request arrives or the client goes.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Quick exit: clean-up does not wait for a name lookup still running on libcurl's resolver thread.
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    void Start(Job job, std::map<CURL*, std::unique_ptr<Transfer>>& transfers) {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            Deliver({job.id, {}, "web requests are not available"});
            return;
        }
        auto transfer = std::make_unique<Transfer>(Transfer{job.id, std::move(job.url), {}, def.maxBodyBytes});
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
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
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillabee");
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Deliver({transfer->id, {}, "could not start the request"});
            return;
        }
        transfers.emplace(easy, std::move(transfer));
    }

    void Finish(CURL* easy, Transfer& transfer, CURLcode result) {
        Answer answer{transfer.id, {}, {}};
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
        if (transfer.tooLarge) {
            answer.error = "response body over " + std::to_string(def.maxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            answer.error = curl_easy_strerror(result);
        } else if (answer.status < 400) {
            answer.body = std::move(transfer.body);
        }
        Deliver(std::move(answer));
    }

    void Deliver(Answer answer) {
        std::lock_guard lock(mutex);
        outbox.push_back(std::move(answer));
    }

    const WebClientDef def;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::vector<Job> inbox;
    std::vector<Answer> outbox;
    bool stopping = false;
};

WebClient::WebClient(WebClientDef definition) : def(definition), worker(std::make_unique<Worker>(def)) {}

WebClient::~WebClient() {
    worker.reset();
    for (auto& [id, request] : running) {
        request->error = "cancelled";
        request->done = true;
    }
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    if (!worker->Available()) {
        request->error = "web requests are not available";
        request->done = true;
        return request;
    }
    const std::uint64_t id = nextId++;
    running.emplace(id, request);
    worker->Add({id, url});
    return request;
}

void WebClient::Poll() {
    if (running.empty()) return;
    for (Answer& answer : worker->TakeAnswers()) {
        const auto found = running.find(answer.id);
        if (found == running.end()) continue;
        WebRequest& request = *found->second;
        request.body = std::move(answer.body);
        request.error = std::move(answer.error);
        request.status = answer.status;
        request.done = true;
        running.erase(found);
    }
}

}  // namespace qb
