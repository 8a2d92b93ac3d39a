/*
 * Turns a payload into a signed multipart form and posts it from a worker thread. UploadAsync
 * checks the settings and the size, CreateForm builds the policy, signature and fields, and
 * PostAsync sends them and reports success. The object name and upload identifier go into both the
 * policy and the plain fields, because the storage compares the two and refuses a form that
 * differs from its policy.
 */
#include "GameFeature.Support/FormUploader.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <functional>

#include "Core/Chrono.h"
#include "GameServices/SaveCompression.h"
#include "GameServices/VersionConfig.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::Support {

namespace {
std::string Base64(std::string_view text) {
    return GameServices::SaveCompression::ToBase64(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
// A JSON string literal (the settings are checked, but a bucket name is still quoted safely).
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Control bytes are dropped, not escaped, so a tab vanishes. The cast matters where char
        // is signed: UTF-8 bytes from 0x80 up would otherwise compare as negative and be lost.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string FormUploader::FormatExpiration(Core::DateTime utc) {
    char buffer[40];
    // Zero padding keeps the width fixed: 5 March 2024, 7:08:09 and 10 ms gives
    // "2024-03-05T07:08:09.010Z", 24 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(), utc.Day(), utc.Hour(),
                  utc.Minute(), utc.Second(), utc.Millisecond());
    return buffer;
}

std::string FormUploader::CreatePolicy(const StorageCredential& credential, const std::string& key,
                                       const std::string& uploadIdentifier, std::size_t maxBytes,
                                       Core::DateTime expirationUtc) {
    // One line: a blank after each colon; each condition after four blanks; two blanks
    // before the array's end.
    std::string p = "{\"expiration\": " + Quote(FormatExpiration(expirationUtc)) + ",\"conditions\": [";
    p += "    {\"bucket\": " + Quote(credential.Bucket) + "},";
    p += "    {\"key\": " + Quote(key) + "},";
    p += "    [\"starts-with\", \"$Content-Type\", \"application/octet-stream\"],";
    p += "    {\"x-amz-meta-uuid\": " + Quote(uploadIdentifier) + "},";
    // Both ends are inclusive. UploadAsync refuses only sizes above the limit, so content of
    // exactly maxBytes passes both checks.
    p += "    [\"content-length-range\", 0, " + std::to_string(maxBytes) + "]";
    p += "  ]}";
    return p;
}

std::string FormUploader::HmacSha1Base64(const std::string& secret, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-1 fills 20 bytes of the larger buffer. Only `length` bytes are encoded, which gives 28
    // Base64 characters.
    HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    return GameServices::SaveCompression::ToBase64(std::span<const std::uint8_t>(digest, length));
}

std::vector<Engine::WebFormPart> FormUploader::CreateForm(const SupportSettingsValues& settings, const std::string& name,
                                                          std::span<const std::uint8_t> bytes, Core::DateTime nowUtc) {
    const StorageCredential& c = settings.SupportPayloads;
    std::vector<Engine::WebFormPart> form;
    form.push_back({"Content-Type", "application/octet-stream", "", ""});
    form.push_back({"x-amz-meta-uuid", settings.UploadIdentifier, "", ""});
    form.push_back({"AWSAccessKeyId", c.AccessKeyId, "", ""});
    form.push_back({"key", name, "", ""});
    // Kept in a variable because the very same Base64 text is sent and signed; a signature over
    // the raw JSON would not match. The 60 seconds start at `nowUtc` and leave room for the 20
    // second request timeout.
    const std::string policy =
        Base64(CreatePolicy(c, name, settings.UploadIdentifier, settings.MaxUploadBytes, nowUtc.AddSeconds(60)));
    form.push_back({"Policy", policy, "", ""});
    form.push_back({"Signature", HmacSha1Base64(c.SecretAccessKey, policy), "", ""});
    // The file has to be the last field, since the storage ignores form fields that come after it.
    form.push_back({"file", std::string(bytes.begin(), bytes.end()), name, "application/octet-stream"});
    return form;
}

Engine::Task<bool> FormUploader::UploadAsync(const std::string& name, const std::string& content) {
    if (!SupportSettings::IsUploadEnabled()) co_return false;
    const SupportSettingsValues& settings = SupportSettings::Get();
    if (content.size() > settings.MaxUploadBytes) co_return false;
    // Only a view: CreateForm copies the bytes into the form, so `content` is not read once the
    // post is awaited.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    std::vector<Engine::WebFormPart> form = CreateForm(settings, name, bytes, Core::Chrono::UtcNow());
    co_return co_await PostAsync(settings.PostUrl, std::move(form));
}

Engine::Task<bool> FormUploader::PostAsync(const std::string& url, std::vector<Engine::WebFormPart> form) {
    // This method can be called without UploadAsync, so the address is checked here as well.
    if (!GameServices::VersionConfigUrl::IsFetchable(url)) co_return false;
    // The request runs on a worker and owns its form; nothing of it is logged.
    std::function<bool()> post = [url, form = std::move(form)] {
        Engine::WebRequestOptions options;
        options.ConnectTimeoutSeconds = TimeoutSeconds;
        options.TotalTimeoutSeconds = TimeoutSeconds;
        // The signed form goes to no address but the one checked above.
        options.FollowRedirects = false;
        return Engine::WebClient::PostForm(url, form, options).Ok;
    };
    const bool ok = co_await Engine::RunOnThreadPool(post);
    co_return ok;
}

}  // namespace GameFeature::Support
