// What the network costs the game loop: the time of one WebClient::Poll() (the only network call a
// frame makes) while requests are in flight. The frame budget for it is 1 ms.
//
//   PollDuringHttps   HTTPS requests to a local TLS server (openssl s_server with a throw-away
//                     certificate): name lookup, connection, certificate store and handshake. The
//                     certificate is not trusted, so each request ends failed after its handshake,
//                     which is all the set-up cost there is.
//   PollDuringHugeBody  a 15 MB body from a local HTTP server, handed over at the end.
//   QuitDuringLookup  destroying the client (what quitting does) while a name lookup hangs: this
//                     program's getaddrinfo holds names under "stalled.quillabee.test" for 10 s.
// Counters: max_poll_us and mean_poll_us over every Poll() of the run, polls per request.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebClient.h"
#include "tests/support/TestHttpServer.h"

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    if (node != nullptr && std::string(node).ends_with("stalled.quillabee.test")) {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        return EAI_NONAME;
    }
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, res);
}

namespace {

using Clock = std::chrono::steady_clock;

struct PollTimes {
    double max = 0, total = 0;
    long count = 0;
};

// Polls about once a millisecond (a fast frame) until every request is done.
void PollUntilDone(qb::WebClient& client, const std::vector<std::shared_ptr<qb::WebRequest>>& requests, PollTimes& t) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    for (;;) {
        bool done = true;
        for (const auto& r : requests) done = done && r->IsDone();
        if (done || Clock::now() > deadline) return;
        const auto start = Clock::now();
        client.Poll();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        t.max = std::max(t.max, us);
        t.total += us;
        ++t.count;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void Report(benchmark::State& state, const PollTimes& t, std::size_t requests) {
    state.counters["max_poll_us"] = t.max;
    state.counters["mean_poll_us"] = t.count > 0 ? t.total / static_cast<double>(t.count) : 0;
    state.counters["polls_per_request"] = static_cast<double>(t.count) / static_cast<double>(requests);
}

// A TLS server on 127.0.0.1 for the length of the benchmark.
class TlsServer {
public:
    TlsServer() {
        folder_ = std::filesystem::temp_directory_path() / ("qb-net-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        port_ = 20000 + ::getpid() % 20000;
        const std::string f = folder_.string();
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + f +
                                 "/key.pem -out " + f + "/cert.pem >/dev/null 2>&1";
        ok = std::system(make.c_str()) == 0;
        const std::string serve = "openssl s_server -quiet -www -accept " + std::to_string(port_) + " -cert " + f +
                                  "/cert.pem -key " + f + "/key.pem >/dev/null 2>&1 & echo $! > " + f + "/pid";
        ok = ok && std::system(serve.c_str()) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ~TlsServer() {
        const std::string stop = "kill $(cat " + folder_.string() + "/pid) 2>/dev/null";
        (void)std::system(stop.c_str());
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    bool ok = false;

private:
    std::filesystem::path folder_;
    int port_ = 0;
};

void PollDuringHttps(benchmark::State& state) {
    static TlsServer server;
    if (!server.ok) {
        state.SkipWithError("openssl could not start a TLS server");
        return;
    }
    const auto parallel = static_cast<std::size_t>(state.range(0));
    PollTimes times;
    std::size_t requests = 0;
    for (auto _ : state) {
        qb::WebClient client;
        std::vector<std::shared_ptr<qb::WebRequest>> inFlight;
        for (std::size_t i = 0; i < parallel; ++i) inFlight.push_back(client.Get(server.Url()));
        PollUntilDone(client, inFlight, times);
        requests += parallel;
    }
    Report(state, times, requests);
}
BENCHMARK(PollDuringHttps)->Arg(1)->Arg(4)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void PollDuringHugeBody(benchmark::State& state) {
    qb::test::TestHttpServer server({{"/body", {std::string(std::size_t{15} << 20, 'x'), 0}}});
    PollTimes times;
    std::size_t requests = 0;
    for (auto _ : state) {
        qb::WebClient client;
        const std::vector<std::shared_ptr<qb::WebRequest>> inFlight{client.Get(server.Url("/body"))};
        PollUntilDone(client, inFlight, times);
        benchmark::DoNotOptimize(inFlight[0]->Text().size());
        ++requests;
    }
    Report(state, times, requests);
}
BENCHMARK(PollDuringHugeBody)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void QuitDuringLookup(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        auto client = std::make_unique<qb::WebClient>();
        const auto request = client->Get("https://stalled.quillabee.test/id.txt");
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the lookup is under way
        const auto start = Clock::now();
        client.reset();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["max_quit_ms"] = worst;
}
BENCHMARK(QuitDuringLookup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
