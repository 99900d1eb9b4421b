#include "platform/net/WebClient.h"

#include <condition_variable>
#include <string_view>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/src/CurlLibrary.h"

namespace qb {
namespace {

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

// The worker owns every libcurl handle. The game-loop thread and the worker meet only at the two queues
// below, under one mutex held for a push or a swap. libcurl is opened by the worker at the first request
// (CurlLibrary.h); until then the worker sleeps on a condition variable, afterwards in curl_multi_poll.
struct WebClient::Worker {
    explicit Worker(const WebClientDef& definition) : def(definition), thread([this] { Run(); }) {}

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            Wake();
        }
        thread.join();
    }

    void Add(Job job) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(job));
        Wake();
    }

    std::vector<Answer> TakeAnswers() {
        std::vector<Answer> out;
        std::lock_guard lock(mutex);
        out.swap(outbox);
        return out;
    }

    // Why web requests cannot run, once, for the game-loop thread to log; empty otherwise.
    std::string TakeProblem() {
        std::lock_guard lock(mutex);
        return std::exchange(problem, {});
    }

    void Run() {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !inbox.empty(); });
            if (stopping) return;
        }
        auto opened = OpenCurlLibrary(def.library);
        curl = opened ? opened.Value() : nullptr;
        CURLM* handle = curl != nullptr ? curl->multiInit() : nullptr;
        if (handle == nullptr) {
            std::string error = opened.ErrorText();
            if (error.empty()) error = "libcurl could not start";
            FailEveryRequest("web requests are not available: " + error);
            return;
        }
        {
            std::lock_guard lock(mutex);
            multi = handle;
        }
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
            curl->multiPerform(multi, &active);
            int queued = 0;
            while (CURLMsg* message = curl->multiInfoRead(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                const auto found = transfers.find(easy);
                if (found != transfers.end()) {
                    Finish(easy, *found->second, message->data.result);
                    transfers.erase(found);
                }
                curl->multiRemoveHandle(multi, easy);
                curl->easyCleanup(easy);
            }
            // Woken early by curl_multi_wakeup when a request arrives or the client goes.
            curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
        }
        // Quick exit: clean-up does not wait for a name lookup still running on libcurl's resolver thread.
        for (auto& [easy, transfer] : transfers) {
            curl->multiRemoveHandle(multi, easy);
            curl->easyCleanup(easy);
        }
        {
            std::lock_guard lock(mutex);
            multi = nullptr;
        }
        curl->multiCleanup(handle);
    }

    // Without libcurl every request, this one and all later ones, fails with `error`.
    void FailEveryRequest(const std::string& error) {
        std::unique_lock lock(mutex);
        problem = error;
        for (;;) {
            for (const Job& job : inbox) outbox.push_back({job.id, {}, error});
            inbox.clear();
            wake.wait(lock, [this] { return stopping || !inbox.empty(); });
            if (stopping) return;
        }
    }

    // Under the mutex.
    void Wake() {
        if (multi != nullptr) curl->multiWakeup(multi);
        else wake.notify_one();
    }

    void Start(Job job, std::map<CURL*, std::unique_ptr<Transfer>>& transfers) {
        CURL* easy = curl->easyInit();
        if (easy == nullptr) {
            Deliver({job.id, {}, "web requests are not available"});
            return;
        }
        auto transfer = std::make_unique<Transfer>(Transfer{job.id, std::move(job.url), {}, def.maxBodyBytes});
        curl->easySetopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
        curl->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl->easySetopt(easy, CURLOPT_MAXREDIRS, def.maxRedirects);
        curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(def.timeout.count()));
        curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easySetopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl->easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl->easySetopt(easy, CURLOPT_USERAGENT, "Quillabee");
        if (curl->multiAddHandle(multi, easy) != CURLM_OK) {
            curl->easyCleanup(easy);
            Deliver({transfer->id, {}, "could not start the request"});
            return;
        }
        transfers.emplace(easy, std::move(transfer));
    }

    void Finish(CURL* easy, Transfer& transfer, CURLcode result) {
        Answer answer{transfer.id, {}, {}};
        curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
        if (transfer.tooLarge) {
            answer.error = "response body over " + std::to_string(def.maxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            answer.error = curl->easyStrerror(result);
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
    const CurlLibrary* curl = nullptr;  // set by the worker before `multi`
    CURLM* multi = nullptr;             // written under the mutex, by the worker
    std::mutex mutex;
    std::condition_variable wake;  // the worker's rest until libcurl is open
    std::vector<Job> inbox;
    std::vector<Answer> outbox;
    std::string problem;
    bool stopping = false;
    std::thread thread;  // last: it starts once everything above exists
};

WebClient::WebClient(WebClientDef definition) : def_(definition), worker_(std::make_unique<Worker>(def_)) {}

WebClient::~WebClient() {
    worker_.reset();
    for (auto& [id, request] : running_) {
        request->error_ = "cancelled";
        request->done_ = true;
    }
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    // Only the web: a file:// address could name a FIFO or a device, whose open would hold the worker
    // (and the quit that waits for it) for good. Local files are read with ReadFile.
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        request->error_ = "only http and https addresses are fetched: " + url;
        request->done_ = true;
        return request;
    }
    const std::uint64_t id = nextId_++;
    running_.emplace(id, request);
    worker_->Add({id, url});
    return request;
}

void WebClient::Poll() {
    if (running_.empty()) return;
    if (const std::string problem = worker_->TakeProblem(); !problem.empty()) Log("net: " + problem);
    for (Answer& answer : worker_->TakeAnswers()) {
        const auto found = running_.find(answer.id);
        if (found == running_.end()) continue;
        WebRequest& request = *found->second;
        request.body_ = std::move(answer.body);
        request.error_ = std::move(answer.error);
        request.status_ = answer.status;
        request.done_ = true;
        running_.erase(found);
    }
}

}  // namespace qb
