// A name lookup that never answers must not keep the game from quitting. This test executable replaces
// the C library's getaddrinfo (the program's own definition comes first for every library): names under
// "stalled.quillabee.test" block until the test lets them go; every other name is looked up as usual.
#include <dlfcn.h>
#include <netdb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/WebClient.h"

namespace {

std::mutex gate;
std::condition_variable opened;
bool released = false;
std::atomic<bool> lookupStarted{false};

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    if (node != nullptr && std::string(node).ends_with("stalled.quillabee.test")) {
        lookupStarted = true;
        std::unique_lock lock(gate);
        opened.wait(lock, [] { return released; });
        return EAI_NONAME;
    }
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real(node, service, hints, res);
}

namespace qb {
namespace {

using namespace std::chrono_literals;

TEST(QuitDuringLookupTest, TheClientGoesWithoutWaitingForALookupInFlight) {
    auto client = std::make_unique<WebClient>();
    const auto request = client->Get("https://stalled.quillabee.test/NamesButton.txt");
    for (int i = 0; i < 2000 && !lookupStarted; ++i) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(lookupStarted) << "the lookup never started";
    // The lookup stays blocked until the client is gone; a client that waited for it would never return.
    auto quitting = std::async(std::launch::async, [&client] { client.reset(); });
    const bool quit = quitting.wait_for(20s) == std::future_status::ready;
    {
        std::lock_guard lock(gate);
        released = true;
    }
    opened.notify_all();
    quitting.wait();
    EXPECT_TRUE(quit) << "quitting waited for the name lookup";
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "cancelled");
}

}  // namespace
}  // namespace qb
