// The support upload and help mail: the signed policy names one key and a size limit
// and expires a minute later; nothing is sent while the upload is not configured or
// the player said no; with a yes the form reaches a local server in order, under the
// name that carries the mail's support code; the secret is never logged.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Core/Chrono.h"
#include "FrameworkScene/GlobalPopups.h"
#include "GameFeature.Support/FormUploader.h"
#include "GameFeature.Support/HelpMailUtils.h"
#include "GameFeature.Support/SupportSettings.h"
#include "GameServices/SaveCompression.h"
#include "SaveTestSupport.h"
#include "engine/Core/WallClock.h"
#include "engine/Platform/LinkOpener.h"
#include "game/Framework/FrameworkFixture.h"

using namespace GameFeature::Support;

namespace {

// Accepts connections on 127.0.0.1, keeps each whole request and answers 204.
class CaptureServer {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back.
    // Listening starts before the thread and before the constructor returns, so Url is valid at
    // once and a client may connect before Serve reaches accept.
    CaptureServer() {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
        listen(_listen, 4);
        _thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag is set first, then shutdown and close end a blocked accept with
    // an error, so that Serve returns and join can finish. Destroying a std::thread that is still
    // joinable would terminate the process.
    ~CaptureServer() {
        _stop = true;
        shutdown(_listen, SHUT_RDWR);
        close(_listen);
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/upload"; }
    std::vector<std::string> Requests() {
        // Hands out a copy under the lock, since Serve appends from its own thread.
        std::lock_guard<std::mutex> l(_m);
        return _requests;
    }

private:
    // Takes one connection at a time: reads the request, answers, closes, then stores the text.
    void Serve() {
        while (!_stop) {
            int c = accept(_listen, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[4096];
            for (;;) {
                const size_t head = req.find("\r\n\r\n");
                if (head != std::string::npos) {
                    const size_t cl = req.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and a request without that header
                    // counts as having no body. If the header block ends at offset 200 and the
                    // length is 1000, the request is complete at 200 + 4 + 1000 = 1204 bytes.
                    const size_t want = cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16));
                    if (req.size() >= head + 4 + want) break;
                    // A client that sends this header may hold its body back until told to go on.
                    // The reply goes out only while no body byte has arrived.
                    if (req.find("Expect: 100-continue") != std::string::npos && req.size() == head + 4)
                        send(c, "HTTP/1.1 100 Continue\r\n\r\n", 25, 0);
                }
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                // A closed or failed connection ends the reading; what has arrived is still
                // answered and stored.
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            const char* reply = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            send(c, reply, std::strlen(reply), 0);
            close(c);
            // The request becomes visible only after the reply was sent and the socket closed.
            std::lock_guard<std::mutex> l(_m);
            _requests.push_back(req);
        }
    }
    int _listen = -1, _port = 0;
    // Atomic because the destructor writes it while the server thread reads it.
    std::atomic<bool> _stop{false};
    std::mutex _m;
    std::vector<std::string> _requests;
    std::thread _thread;
};

// The tests sign with this text and then look for it in the request and the captured log.
const char* Secret = "wJalrXUtnFEMIK7MDENGbPxRfiCYEXAMPLEKEYab";

// A complete set of values that turns the upload on when the URL points at the local server. The
// tests spoil one value at a time to see it turn off.
SupportSettingsValues Configured(const std::string& url) {
    SupportSettingsValues v;
    v.SupportPayloads = {"zelmora-support", "AKIAIOSFODNN7EXAMPL1", Secret};
    v.PostUrl = url;
    v.UploadIdentifier = "12345678901234";
    v.MailAddress = "help@example.com";
    v.MaxUploadBytes = 64 * 1024;
    return v;
}

// Runs the help mail flow with a fixed clock, installed tables and a link opener that records URLs
// instead of opening them.
class SupportTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        // Fixes the time that ends up in file names: 1715938205.25 becomes the suffix 1715938205.
        // Clock and tables are installed before the base set-up, so they are in place while it
        // runs.
        _clock = std::make_shared<Engine::ManualWallClock>(1715938205.25);
        Engine::WallClock::Set(_clock);
        _tables = std::make_unique<SaveTestSupport::InstalledTables>();
        FrameworkFixture::SetUp();
        Engine::LinkOpener::SetOpener([this](const std::string& url) {
            Links.push_back(url);
            return true;
        });
        Record = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
    }
    void TearDown() override {
        // The opener captures this and has to go before the fixture does. The tables are released
        // after the base tear-down, the reverse of SetUp.
        Engine::LinkOpener::SetOpener(nullptr);
        FrameworkFixture::TearDown();
        _tables.reset();
    }
    // Frames until the condition holds (the post runs on a worker).
    template <class P>
    bool FrameUntil(P p) {
        // Up to 300 rounds of one frame and 10 ms of real sleep, so at least 3 s before giving up.
        // The sleep matters because frames alone give the worker no real time. The condition is
        // evaluated many times and once more for the result, so it must be repeatable.
        for (int i = 0; i < 300 && !p(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return p();
    }
    Framework::YesNoPopup* Question() {
        Engine::GameObject* go = Stack().FindOpenedByType<Framework::YesNoPopup>();
        return go ? go->GetComponent<Framework::YesNoPopup>() : nullptr;
    }
    std::shared_ptr<Engine::ManualWallClock> _clock;
    std::unique_ptr<SaveTestSupport::InstalledTables> _tables;
    std::shared_ptr<GameModels::UserData> Record;
    std::vector<std::string> Links;
};

TEST(SupportPolicy, NamesOneKeyAndASizeLimitAndExpiresAMinuteLater) {
    const StorageCredential c{"zelmora-support", "AKIAIOSFODNN7EXAMPL1", Secret};
    const Core::DateTime now = Core::DateTime::FromUnixSeconds(1715938205.25, Core::DateTimeKind::Utc);
    EXPECT_EQ(FormUploader::FormatExpiration(now.AddSeconds(60)), "2024-05-17T09:31:05.250Z");
    // Compared character by character, spaces included, because the signature is computed over the
    // Base64 of exactly this text.
    EXPECT_EQ(FormUploader::CreatePolicy(c, "7_1715938205.txt", "12345678901234", 65536, now.AddSeconds(60)),
              "{\"expiration\": \"2024-05-17T09:31:05.250Z\",\"conditions\": [    {\"bucket\": \"zelmora-support\"},    "
              "{\"key\": \"7_1715938205.txt\"},    [\"starts-with\", \"$Content-Type\", \"application/octet-stream\"],    "
              "{\"x-amz-meta-uuid\": \"12345678901234\"},    [\"content-length-range\", 0, 65536]  ]}");
    // RFC 2202, case 2.
    EXPECT_EQ(FormUploader::HmacSha1Base64("Jefe", "what do ya want for nothing?"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");

    const std::vector<std::uint8_t> bytes{'h', 'i'};
    const auto form = FormUploader::CreateForm(Configured("https://x/"), "7_1.txt", bytes, now);
    std::vector<std::string> names;
    for (const auto& p : form) names.push_back(p.Name);
    // The order is checked as well as the names: an S3 form post expects the file as the last
    // field.
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Type", "x-amz-meta-uuid", "AWSAccessKeyId", "key", "Policy", "Signature", "file"}));
    // By the order above, index 4 is Policy, 5 is Signature and 6 is the file.
    EXPECT_EQ(form[5].Value, FormUploader::HmacSha1Base64(Secret, form[4].Value)) << "signs the Base64 policy text";
    EXPECT_EQ(form[6].FileName, "7_1.txt");
    EXPECT_EQ(form[6].Value, "hi");
    // Spaces become %20 rather than a plus sign, which a mailto link would show literally.
    EXPECT_EQ(HelpMailUtils::MyEscapeURL("Help request: a+b"), "Help%20request%3A%20a%2Bb");
}

TEST_F(SupportTest, NothingIsSentWhileTheUploadIsOffOrThePlayerSaysNo) {
    // Running although no request is expected, so that an unwanted upload would be recorded.
    CaptureServer server;
    Engine::LogCapture log;
    // Off by default; off for plain http away from this machine and for a malformed key.
    EXPECT_FALSE(SupportSettings::IsUploadEnabled());
    SupportSettings::Set(Configured("http://example.com/upload"));
    EXPECT_FALSE(SupportSettings::IsUploadEnabled());
    auto bad = Configured(server.Url());
    bad.SupportPayloads.SecretAccessKey = "short";
    SupportSettings::Set(bad);
    EXPECT_FALSE(SupportSettings::IsUploadEnabled());
    // The settings with the short key are still in force here, so the flow skips the question and
    // goes straight to the mail.
    auto task = HelpMailUtils::SendAsync(Record, *System->GlobalPopupOpener);
    Frame(3);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "no question without an upload";
    EXPECT_EQ(Question(), nullptr);
    ASSERT_EQ(Links.size(), 1u) << "the mail opens anyway";

    SupportSettings::Set(Configured(server.Url()));
    ASSERT_TRUE(SupportSettings::IsUploadEnabled());
    auto asked = HelpMailUtils::SendAsync(Record, *System->GlobalPopupOpener);
    ASSERT_TRUE(FrameUntil([&] { return Question() != nullptr; }));
    Question()->HandleClickNo();
    ASSERT_TRUE(FrameUntil([&] { return asked.IsCompleted(); }));
    // The second link shows that a No stops the upload but not the mail.
    EXPECT_EQ(Links.size(), 2u);
    // Further frames after the answer, to leave room for a late post before the list is checked.
    Frame(20);
    EXPECT_TRUE(server.Requests().empty()) << "nothing sent without consent";
    EXPECT_FALSE(log.Contains(Secret));
}

TEST_F(SupportTest, WithConsentTheSignedFormReachesTheServerUnderTheMailsSupportCode) {
    CaptureServer server;
    Engine::LogCapture log;
    SupportSettings::Set(Configured(server.Url()));
    auto task = HelpMailUtils::SendAsync(Record, *System->GlobalPopupOpener);
    ASSERT_TRUE(FrameUntil([&] { return Question() != nullptr; }));
    Question()->HandleClickYes();
    // Frames must keep running while the post is on its worker, so both waits step them. The
    // request is awaited first because it is read right below.
    ASSERT_TRUE(FrameUntil([&] { return !server.Requests().empty(); }));
    ASSERT_TRUE(FrameUntil([&] { return task.IsCompleted(); }));

    const std::string req = server.Requests()[0];
    const std::string name = std::to_string(Record->SaveId) + "_1715938205.txt";
    EXPECT_NE(req.find("POST /upload"), std::string::npos);
    // Each search starts at the previous hit, so a field that came earlier than its turn would not
    // be found.
    size_t at = 0;
    for (const char* field : {"\"Content-Type\"", "\"x-amz-meta-uuid\"", "\"AWSAccessKeyId\"", "\"key\"", "\"Policy\"",
                              "\"Signature\"", "\"file\"; filename=\""}) {
        const size_t next = req.find(std::string("name=") + field, at);
        ASSERT_NE(next, std::string::npos) << field << " in order";
        at = next;
    }
    EXPECT_NE(req.find(name), std::string::npos);
    // The uploaded text itself carries the save id as a line of its own.
    EXPECT_NE(req.find("Id: " + std::to_string(Record->SaveId) + "\n"), std::string::npos);
    EXPECT_EQ(req.find(Secret), std::string::npos) << "the secret signs; it is never sent";

    ASSERT_EQ(Links.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(Links[0].rfind("mailto:help@example.com?subject=", 0), 0u);
    // The code is the file name without .txt, and "Support Code: " appears in its escaped form.
    EXPECT_NE(Links[0].find("Support%20Code%3A%20" + std::to_string(Record->SaveId) + "_1715938205"), std::string::npos)
        << "the mail's code names the uploaded file";
    EXPECT_EQ(Links[0].find('+'), std::string::npos);
    EXPECT_FALSE(log.Contains(Secret));
}

}  // namespace
