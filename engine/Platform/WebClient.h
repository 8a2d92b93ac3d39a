#pragma once
// The web client: HTTP(S) requests on libcurl. Calls block the calling thread, so
// the game makes them on a worker thread. Only http and https are allowed, also for
// redirects. A status of 400 or more is a failure.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct WebRequestOptions {
    // Time allowed to connect; 0 lets libcurl decide.
    long ConnectTimeoutSeconds = 10;
    // Time allowed for the whole transfer; 0 means no limit.
    long TotalTimeoutSeconds = 0;
    // A transfer slower than LowSpeedBytesPerSecond for LowSpeedSeconds is cut off
    // (a stalled connection), which bounds downloads that have no total limit.
    long LowSpeedBytesPerSecond = 1;
    long LowSpeedSeconds = 30;
    // When set and it turns true, the transfer stops soon after (shutting down).
    const std::atomic<bool>* Cancel = nullptr;
    // Off: a redirect is a failure (a request whose address was checked stays there).
    bool FollowRedirects = true;
    // A response body longer than this fails the request (0: no limit).
    std::size_t MaxBodyBytes = 0;
};

// One part of a multipart form: a text field, or a file part when FileName is set.
struct WebFormPart {
    std::string Name;
    std::string Value;
    std::string FileName;     // empty: a plain field
    std::string ContentType;  // of a file part
};

struct WebResult {
    bool Ok = false;
    long Status = 0;    // HTTP status when a response arrived, else 0
    std::string Error;  // why it failed (empty on success)
};

class WebClient {
public:
    // GET into `body`.
    static WebResult Get(const std::string& url, std::string& body, const WebRequestOptions& options = {});
    // GET into a file. On failure the partial file is removed.
    static WebResult DownloadToFile(const std::string& url, const std::filesystem::path& file,
                                    const WebRequestOptions& options = {});
    // POST of a multipart form (fields in the given order); the response body is dropped.
    static WebResult PostForm(const std::string& url, const std::vector<WebFormPart>& parts,
                              const WebRequestOptions& options = {});
};

}  // namespace Engine
