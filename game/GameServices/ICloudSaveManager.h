#pragma once
// The cloud copy of the player record (the saved game "Data.bin"): its storage
// provider, and the manager that turns a save id and save bytes into the cloud text
// and back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Tasks/Task.h"

namespace GameServices {

class ICloudStorageProvider {
public:
    virtual ~ICloudStorageProvider() = default;
    virtual bool Enabled() const = 0;
    // The cloud text, or none.
    virtual std::optional<std::string> GetUserData() const = 0;
    virtual Engine::Task<bool> SetUserDataAsync(std::string value) = 0;
};

// The cloud side as read: the save id, and a function that decodes the record's
// bytes when called (none when there is no cloud record).
struct CloudUserData {
    std::uint32_t SaveId = 0;
    std::function<std::vector<std::uint8_t>()> Bytes;
};

class ICloudSaveManager {
public:
    virtual ~ICloudSaveManager() = default;
    virtual bool Enabled() const = 0;
    virtual const std::shared_ptr<ICloudStorageProvider>& Provider() const = 0;
    virtual CloudUserData GetUserData() const = 0;
    // False at once when cloud saving is off or an upload is still running.
    virtual Engine::Task<bool> SetUserDataAsync(std::uint32_t saveId, std::vector<std::uint8_t> userData) = 0;
};

}  // namespace GameServices
