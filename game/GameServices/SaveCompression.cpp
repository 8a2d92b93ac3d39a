/*
 * Converts bytes to a brotli stream and back, and bytes to Base64 text and back. The two layers do
 * not call each other, so a caller chains them: Compress then ToBase64 on the way out, FromBase64
 * then Decompress on the way in. Failures are reported differently: Compress and FromBase64 throw,
 * while Decompress returns an empty vector. The only mutable state is the test hook, kept per
 * engine runtime, so Compress needs a current runtime.
 */
#include "GameServices/SaveCompression.h"
#include "engine/Core/Runtime.h"

#include <array>

#include <brotli/decode.h>
#include <brotli/encode.h>

namespace GameServices {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time: 'A' gives 0, 'a' 26, '0' 52 and '/' 63. Other bytes give
// -1, including '=', which FromBase64 handles before it looks here.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto DecodeTable = MakeDecodeTable();

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The test hook's setting in the current runtime.
struct EncoderHook {
    bool _failEncoderForTests = false;
};
EncoderHook& S() { return Engine::Runtime::Current().Get<EncoderHook>(); }

}  // namespace


void SaveCompression::SetEncoderFailureForTests(bool fail) { S()._failEncoderForTests = fail; }

std::vector<std::uint8_t> SaveCompression::Compress(std::span<const std::uint8_t> bytes) {
    // The worst-case size lets the one-shot encoder finish in a single call. The bound is 0 when
    // it would overflow, which the empty test below turns into a failure; for empty input it is
    // still above 0.
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
    // Goes in as the capacity of out and comes back as the bytes written, which the final resize
    // uses to cut the buffer down.
    std::size_t size = out.size();
    const bool ok = !S()._failEncoderForTests && !out.empty() && BrotliEncoderCompress(Quality, WindowBits, BROTLI_MODE_GENERIC, bytes.size(),
                                                          bytes.data(), &size, out.data()) == BROTLI_TRUE;
    if (!ok) {
        const std::string message = "세이브 데이터를 압축하지 못했습니다: length=" + std::to_string(bytes.size());
        Logger.Error(message);
        throw SaveCompressionException(message);
    }
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> SaveCompression::Decompress(std::span<const std::uint8_t> compressed, std::size_t maxBytes) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return {};
    // Frees the decoder on every return below, and also when growing the output throws.
    struct Destroy {
        BrotliDecoderState* S;
        ~Destroy() { BrotliDecoderDestroyInstance(S); }
    } destroy{state};

    std::vector<std::uint8_t> out;
    std::size_t availableIn = compressed.size();
    const std::uint8_t* nextIn = compressed.data();
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        // The output window starts afresh on each turn, while availableIn and nextIn carry over so
        // that decoding resumes where it stopped.
        std::size_t availableOut = chunk.size();
        std::uint8_t* nextOut = chunk.data();
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        // Checked before the append, so out never exceeds maxBytes and the subtraction cannot
        // wrap. With a limit of 20000, a first chunk of 16384 leaves 3616, and a second of 5000 is
        // refused.
        if (static_cast<std::size_t>(nextOut - chunk.data()) > maxBytes - out.size()) {
            Logger.Error("refused a compressed save of " + std::to_string(compressed.size()) +
                         " bytes: it decompresses to more than the limit of " + std::to_string(maxBytes) + " bytes");
            return {};
        }
        out.insert(out.end(), chunk.data(), nextOut);
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            // The stream is the whole input: bytes after it make it something else.
            if (availableIn != 0) return {};
            return out;
        }
        // The whole input was offered on the first call, so a full chunk is the only reason to go
        // round again.
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        // An error, or the input ended inside the stream.
        return {};
    }
}

std::string SaveCompression::ToBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes form 24 bits, read as four 6-bit indexes from the top: 77, 97, 110 give 19,
        // 22, 5, 46, which is "TWFu".
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += Alphabet[(n >> 18) & 63];
        text += Alphabet[(n >> 12) & 63];
        text += Alphabet[(n >> 6) & 63];
        text += Alphabet[n & 63];
    }
    // One leftover byte needs two characters and two leftover bytes need three, with '=' filling
    // the quartet: 77 gives "TQ==", and 77, 97 give "TWE=".
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t n = bytes[i] << 16;
        text += Alphabet[(n >> 18) & 63];
        text += Alphabet[(n >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text += Alphabet[(n >> 18) & 63];
        text += Alphabet[(n >> 12) & 63];
        text += Alphabet[(n >> 6) & 63];
        text += '=';
    }
    return text;
}

std::vector<std::uint8_t> SaveCompression::FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text)
        if (!IsBlank(c)) clean += c;
    // Measured after the blanks are gone, so wrapped text passes. Empty text passes too and gives
    // no bytes.
    if (clean.size() % 4 != 0)
        throw Core::FormatException("The input is not a valid Base-64 string: its length is not a multiple of 4.");

    std::vector<std::uint8_t> bytes;
    bytes.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            if (c == '=') {
                // Padding only at the end of the last quartet, at most two.
                if (!last || k < 2) throw Core::FormatException("The input is not a valid Base-64 string: misplaced padding.");
                ++padding;
                // Padding still shifts, so the real bits end up in the same places as in a full
                // quartet and the byte extraction below needs no special case.
                n <<= 6;
                continue;
            }
            // Rejects a character that follows padding inside the quartet, as in "TQ=A".
            if (padding != 0) throw Core::FormatException("The input is not a valid Base-64 string: misplaced padding.");
            // The cast matters where char is signed: a byte above 127 would otherwise be a
            // negative index.
            const std::int8_t v = DecodeTable[static_cast<unsigned char>(c)];
            if (v < 0) throw Core::FormatException("The input is not a valid Base-64 string: a character outside the alphabet.");
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        bytes.push_back(static_cast<std::uint8_t>(n >> 16));
        // Each '=' stands for one byte less: "TWE=" yields two bytes and "TQ==" one.
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(n));
    }
    return bytes;
}

}  // namespace GameServices
