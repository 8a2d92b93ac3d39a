#pragma once
// The recovery copy of a save that the makers may have placed on the recovery storage:
// "<endpoint>RecoveryData/<save id>.bin". The endpoint is a setting (empty: the
// download is off, which is the default); only an https address (or plain http on
// this machine's loopback, for tests) is fetched, redirects are refused, and the body
// may not be larger than a record file. The bytes that come back are outside input:
// RecoveryDataVerifier decides whether they are a record at all before anything
// shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::SaveHistory {

class RecoveryDataFetcher {
public:
    static inline const Core::DebugLogger Logger{"RecoveryDataFetcher"};
    static constexpr long TimeoutSeconds = 10;

    // The base address of the recovery storage; empty turns the download off.
    static void SetEndpoint(std::string baseUrl);
    static std::string Endpoint();
    // Reads "recoveryEndpoint" from a JSON settings file; false (and the endpoint
    // unchanged) for a missing or bad file or a missing key. The address is not logged.
    static bool LoadEndpointFromFile(const std::string& path);
    // The address for a save, or empty when the endpoint is unset or not a safe one.
    static std::string BuildUrl(std::uint32_t saveId);

    // The body's bytes, or none on any failure (no endpoint, network error, error
    // status, time-out, a redirect, a body over the size limit); failures are not logged.
    static Engine::Task<std::optional<std::vector<std::uint8_t>>> FetchAsync(std::uint32_t saveId);
};

class RecoveryDataVerifier {
public:
    static inline const Core::DebugLogger Logger{"RecoveryDataVerifier"};
    // The record the bytes hold when they are within the size limit of a record file
    // and pass the save verifier and the range checks; otherwise none (logged).
    static std::shared_ptr<GameModels::UserData> TryVerify(const std::vector<std::uint8_t>& bytes);
};

}  // namespace GameFeature::SaveHistory
