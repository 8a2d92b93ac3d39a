#pragma once
// Small file helpers. WriteAtomic writes a temporary file beside the target, flushes
// it and renames it over the target, so a crash leaves either the old or the new
// file, never a torn one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    // Creates missing parent folders. Returns false (and leaves the target as it
    // was) when anything fails.
    static bool WriteAtomic(const std::filesystem::path& path, const void* data, std::size_t size);
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text) {
        return WriteAtomic(path, text.data(), text.size());
    }
    static bool WriteAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        return WriteAtomic(path, bytes.data(), bytes.size());
    }

    // Test hook: called after the temporary file is written and before the rename;
    // returning false makes the write fail there, as a crash would.
    static void SetBeforeRenameHookForTests(std::function<bool(const std::filesystem::path& temp)> hook);
};

}  // namespace Engine
