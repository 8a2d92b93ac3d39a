#include "engine/Platform/WebClient.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace Engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct StringSink {
    std::string* Body;
    std::size_t Max;
};

size_t WriteToString(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<StringSink*>(user);
    if (sink->Max != 0 && sink->Body->size() + size * count > sink->Max) return 0;  // aborts the transfer
    sink->Body->append(data, size * count);
    return size * count;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;  // non-zero aborts the transfer
}

WebResult Perform(const std::string& url, const WebRequestOptions& o, curl_write_callback write, void* user,
                  const std::vector<WebFormPart>* form = nullptr) {
    GlobalInit();
    WebResult result;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.Error = "curl_easy_init failed";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, o.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.ConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, o.TotalTimeoutSeconds);
    if (o.LowSpeedSeconds > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, o.LowSpeedBytesPerSecond);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, o.LowSpeedSeconds);
    }
    if (o.Cancel) {
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(o.Cancel));
    }
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, user);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, &curl_mime_free);
    if (form) {
        mime.reset(curl_mime_init(c));
        for (const WebFormPart& p : *form) {
            curl_mimepart* part = curl_mime_addpart(mime.get());
            curl_mime_name(part, p.Name.c_str());
            curl_mime_data(part, p.Value.data(), p.Value.size());
            if (!p.FileName.empty()) curl_mime_filename(part, p.FileName.c_str());
            if (!p.ContentType.empty()) curl_mime_type(part, p.ContentType.c_str());
        }
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    if (code == CURLE_OK && !o.FollowRedirects && result.Status >= 300 && result.Status < 400) {
        result.Error = "redirect refused";
        return result;
    }
    if (code != CURLE_OK) {
        result.Error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return result;
    }
    result.Ok = true;
    return result;
}

}  // namespace

WebResult WebClient::Get(const std::string& url, std::string& body, const WebRequestOptions& options) {
    body.clear();
    StringSink sink{&body, options.MaxBodyBytes};
    WebResult r = Perform(url, options, WriteToString, &sink);
    if (!r.Ok) body.clear();
    return r;
}

WebResult WebClient::DownloadToFile(const std::string& url, const std::filesystem::path& file,
                                    const WebRequestOptions& options) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        WebResult r;
        r.Error = "cannot open " + file.string() + " for writing";
        return r;
    }
    WebResult r = Perform(url, options, WriteToFile, f);
    if (std::fclose(f) != 0 && r.Ok) {
        r.Ok = false;
        r.Error = "cannot finish writing " + file.string();
    }
    if (!r.Ok) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    return r;
}

WebResult WebClient::PostForm(const std::string& url, const std::vector<WebFormPart>& parts,
                              const WebRequestOptions& options) {
    return Perform(url, options, Discard, nullptr, &parts);
}

}  // namespace Engine
