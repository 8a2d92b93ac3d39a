/*
 * Keeps an in-memory copy of one cloud saved game's text and commits new text to it. Start-up runs
 * in the background as a chain of delays and service calls, and the chain stops once the token of
 * _cts is cancelled. It leaves behind the metadata and the text, and then sets the enabled flag.
 * Writes reuse that metadata while it is open. Purge cancels whatever is running under the current
 * token, and ForceInitialize needs a fresh token source before it can start the chain again.
 */
#include "GameServices/SavedGameCloudStorageProvider.h"

#include "GameServices/ISocialPlatformManager.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"

namespace GameServices {

using Engine::CancellationToken;
using Engine::DelayType;

SavedGameCloudStorageProvider::SavedGameCloudStorageProvider(std::shared_ptr<Engine::ISavedGameService> service,
                                                             std::shared_ptr<ISocialPlatformManager> social)
    : _service(std::move(service)), _social(std::move(social)) {}

std::shared_ptr<SavedGameCloudStorageProvider> SavedGameCloudStorageProvider::Create(
    std::shared_ptr<Engine::ISavedGameService> service, std::shared_ptr<ISocialPlatformManager> social) {
    // The constructor is private, which std::make_shared cannot reach, so the object is made with
    // new.
    std::shared_ptr<SavedGameCloudStorageProvider> provider(
        new SavedGameCloudStorageProvider(std::move(service), std::move(social)));
    provider->StartInitialize();
    return provider;
}

// The running loop checks the token after every wait before it touches this object.
SavedGameCloudStorageProvider::~SavedGameCloudStorageProvider() {
    if (!_cts.IsCancellationRequested()) _cts.Cancel();
}

void SavedGameCloudStorageProvider::StartInitialize() { InitializeAsync(_cts.Token()).Forget(); }

Engine::Task<void> SavedGameCloudStorageProvider::InitializeAsync(CancellationToken token) {
    try {
        co_await Internal_InitializeAsync(token);
    } catch (const Engine::OperationCanceledException&) {
    } catch (...) {
        // The task is started with Forget, so nobody awaits it and an error has to be reported
        // here. A cancellation is the normal way to stop and is dropped silently.
        Engine::Tasks::ReportUnhandledException(std::current_exception());
    }
}

Engine::Task<void> SavedGameCloudStorageProvider::Internal_InitializeAsync(CancellationToken token) {
    auto service = _service;  // lives as long as the calls to it
    co_await Engine::Delay(StartDelaySeconds, DelayType::Unscaled, token);
    while (!_social->IsAuthenticated()) co_await Engine::Delay(SignInPollSeconds, DelayType::Unscaled, token);

    bool isNewSaveFile = false;
    for (;;) {
        auto opened = co_await service->OpenAsync(SavedGameName, Engine::SavedGameDataSource::ReadNetworkOnly,
                                                  Engine::SavedGameConflictPolicy::UseStoredVersion);
        token.ThrowIfCancellationRequested();
        if (opened) {
            _metadata = *opened;
            // Commits here pass the non-empty Description, so an empty one is taken as a saved
            // game with nothing written yet, and the read below is skipped.
            isNewSaveFile = opened->Description.empty();
            break;
        }
        co_await Engine::Delay(RetrySeconds, DelayType::Unscaled, token);
    }
    if (isNewSaveFile) {
        _enabled = true;
        co_return;
    }
    for (;;) {
        auto bytes = co_await service->ReadAsync(*_metadata);
        token.ThrowIfCancellationRequested();
        if (bytes) {
            _userData = std::string(bytes->begin(), bytes->end());
            break;
        }
        co_await Engine::Delay(RetrySeconds, DelayType::Unscaled, token);
    }
    // Set only once the text has been read, so a caller that sees Enabled() true does not mistake
    // a copy still on its way for an empty cloud.
    _enabled = true;
}

Engine::Task<bool> SavedGameCloudStorageProvider::SetUserDataAsync(std::string value) {
    try {
        co_return co_await Internal_SetUserDataAsync(std::move(value), _cts.Token());
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    }
}

Engine::Task<bool> SavedGameCloudStorageProvider::Internal_SetUserDataAsync(std::string value, CancellationToken token) {
    // Holds this object through the waits, so the destructor cannot run in the middle of a write;
    // a cancellation then comes from Purge or ForceInitialize and makes the result false.
    auto self = shared_from_this();
    auto service = _service;
    _userData = value;
    if (!_metadata || !_metadata->IsOpen) {
        auto opened = co_await service->OpenAsync(SavedGameName, Engine::SavedGameDataSource::ReadCacheOrNetwork,
                                                  Engine::SavedGameConflictPolicy::UseStoredVersion);
        token.ThrowIfCancellationRequested();
        if (!opened) co_return false;
        _metadata = *opened;
    }
    auto committed = co_await service->CommitAsync(*_metadata, std::vector<std::uint8_t>(value.begin(), value.end()),
                                                   Description);
    token.ThrowIfCancellationRequested();
    if (!committed) co_return false;
    // The commit hands back new metadata. The next write checks IsOpen on it and opens the saved
    // game again if it is closed.
    _metadata = *committed;
    co_return true;
}

void SavedGameCloudStorageProvider::Purge() {
    _enabled = false;
    _metadata.reset();
    _userData.reset();
    if (!_cts.IsCancellationRequested()) _cts.Cancel();
}

void SavedGameCloudStorageProvider::ForceInitialize() {
    Purge();
    _cts.Dispose();
    // Purge has cancelled the old source, and a cancelled source stays cancelled, so the new run
    // needs its own. Work still waiting holds the old token and ends at its next check.
    _cts = Engine::CancellationTokenSource();
    StartInitialize();
}

}  // namespace GameServices
