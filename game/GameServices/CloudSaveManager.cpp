/*
 * Moves the save between the game and a storage provider as one line of text. Reading fetches the
 * provider's text and splits it in DecodeContents, which leaves the Base64 work to the returned
 * function; writing encodes on the thread pool, then awaits the provider's upload. _isSaving turns
 * away a second upload while one is under way.
 */
#include "GameServices/CloudSaveManager.h"

#include <charconv>

#include "GameServices/SaveCompression.h"
#include "GameServices/SavedGameCloudStorageProvider.h"
#include "GameServices/SocialPlatformManager.h"
#include "engine/Platform/SavedGameService.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameServices {

CloudSaveManager::CloudSaveManager() : CloudSaveManager(CreateStorageProvider()) {}

CloudSaveManager::CloudSaveManager(std::shared_ptr<ICloudStorageProvider> provider)
    : _cloudStorageProvider(std::move(provider)) {}

std::shared_ptr<ICloudStorageProvider> CloudSaveManager::CreateStorageProvider() {
    const auto& social = SocialPlatformProvider::Instance();
    auto service = std::make_shared<Engine::LocalSavedGameService>(Engine::LocalSavedGameService::DefaultFolder(),
                                                                   social->SignIn());
    return SavedGameCloudStorageProvider::Create(std::move(service), social);
}

bool CloudSaveManager::Enabled() const { return _cloudStorageProvider && _cloudStorageProvider->Enabled(); }

CloudUserData CloudSaveManager::GetUserData() const {
    if (!Enabled()) return {};
    auto text = _cloudStorageProvider->GetUserData();
    if (!text || text->empty()) return {};
    return DecodeContents(std::move(*text));
}

CloudUserData CloudSaveManager::DecodeContents(std::string contents) {
    // Holds its own copy of the text, so the returned function still works after this call has
    // ended.
    auto raw = [contents] { return std::vector<std::uint8_t>(contents.begin(), contents.end()); };
    const std::size_t colon = contents.find(':');
    std::uint32_t saveId = 0;
    // The first non-digit must be the colon itself, and not at position 0. "42:QUJD" passes with
    // both at 2; "4x:QUJD" fails with 1 against 2, and ":QUJD" fails for its empty id.
    const bool digitsOnly = colon != std::string::npos && colon > 0 &&
                            contents.find_first_not_of("0123456789") == colon;
    if (contents.size() > MaxContentsLength || !digitsOnly) return {0, raw};
    const auto [end, error] = std::from_chars(contents.data(), contents.data() + colon, saveId);
    // Catches ids too large for 32 bits: 4294967296 is all digits but out of range.
    if (error != std::errc() || end != contents.data() + colon) return {0, raw};
    return {saveId, [contents, colon, raw] {
                // The id has been returned by the time this runs, so a decoding failure changes
                // only the bytes, which become the whole text with its id prefix.
                try {
                    return SaveCompression::FromBase64(std::string_view(contents).substr(colon + 1));
                } catch (const std::exception& e) {
                    Logger.Exception(e);
                    return raw();
                }
            }};
}

// Id 42 with the bytes of "ABC" gives "42:QUJD", which DecodeContents splits back.
std::string CloudSaveManager::EncodeContents(std::uint32_t saveId, std::span<const std::uint8_t> bytes) {
    return std::to_string(saveId) + ":" + SaveCompression::ToBase64(bytes);
}

Engine::Task<bool> CloudSaveManager::SetUserDataAsync(std::uint32_t saveId, std::vector<std::uint8_t> userData) {
    if (!Enabled() || _isSaving) co_return false;
    // Null when no shared_ptr owns the manager; its owner must then keep it alive until the task
    // ends.
    auto self = weak_from_this().lock();  // kept alive while the upload runs, when shared
    auto provider = _cloudStorageProvider;
    _isSaving = true;
    bool result = false;
    try {
        // The text is made off the main thread from a copy the worker owns alone.
        // (The task is made before it is awaited: a temporary inside a co_await
        // expression is destroyed twice by this compiler.)
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(userData));
        Engine::Task<std::string> encoding = Engine::RunOnThreadPool([saveId, bytes] { return EncodeContents(saveId, *bytes); });
        std::string text = co_await encoding;
        Engine::Task<bool> upload = provider->SetUserDataAsync(std::move(text));
        result = co_await upload;
    } catch (const std::exception& e) {
        Logger.Exception(e);
        result = false;
    }
    // Reached after a caught failure too, so a failed upload does not block the next one.
    _isSaving = false;
    co_return result;
}

}  // namespace GameServices
