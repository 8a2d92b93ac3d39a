#pragma once
// The game's side of the cloud copy. The cloud text is the save id in decimal, ":",
// and the standard Base64 of the save bytes (RFC 4648, padded, no line breaks). One
// upload runs at a time; its Base64 is made on a worker thread and the upload goes on
// on the main loop. One manager per run.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameServices/ICloudSaveManager.h"

namespace GameServices {

class CloudSaveManager final : public ICloudSaveManager, public std::enable_shared_from_this<CloudSaveManager> {
public:
    static inline const Core::DebugLogger Logger{"CloudSaveManager"};
    // A cloud text longer than this is not a record of ours.
    static constexpr std::size_t MaxContentsLength = 8u << 20;

    // With the provider of CreateStorageProvider.
    CloudSaveManager();
    explicit CloudSaveManager(std::shared_ptr<ICloudStorageProvider> provider);

    // The saved-game provider over the local cloud folder and the sign-in of the run.
    static std::shared_ptr<ICloudStorageProvider> CreateStorageProvider();

    bool Enabled() const override;
    const std::shared_ptr<ICloudStorageProvider>& Provider() const override { return _cloudStorageProvider; }
    // (0, none) while off or when the cloud text is empty.
    CloudUserData GetUserData() const override;
    Engine::Task<bool> SetUserDataAsync(std::uint32_t saveId, std::vector<std::uint8_t> userData) override;
    bool IsSaving() const { return _isSaving; }

    // The save id is the text before the first ":" as an unsigned decimal number; the
    // bytes function decodes the Base64 after it. A text that is not of this form (no
    // ":", a save id that is not a number, text that is not Base64, far too long)
    // gives save id 0 and a function returning the text's own bytes, which no record
    // loader accepts: the caller archives them as a faulted copy.
    static CloudUserData DecodeContents(std::string contents);
    static std::string EncodeContents(std::uint32_t saveId, std::span<const std::uint8_t> bytes);

private:
    std::shared_ptr<ICloudStorageProvider> _cloudStorageProvider;
    bool _isSaving = false;
};

}  // namespace GameServices
