#pragma once
// The live player record as a short text for the help mail and the support upload:
// its version-10 save buffer compressed into one brotli stream, then Base64. Reading
// such a text back gives a record again. Main thread only (the record's writer uses one
// shared builder).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GameModels/UserData.h"
#include "GameServices/SaveCompression.h"

namespace GameServices {

class UserDataCompressor {
public:
    // The record's buffer, compressed. A failure of the encoder throws
    // SaveCompressionException rather than giving an empty payload.
    static std::vector<std::uint8_t> Compress(const GameModels::UserData& userData) {
        return SaveCompression::Compress(userData.Flat());
    }
    static std::string CompressToBase64(const GameModels::UserData& userData) {
        return SaveCompression::ToBase64(Compress(userData));
    }

    // An empty array when the bytes are not one whole brotli stream.
    static std::vector<std::uint8_t> DecompressToBuffer(std::span<const std::uint8_t> compressed) {
        return SaveCompression::Decompress(compressed);
    }
    // Throws the record's format error for what is not a save (an empty buffer
    // included).
    static std::shared_ptr<GameModels::UserData> Decompress(std::span<const std::uint8_t> compressed) {
        return GameModels::UserData::Create(DecompressToBuffer(compressed));
    }
    // Text that is not Base64 throws Core::FormatException.
    static std::vector<std::uint8_t> DecompressFromBase64ToBuffer(std::string_view text) {
        return DecompressToBuffer(SaveCompression::FromBase64(text));
    }
    static std::shared_ptr<GameModels::UserData> DecompressFromBase64(std::string_view text) {
        return GameModels::UserData::Create(DecompressFromBase64ToBuffer(text));
    }
};

}  // namespace GameServices
