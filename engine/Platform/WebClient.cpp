/*
 * Makes blocking HTTP transfers with a libcurl that is loaded at run time. The public calls differ
 * mainly in where the response body goes and whether a form is sent: each picks a write callback
 * and its target and hands both to Perform. Perform loads the library, sets up one handle, runs
 * the transfer and turns curl's code and the HTTP status into a WebResult. The handle ends with
 * the call; what calls share is the loaded library and its one-time set-up.
 */
#include "engine/Platform/WebClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>

namespace Engine {

namespace {

// libcurl and what it pulls in (TLS, LDAP, SSH, Kerberos: about thirty libraries) are
// opened when a transfer is made, not when the program starts: linked in, they cost ~8 ms
// and ~4 MB before the first window, for a game that by default fetches nothing. Once
// opened the library stays (RTLD_NODELETE), so curl's process-wide set-up stays valid.
class CurlLibrary {
public:
    CurlLibrary() {
        // RTLD_NOW resolves the library's own function references here, so a broken install fails
        // at the load and not in the middle of a transfer. RTLD_LOCAL keeps its symbols out of the
        // lookups of libraries loaded later.
        _handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!_handle) {
            const char* e = dlerror();
            Error = std::string("libcurl cannot be loaded: ") + (e ? e : "unknown error");
            return;
        }
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            // dlsym gives an untyped pointer, so the type of the target member, taken from curl's
            // header, supplies the cast. A single missing name clears all, which sets Error and
            // makes Ok false.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(_handle, name));
            all = all && fn != nullptr;
        };
        bind(GlobalInit, "curl_global_init");
        bind(EasyInit, "curl_easy_init");
        bind(EasySetopt, "curl_easy_setopt");
        bind(EasyPerform, "curl_easy_perform");
        bind(EasyGetinfo, "curl_easy_getinfo");
        bind(EasyStrerror, "curl_easy_strerror");
        bind(EasyCleanup, "curl_easy_cleanup");
        bind(MimeInit, "curl_mime_init");
        bind(MimeFree, "curl_mime_free");
        bind(MimeAddpart, "curl_mime_addpart");
        bind(MimeName, "curl_mime_name");
        bind(MimeData, "curl_mime_data");
        bind(MimeFilename, "curl_mime_filename");
        bind(MimeType, "curl_mime_type");
        if (!all) Error = "libcurl lacks a function the web client uses";
    }
    ~CurlLibrary() {
        if (_handle) dlclose(_handle);
    }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    bool Ok() const { return _handle && Error.empty(); }

    std::string Error;
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_perform) EasyPerform = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_mime_init) MimeInit = nullptr;
    decltype(&curl_mime_free) MimeFree = nullptr;
    decltype(&curl_mime_addpart) MimeAddpart = nullptr;
    decltype(&curl_mime_name) MimeName = nullptr;
    decltype(&curl_mime_data) MimeData = nullptr;
    decltype(&curl_mime_filename) MimeFilename = nullptr;
    decltype(&curl_mime_type) MimeType = nullptr;

private:
    void* _handle = nullptr;
};

void GlobalInit(const CurlLibrary& lib) {
    static std::once_flag once;
    // A second thread waits here until the first has finished the set-up. lib is used only during
    // that call, so a reference is enough.
    std::call_once(once, [&lib] { lib.GlobalInit(CURL_GLOBAL_DEFAULT); });
}

struct StringSink {
    std::string* Body;
    std::size_t Max;
};

// Returning a count other than the one received makes curl fail the transfer. With Max 100 and 90
// bytes held, a chunk of 20 would make 110 and is refused whole, while a chunk of 10 still fits.
size_t WriteToString(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<StringSink*>(user);
    if (sink->Max != 0 && sink->Body->size() + size * count > sink->Max) return 0;  // aborts the transfer
    sink->Body->append(data, size * count);
    return size * count;
}

