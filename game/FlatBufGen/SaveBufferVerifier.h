#pragma once
// Checks a save buffer from outside (file, cloud copy, archive, download) before any
// field is read: flatbuffers::Verifier over the root table of the version, then the
// alignments that the verifier leaves unchecked (elements of 8-byte vectors), so that
// every later read stays inside the buffer and is aligned.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FlatBufGen/SaveSchema.h"

namespace FlatBufGen {

// The alignment that a buffer must have in memory to be read in place.
inline constexpr std::size_t SaveBufferAlignment = 8;

namespace Detail {
bool IsAlignedInMemory(std::span<const std::uint8_t> bytes);
bool RunVerifier(std::span<const std::uint8_t> bytes, bool (*verify)(flatbuffers::Verifier&), std::string& reason);

template <class V>
bool ElementsAligned(const std::uint8_t* base, const V* vector, std::size_t alignment) {
    // An empty vector has no element to read (the builder does not align those).
    if (!vector || vector->size() == 0) return true;
    const auto offset = static_cast<std::size_t>(vector->Data() - base);
    return offset % alignment == 0;
}
}  // namespace Detail

// The root table of TTable in bytes, or nullptr with the reason when the buffer is
// not a sound buffer of that table. The bytes must start at an address aligned to
// SaveBufferAlignment (a refused buffer says so).
template <class TTable>
const TTable* VerifySaveBuffer(std::span<const std::uint8_t> bytes, std::string& reason) {
    if (!Detail::IsAlignedInMemory(bytes)) {
        reason = "the buffer does not start at an 8-byte aligned address";
        return nullptr;
    }
    auto verify = [](flatbuffers::Verifier& v) { return v.VerifyBuffer<TTable>(nullptr); };
    if (!Detail::RunVerifier(bytes, verify, reason)) return nullptr;

    const TTable* root = flatbuffers::GetRoot<TTable>(bytes.data());
    if (!Detail::ElementsAligned(bytes.data(), root->CatModel_(), alignof(CatModel)) ||
        !Detail::ElementsAligned(bytes.data(), root->InteriorUnlock(), alignof(std::uint64_t))) {
        reason = "a vector of 8-byte elements is not 8-byte aligned";
        return nullptr;
    }
    return root;
}

}  // namespace FlatBufGen
