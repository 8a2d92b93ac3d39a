/*
 * Downloads the recovery copy of one save and decides whether the bytes form a usable record. The
 * endpoint is set directly or from a settings file, BuildUrl turns it into an address or refuses,
 * and FetchAsync makes the request on a worker thread. Fetching only moves bytes; callers pass
 * them to TryVerify before using them as a record.
 */
#include "GameFeature.SaveHistory/RecoveryDataFetcher.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "GameServices/UserDataIO.h"
#include "GameServices/VersionConfig.h"
#include "engine/Core/Runtime.h"
#include "engine/Platform/WebClient.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::SaveHistory {

namespace {
// Kept in the current Runtime instead of a plain static, so the setting belongs to that runtime.
struct RecoveryState {
    std::string Endpoint;
};
RecoveryState& S() { return Engine::Runtime::Current().Get<RecoveryState>(); }
}  // namespace

void RecoveryDataFetcher::SetEndpoint(std::string baseUrl) { S().Endpoint = std::move(baseUrl); }
std::string RecoveryDataFetcher::Endpoint() { return S().Endpoint; }

bool RecoveryDataFetcher::LoadEndpointFromFile(const std::string& path) {
    try {
        std::ifstream in(path);
        if (!in) return false;
        const nlohmann::json j = nlohmann::json::parse(in);
        if (!j.is_object() || !j.contains("recoveryEndpoint") || !j.at("recoveryEndpoint").is_string()) return false;
        // Reached only after the key and its type were checked, so each failing path leaves the
        // earlier endpoint in place.
        SetEndpoint(j.at("recoveryEndpoint").get<std::string>());
        return true;
    } catch (const std::exception&) {
        Logger.Error("The recovery settings could not be read: " + path);
        return false;
    }
}

std::string RecoveryDataFetcher::BuildUrl(std::uint32_t saveId) {
    std::string base = S().Endpoint;
    // The check is made on the base address, and an empty result is the signal to FetchAsync to
    // send nothing.
    if (base.empty() || !GameServices::VersionConfigUrl::IsFetchable(base)) return {};
    // Endpoints with and without a final slash give the same address; save 42 ends in
    // "RecoveryData/42.bin" either way.
    if (base.back() != '/') base += '/';
    return base + "RecoveryData/" + std::to_string(saveId) + ".bin";
}

Engine::Task<std::optional<std::vector<std::uint8_t>>> RecoveryDataFetcher::FetchAsync(std::uint32_t saveId) {
    const std::string url = BuildUrl(saveId);
    if (url.empty()) co_return std::nullopt;
    struct Response {
        bool Ok = false;
        std::string Body;
    };
    // The request runs on a worker and owns everything it touches; it is released there.
    std::function<Response()> get = [url] {
        Response r;
        Engine::WebRequestOptions options;
        options.ConnectTimeoutSeconds = TimeoutSeconds;
        options.TotalTimeoutSeconds = TimeoutSeconds;
        options.FollowRedirects = false;
        // The same limit as in TryVerify, so an oversized body is stopped at the download and not
        // only after it.
        options.MaxBodyBytes = static_cast<std::size_t>(GameServices::UserDataIO::MaxRecordFileSize);
        r.Ok = Engine::WebClient::Get(url, r.Body, options).Ok;
        return r;
    };
    Response response = co_await Engine::RunOnThreadPool(get);
    if (!response.Ok) co_return std::nullopt;
    // The body is copied byte for byte. An empty but successful answer gives an empty vector, not
    // none; TryVerify refuses it.
    co_return std::vector<std::uint8_t>(response.Body.begin(), response.Body.end());
}

std::shared_ptr<GameModels::UserData> RecoveryDataVerifier::TryVerify(const std::vector<std::uint8_t>& bytes) {
    // The size is checked first, so Create never has to parse an empty or oversized input.
    if (bytes.empty() || bytes.size() > GameServices::UserDataIO::MaxRecordFileSize) {
        Logger.Warning("The recovery copy was refused: its size is not that of a record (" + std::to_string(bytes.size()) +
                       " bytes).");
        return nullptr;
    }
    try {
        // Create reports a bad record by throwing; the catch turns that into null, so callers need
        // to test only the pointer.
        return GameModels::UserData::Create(bytes);
    } catch (const std::exception& e) {
        Logger.Exception(e);
        Logger.Warning("The recovery copy was refused: it is not a valid record.");
        return nullptr;
    }
}

}  // namespace GameFeature::SaveHistory
