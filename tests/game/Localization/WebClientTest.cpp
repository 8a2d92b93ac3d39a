/*
 * Checks the web client against a small test server, passing one body string through a plain
 * fetch, a server error, a refused scheme and a cancelled request, with two file downloads in
 * between.
 */
#include <gtest/gtest.h>

#include "LocalizationTestSupport.h"
#include "engine/Platform/WebClient.h"

using LocalizationTests::TestHttpServer;

TEST(WebClient, GetsAndDownloadsAndReportsFailures) {
    TestHttpServer server;
    server.Serve("/hello.txt", {200, "hello"});
    server.Serve("/broken", {500, "oops"});

    std::string body;
    auto r = Engine::WebClient::Get(server.BaseUrl() + "hello.txt", body);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(body, "hello");

    r = Engine::WebClient::Get(server.BaseUrl() + "broken", body);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 500);
    // The body still held "hello" from the first request, so the empty string shows that a failed
    // Get clears it instead of leaving old text behind.
    EXPECT_EQ(body, "");

    LocalizationTests::TempDir dir;
    r = Engine::WebClient::DownloadToFile(server.BaseUrl() + "hello.txt", dir.Path() / "h.txt");
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(LocalizationTests::ReadFile(dir.Path() / "h.txt"), "hello");
    // A failed download leaves no partial file.
    r = Engine::WebClient::DownloadToFile(server.BaseUrl() + "missing", dir.Path() / "m.txt");
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 404);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "m.txt"));

    // Only http and https.
    r = Engine::WebClient::Get("file:///etc/hostname", body);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(body, "");

    // A raised cancel flag stops the transfer.
    std::atomic<bool> cancel{true};
    Engine::WebRequestOptions options;
    // The options hold just the address of the flag, so the flag has to outlive the request.
    options.Cancel = &cancel;
    r = Engine::WebClient::Get(server.BaseUrl() + "hello.txt", body, options);
    EXPECT_FALSE(r.Ok);
}
