#pragma once
// The byte side of the compressed save text: one brotli stream (RFC 7932) made with
// quality 9, a 2^19-byte window, the block size left to the encoder and the generic
// mode, nothing before or after it; and standard Base64 (RFC 4648 alphabet, padding,
// no line breaks).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"

namespace GameServices {

// The encoder could not compress the buffer. Nothing is sent in its place.
class SaveCompressionException : public Core::Exception {
public:
    explicit SaveCompressionException(const std::string& message) : Core::Exception(message) {}
};

class SaveCompression {
public:
    static inline const Core::DebugLogger Logger{"UserDataCompressor"};

    static constexpr int Quality = 9;
    static constexpr int WindowBits = 19;
    static constexpr int BlockBits = 0;

    // Throws SaveCompressionException (after logging it) when the encoder fails.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> bytes);
    // Far above any save buffer (tens of kilobytes): a small stream cannot make the
    // decoder fill the memory.
    static constexpr std::size_t MaxDecompressedBytes = std::size_t{64} << 20;

    // The decompressed bytes of exactly one stream; an empty array when the input is
    // not one whole brotli stream (truncated, damaged, or followed by other bytes) or
    // when it would decompress to more than `maxBytes` (logged).
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> compressed,
                                                std::size_t maxBytes = MaxDecompressedBytes);

    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    // Blanks (space, tab, CR, LF) are skipped; any other character outside the
    // alphabet, misplaced padding or a length that is not a multiple of 4 throws
    // Core::FormatException.
    static std::vector<std::uint8_t> FromBase64(std::string_view text);

    // Test hook: makes the encoder report failure, as it would without memory.
    static void SetEncoderFailureForTests(bool fail);
};

}  // namespace GameServices
