// Decoding pictures from bytes: what is refused, and with which message.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Assets/AssetError.h"
#include "engine/Assets/Texture2D.h"

namespace {

using Engine::AssetError;
using Engine::Texture2D;

// Writes the highest byte first, as PNG requires: 16385 (0x4001) becomes 00 00 40 01.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends one PNG chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the checksum covers type and data, which is why start is taken after the length has
// been written.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A well-formed PNG start for an 8-bit RGBA picture of the given size (no pixels).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", {});
    Chunk(png, "IEND", {});
    return png;
}

// Returns an empty text when decoding succeeds, which fails the comparison with any expected
// message.
std::string DecodeError(const std::vector<std::uint8_t>& bytes) {
    try {
        Texture2D::Decode(bytes, "probe");
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(Texture2DDecodeTest, RefusedBytesNameThePictureAndTheReason) {
    // The oversized pictures have valid chunks and checksums, so it is their size that gets them
    // refused. The 2 x 2 one has an acceptable size and fails later, for lack of pixel data.
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Message;
    } cases[] = {
        {"empty", {}, "picture 'probe' is empty"},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}, "picture 'probe' cannot be decoded"},
        {"wider than any texture", PngHeader(16385, 1), "picture 'probe' has an unsupported size"},
        {"taller than any texture", PngHeader(1, 100000), "picture 'probe' has an unsupported size"},
        {"header without pixels", PngHeader(2, 2), "picture 'probe' cannot be decoded"},
    };
    for (const auto& c : cases) {
        const std::string error = DecodeError(c.Bytes);
        // A search limited to position 0 finds the message only as a prefix; details may follow
        // it.
        EXPECT_EQ(error.rfind(c.Message, 0), 0u) << c.Name << ": " << error;
    }
}

}  // namespace