// Without a write callback curl would send the body to standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    // fwrite counts items while curl expects bytes. A full disk gives a short count, which curl
    // takes as a write error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;  // non-zero aborts the transfer
}

WebResult Perform(const std::string& url, const WebRequestOptions& o, curl_write_callback write, void* user,
                  const std::vector<WebFormPart>* form = nullptr) {
    WebResult result;
    // Declared before curl and mime so that it is destroyed after them: their deleters call into
    // the library.
    const CurlLibrary lib;
    if (!lib.Ok()) {
        result.Error = lib.Error;
        return result;
    }
    GlobalInit(lib);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(lib.EasyInit(), lib.EasyCleanup);
    if (!curl) {
        result.Error = "curl_easy_init failed";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    // EasySetopt is variadic, so the compiler does not convert an argument to the type curl reads:
    // number options must be passed as long (1L, not 1).
    lib.EasySetopt(c, CURLOPT_URL, url.c_str());
    lib.EasySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.EasySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.EasySetopt(c, CURLOPT_FOLLOWLOCATION, o.FollowRedirects ? 1L : 0L);
    lib.EasySetopt(c, CURLOPT_MAXREDIRS, 5L);
    lib.EasySetopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps curl from using signals for its timeouts; signal handling is process-wide and does not
    // suit worker threads.
    lib.EasySetopt(c, CURLOPT_NOSIGNAL, 1L);
    lib.EasySetopt(c, CURLOPT_CONNECTTIMEOUT, o.ConnectTimeoutSeconds);
    lib.EasySetopt(c, CURLOPT_TIMEOUT, o.TotalTimeoutSeconds);
    if (o.LowSpeedSeconds > 0) {
        lib.EasySetopt(c, CURLOPT_LOW_SPEED_LIMIT, o.LowSpeedBytesPerSecond);
        lib.EasySetopt(c, CURLOPT_LOW_SPEED_TIME, o.LowSpeedSeconds);
    }
    if (o.Cancel) {
        // curl calls Progress only while NOPROGRESS is 0. The const_cast serves the untyped
        // pointer; Progress only reads the flag, which must live until the transfer ends.
        lib.EasySetopt(c, CURLOPT_NOPROGRESS, 0L);
        lib.EasySetopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
        lib.EasySetopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(o.Cancel));
    }
    lib.EasySetopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    lib.EasySetopt(c, CURLOPT_WRITEFUNCTION, write);
    lib.EasySetopt(c, CURLOPT_WRITEDATA, user);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, lib.MimeFree);
    if (form) {
        mime.reset(lib.MimeInit(c));
        for (const WebFormPart& p : *form) {
            curl_mimepart* part = lib.MimeAddpart(mime.get());
            lib.MimeName(part, p.Name.c_str());
            lib.MimeData(part, p.Value.data(), p.Value.size());
            if (!p.FileName.empty()) lib.MimeFilename(part, p.FileName.c_str());
            if (!p.ContentType.empty()) lib.MimeType(part, p.ContentType.c_str());
        }
        lib.EasySetopt(c, CURLOPT_MIMEPOST, mime.get());
    }

    CURLcode code = lib.EasyPerform(c);
    // Read before the code is judged, so a failure keeps its status: a 404 fails through
    // FAILONERROR and still reports 404.
    lib.EasyGetinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    // curl counts an unfollowed 302 as a success, since FAILONERROR starts at 400.
    if (code == CURLE_OK && !o.FollowRedirects && result.Status >= 300 && result.Status < 400) {
        result.Error = "redirect refused";
        return result;
    }
    if (code != CURLE_OK) {
        // curl does not fill the buffer for every error. It starts zeroed, so an empty first
        // character selects the general text for the code.
        result.Error = errorBuffer[0] ? errorBuffer : lib.EasyStrerror(code);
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
    // fclose comes first in the condition so that the file is closed after a failed transfer too.
    // It also flushes, so a full disk may show up only here; testing r.Ok keeps the transfer's own
    // error from being overwritten.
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
