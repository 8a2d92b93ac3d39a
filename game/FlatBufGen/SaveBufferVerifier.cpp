/*
 * Holds the parts of the save buffer check that do not depend on the table type, so the template
 * passes in only a function that verifies its own table.
 */
#include "FlatBufGen/SaveBufferVerifier.h"

namespace FlatBufGen::Detail {

bool IsAlignedInMemory(std::span<const std::uint8_t> bytes) {
    // An address ending in hex 4 leaves remainder 4 and is refused.
    return reinterpret_cast<std::uintptr_t>(bytes.data()) % SaveBufferAlignment == 0;
}

// Fills reason only on refusal; on success it keeps its earlier text.
bool RunVerifier(std::span<const std::uint8_t> bytes, bool (*verify)(flatbuffers::Verifier&), std::string& reason) {
    // The verifier itself asserts on sizes at or above this limit.
    if (bytes.size() >= FLATBUFFERS_MAX_BUFFER_SIZE) {
        reason = "the buffer is too large";
        return false;
    }
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    if (!verify(verifier)) {
        reason = "the buffer is not a well-formed table of its schema version (offsets, sizes or alignment)";
        return false;
    }
    return true;
}

}  // namespace FlatBufGen::Detail
