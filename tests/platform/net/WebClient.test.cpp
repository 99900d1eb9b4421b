/*
 * Runs WebClient through whole requests against a small test server and checks what each finished
 * request reports. Get hands back a shared request, Poll moves the client's requests on, and the
 * request then answers for its status, body and error text. The tests step the client with
 * PollUntilDone, except where a request must already be finished without polling. The last test
 * swaps in a library name that cannot be loaded and reads the log file to see how the failure is
 * reported.
 */
#include "platform/net/WebClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/core/WriteFile.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wait.h"

namespace qb {
namespace {

using namespace std::chrono_literals;

// Polls as the frame loop would, until the request is done.
void PollUntilDone(WebClient& client, const WebRequest& request) {
    // The result of StepsUntil is dropped, so a test that must know the request ended asks IsDone
    // itself.
    test::StepsUntil([&] { client.Poll(); }, [&] { return request.IsDone(); });
}

TEST(WebClientTest, ASuccessfulGetGivesStatusAndBody) {
    test::TestHttpServer server;
    WebClient client;
    const auto request = client.Get(server.Url("/hello"));
    EXPECT_FALSE(request->IsDone()) << "Get only starts the request; Poll moves it on";
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Failed()) << request->Error();
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "hello, quillabee");
    EXPECT_EQ(request->Error(), "");
    // A finished request no longer counts as running.
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST(WebClientTest, AnHttpErrorStatusCountsAsFailure) {
    test::TestHttpServer server;
    WebClient client;
    const auto request = client.Get(server.Url("/missing"));
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Failed());
    // The status survives the failure, and the error text is built from it: 404 gives "HTTP 404".
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Error(), "HTTP 404");
    EXPECT_EQ(request->Text(), "") << "an error page is not content";
}

TEST(WebClientTest, ARefusedConnectionFails) {
    WebClient client;
    const auto request = client.Get("http://127.0.0.1:" + std::to_string(test::TestHttpServer::ClosedPort()) + "/hello");
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Failed());
    // No response arrived, so there is no status to give; 0 tells this apart from an HTTP error
    // such as 404.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->Error().empty());
}

TEST(WebClientTest, AServerThatNeverAnswersHitsTheTimeOut) {
    test::TestHttpServer server;
    WebClient client(WebClientDef{.timeout = 300ms});
    const auto request = client.Get(server.Url("/silent"));
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Failed());
    // Leaving out the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(request->Error().find("imeout"), std::string::npos) << request->Error();
}

// A file:// address could name a FIFO, whose open would hold the worker for good: only the web is
// fetched, and local files are read with ReadFile.
TEST(WebClientTest, FileUrlsFailAtOnceWithoutReadingAnything) {
    test::TempFolder folder;
    ASSERT_TRUE(WriteText(folder.File("NamesButton.txt"), "Play\nSkins\nWheel\n"));
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    WebClient client;
    // The first address names a file that exists and has text, so an empty body shows a refusal
    // and not a missing file. The second has its scheme in capitals, which must not slip past the
    // check.
    for (const std::string& url : {"file://" + folder.File("NamesButton.txt"), "FILE://" + folder.File("pipe")}) {
        const auto request = client.Get(url);
        // There is no Poll between Get and this line: the refusal has to happen inside Get.
        ASSERT_TRUE(request->IsDone()) << url;
        EXPECT_TRUE(request->Failed());
        EXPECT_EQ(request->Text(), "");
        EXPECT_NE(request->Error().find("only http and https"), std::string::npos) << request->Error();
    }
    EXPECT_EQ(client.RunningCount(), 0u);
}

TEST(WebClientTest, OtherSchemesAndOversizedBodiesFail) {
    test::TestHttpServer server;
    // The body of /hello is "hello, quillabee", 16 bytes, so a limit of 4 is passed.
    WebClient client(WebClientDef{.maxBodyBytes = 4});
    const auto ftp = client.Get("ftp://127.0.0.1/file");
    const auto big = client.Get(server.Url("/hello"));
    PollUntilDone(client, *ftp);
    PollUntilDone(client, *big);
    EXPECT_TRUE(ftp->Failed());
    EXPECT_TRUE(big->Failed());
    EXPECT_NE(big->Error().find("over 4 bytes"), std::string::npos) << big->Error();
}

TEST(WebClientTest, RequestsStillRunningEndAsCancelledWithTheClient) {
    test::TestHttpServer server;
    // Declared outside the block so that the request outlives its client and can still be asked
    // how it ended.
    std::shared_ptr<WebRequest> request;
    {
        WebClient client;
        request = client.Get(server.Url("/silent"));
        client.Poll();
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "cancelled");
}

// The game opens libcurl at its first request; a machine without it still plays, offline.
TEST(WebClientTest, WithoutLibcurlEveryRequestFailsAndTheReasonIsLoggedOnce) {
    test::TempFolder folder;
    ASSERT_TRUE(SetLogFile(folder.File("log.txt")));
    SetLogToStderr(false);
    WebClient client(WebClientDef{.library = "libquillabee-no-such-curl.so.4"});
    const auto first = client.Get("http://127.0.0.1/first");
    // Two requests are made before any polling and the third after the library has failed to load,
    // so both early and late ones must get the same reason.
    const auto second = client.Get("https://127.0.0.1/second");
    PollUntilDone(client, *first);
    PollUntilDone(client, *second);
    const auto third = client.Get("http://127.0.0.1/third");
    PollUntilDone(client, *third);
    // Restored before the checks, because a failed ASSERT leaves the test at once and would keep
    // stderr quiet for later tests.
    SetLogToStderr(true);
    SetLogFile("");
    for (const auto& request : {first, second, third}) {
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->Failed());
        // rfind with position 0 looks only at the start, so this tests for a prefix.
        EXPECT_EQ(request->Error().rfind("web requests are not available: ", 0), 0u) << request->Error();
        EXPECT_NE(request->Error().find("libquillabee-no-such-curl.so.4"), std::string::npos) << request->Error();
    }
    const auto log = ReadText(folder.File("log.txt"));
    ASSERT_TRUE(log) << log.ErrorText();
    const std::string& lines = log.Value();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_EQ(lines.rfind("net: web requests are not available: ", 0), 0u) << lines;
    EXPECT_EQ(client.RunningCount(), 0u);
}

}  // namespace
}  // namespace qb
