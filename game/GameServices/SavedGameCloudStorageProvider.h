#pragma once
// The connection to the platform's cloud saved game "Data.bin": waits 3 s, then for
// the player to be signed in (polling every 5 s), opens the saved game (retrying every
// 10 s), reads its text once unless it is new (retrying every 10 s), and only then
// reports itself enabled. Writes commit the text with the description "placeholder".
// Purge stops and forgets everything; ForceInitialize starts over. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "Core/DebugLogger.h"
#include "GameServices/ICloudSaveManager.h"
#include "engine/Platform/SavedGameService.h"
#include "engine/Tasks/CancellationToken.h"

namespace GameServices {

class ISocialPlatformManager;

class SavedGameCloudStorageProvider final : public ICloudStorageProvider,
                                            public std::enable_shared_from_this<SavedGameCloudStorageProvider> {
public:
    static inline const Core::DebugLogger Logger{"SavedGameCloudStorageProvider"};
    static constexpr const char* SavedGameName = "Data.bin";
    static constexpr const char* Description = "placeholder";
    static constexpr double StartDelaySeconds = 3;
    static constexpr double SignInPollSeconds = 5;
    static constexpr double RetrySeconds = 10;

    // Made and connecting.
    static std::shared_ptr<SavedGameCloudStorageProvider> Create(std::shared_ptr<Engine::ISavedGameService> service,
                                                                 std::shared_ptr<ISocialPlatformManager> social);
    ~SavedGameCloudStorageProvider() override;

    bool Enabled() const override { return _enabled; }
    std::optional<std::string> GetUserData() const override { return _userData; }
    // The cached text follows the request at once, before the write is known to work.
    Engine::Task<bool> SetUserDataAsync(std::string value) override;

    void ForceInitialize();
    void Purge();

private:
    SavedGameCloudStorageProvider(std::shared_ptr<Engine::ISavedGameService> service,
                                  std::shared_ptr<ISocialPlatformManager> social);
    void StartInitialize();
    Engine::Task<void> InitializeAsync(Engine::CancellationToken token);
    Engine::Task<void> Internal_InitializeAsync(Engine::CancellationToken token);
    Engine::Task<bool> Internal_SetUserDataAsync(std::string value, Engine::CancellationToken token);

    std::shared_ptr<Engine::ISavedGameService> _service;
    std::shared_ptr<ISocialPlatformManager> _social;
    bool _enabled = false;
    std::optional<Engine::SavedGameMetadata> _metadata;
    std::optional<std::string> _userData;
    Engine::CancellationTokenSource _cts;
};

}  // namespace GameServices
