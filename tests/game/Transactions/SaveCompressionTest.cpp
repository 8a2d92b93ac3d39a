// The compressed save text: brotli with the fixed settings, read back by Debian's
// brotli tool; Base64 by the RFC's vectors; refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameServices/SaveCompression.h"
#include "engine/Core/Log.h"

using GameServices::SaveCompression;
namespace fs = std::filesystem;

namespace {

// A buffer shaped a little like a save: repeated structs and some noise.
std::vector<std::uint8_t> SampleBuffer(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential generator; the unsigned product wraps modulo 2^32, which is well
        // defined. The fixed seed gives the same bytes on every run.
        x = x * 1103515245u + 12345u;
        // Of every 32 bytes the first 20 are the values 0 to 19 and the other 12 are the top byte
        // of x, so part of the buffer repeats and part hardly compresses.
        bytes[i] = i % 32 < 20 ? static_cast<std::uint8_t>(i % 32) : static_cast<std::uint8_t>(x >> 24);
    }
    // The size must be at least 1, since back() on an empty vector is undefined. A buffer of size
    // 1 is just this byte.
    bytes.back() = 10;  // the version byte
    return bytes;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(SaveCompressionTest, RoundTripAndTheStreamHeader) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{5000}, std::size_t{300000}}) {
        // Names the size in the message of a failing check.
        SCOPED_TRACE(size);
        const auto buffer = SampleBuffer(size);
        const auto compressed = SaveCompression::Compress(buffer);
        EXPECT_FALSE(compressed.empty());
        EXPECT_EQ(SaveCompression::Decompress(compressed), buffer);
        EXPECT_EQ(SaveCompression::FromBase64(SaveCompression::ToBase64(compressed)), compressed);
    }
    // A window of 2^19 bytes: the stream starts with the bits 1 then 010 (WBITS 17 + 2).
    const auto compressed = SaveCompression::Compress(SampleBuffer(300000));
    // The first bit of the stream is the lowest bit of the byte: 1 + (2 << 1) = 5. The mask drops
    // the upper four bits, which already belong to what follows the window size.
    EXPECT_EQ(compressed[0] & 0x0F, 0x05);
    // Even an empty buffer makes a real stream, never an empty payload.
    const auto empty = SaveCompression::Compress({});
    // This check is needed beside the next one, because Decompress also returns an empty buffer
    // for input it refuses.
    EXPECT_FALSE(empty.empty());
    EXPECT_TRUE(SaveCompression::Decompress(empty).empty());
}

TEST(SaveCompressionTest, DebiansBrotliToolDecodesOurStream) {
    // The shell returns 0 only if it finds the tool; without it the test is skipped, not failed.
    if (std::system("command -v brotli > /dev/null 2>&1") != 0) GTEST_SKIP() << "brotli is not installed";
    const fs::path dir = fs::path(ZEL_BINARY_DIR) / "test-brotli";
    fs::create_directories(dir);
    const auto buffer = SampleBuffer(20000);
    const auto compressed = SaveCompression::Compress(buffer);
    {
        // The stream lives in its own block so that it is closed, and its last bytes written out,
        // before the tool opens the file.
        std::ofstream file(dir / "save.br", std::ios::binary);
        file.write(reinterpret_cast<const char*>(compressed.data()), static_cast<std::streamsize>(compressed.size()));
    }
    // Output left by an earlier run must not be mistaken for the result of this one.
    fs::remove(dir / "save.bin");
    const std::string command = "brotli -d -f -o '" + (dir / "save.bin").string() + "' '" + (dir / "save.br").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream out(dir / "save.bin", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
    // iterators read every byte, whitespace included.
    const std::vector<std::uint8_t> decoded((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(decoded, buffer);
    fs::remove_all(dir);
}

TEST(SaveCompressionTest, AnEncoderFailureIsReportedNotSentEmpty) {
    // The switch is static and stays on until it is turned off, so it must be reset before other
    // tests compress. EXPECT_THROW does not end the test on failure, so the reset below still
    // runs.
    SaveCompression::SetEncoderFailureForTests(true);
    Engine::LogCapture log;
    EXPECT_THROW(SaveCompression::Compress(SampleBuffer(100)), GameServices::SaveCompressionException);
    SaveCompression::SetEncoderFailureForTests(false);
    // The logged length is that of the uncompressed input.
    EXPECT_TRUE(log.Contains("[UserDataCompressor] 세이브 데이터를 압축하지 못했습니다: length=100"));
}

TEST(SaveCompressionTest, WhatIsNotOneWholeStreamDecompressesToNothing) {
    const auto compressed = SaveCompression::Compress(SampleBuffer(5000));
    auto truncated = compressed;
    // Half a stream, which stops before its end.
    truncated.resize(truncated.size() / 2);
    auto trailing = compressed;
    // A complete stream with one byte too many: it is refused as a whole instead of the extra byte
    // being ignored.
    trailing.push_back(0);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, Bytes("not a brotli stream at all"), truncated, trailing, {0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SaveCompression::Decompress(cases[i]).empty());
    }
}

TEST(SaveCompressionTest, Base64) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // The lengths 0 to 6 cover each padding case, two signs, one and none, in both directions.
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(SaveCompression::ToBase64(Bytes(plain)), encoded);
        EXPECT_EQ(SaveCompression::FromBase64(encoded), Bytes(plain));
    }
    // The 24 bits split into the sextets 62, 63, 62, 63, the two places where the standard
    // alphabet has "+" and "/" and the URL variant differs.
    EXPECT_EQ(SaveCompression::ToBase64(std::vector<std::uint8_t>{0xFB, 0xFF, 0xBF}), "+/+/");
    EXPECT_EQ(SaveCompression::FromBase64("Zm9v\r\nYmFy "), Bytes("foobar"));  // blanks are skipped

    // In turn: missing padding, a character outside the alphabet, too much padding, data after the
    // padding, padding in the middle and padding at the start.
    for (const char* bad : {"Zm9", "Zm9v!mFy", "Z===", "Zg==Zg==", "Zm=v", "=Zm9"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SaveCompression::FromBase64(bad), Core::FormatException);
    }
}

TEST(SaveCompressionTest, OutputBeyondTheLimitIsRefused) {
    const std::vector<std::uint8_t> zeros(1000, 0);
    const auto small = SaveCompression::Compress(zeros);
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999.
    EXPECT_EQ(SaveCompression::Decompress(small, 1000), zeros) << "exactly at the limit";
    {
        Engine::LogCapture log;
        // The caller gets the same empty result as for a broken stream; the log line is what tells
        // the two apart.
        EXPECT_TRUE(SaveCompression::Decompress(small, 999).empty());
        EXPECT_TRUE(log.Contains("[UserDataCompressor] refused a compressed save of " + std::to_string(small.size()) +
                                 " bytes: it decompresses to more than the limit of 999 bytes"));
    }
    // A small stream that inflates past the default limit.
    const std::vector<std::uint8_t> huge(SaveCompression::MaxDecompressedBytes + 1, 0);
    const auto bomb = SaveCompression::Compress(huge);
    // The payload is tiny compared with its contents, so its own size gives no warning; the limit
    // has to apply to the output.
    EXPECT_LT(bomb.size(), 100000u);
    Engine::LogCapture log;
    EXPECT_TRUE(SaveCompression::Decompress(bomb).empty());
    EXPECT_TRUE(log.Contains("decompresses to more than the limit of " + std::to_string(SaveCompression::MaxDecompressedBytes)));
}
