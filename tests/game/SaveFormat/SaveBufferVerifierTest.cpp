// The verifier in front of every read: sound buffers of each version pass, damaged
// ones are refused with a reason and nothing is read from them.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlatBufGen/SaveBufferVerifier.h"
#include "SaveFixtures.h"

namespace {

using namespace FlatBufGen;

std::vector<std::uint8_t> FullV10() {
    SaveFixtures::SaveContent c;
    c.Cats = {CatModel(FlatBufGen::CatType::NONE, 1, 0, 0, 7, 0)};
    c.NormalResults = {1, 2};
    c.InteriorUnlock = {3};
    c.Reserved = {ReservedRecord(1, 2, 3)};
    return SaveFixtures::BuildSave(10, c);
}

TEST(SaveBufferVerifierTest, EveryVersionOfAFixturePasses) {
    SaveFixtures::SaveContent c;
    c.Cats = {CatModel(FlatBufGen::CatType::NONE, 1, 0, 0, 7, 0)};
    std::string reason;
    EXPECT_NE(VerifySaveBuffer<UserDataV1>(SaveFixtures::BuildSave(1, c), reason), nullptr) << reason;
    EXPECT_NE(VerifySaveBuffer<UserDataV5>(SaveFixtures::BuildSave(5, c), reason), nullptr) << reason;
    EXPECT_NE(VerifySaveBuffer<UserDataV9>(SaveFixtures::BuildSave(9, c), reason), nullptr) << reason;
    EXPECT_NE(VerifySaveBuffer<UserDataV10>(FullV10(), reason), nullptr) << reason;
}

// The version byte and the filler in front of it belong to no table, so only cuts into
// the data are the verifier's to refuse; the loader refuses the others by their last
// byte (see the malformed-save table).
TEST(SaveBufferVerifierTest, EveryCutIntoTheDataIsRefused) {
    const auto full = FullV10();
    ASSERT_EQ(full.size() % 8, 0u);
    for (std::size_t n = 0; n + 8 < full.size(); ++n) {
        // Keep the copy 8-aligned in memory, as the loader does.
        std::vector<std::uint64_t> storage((n + 7) / 8 + 1);
        std::memcpy(storage.data(), full.data(), n);
        std::string reason;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(storage.data()), n);
        EXPECT_EQ(VerifySaveBuffer<UserDataV10>(bytes, reason), nullptr) << n;
    }
}

TEST(SaveBufferVerifierTest, OffsetsPointingOutsideAreRefused) {
    struct Case {
        const char* Name;
        void (*Damage)(std::vector<std::uint8_t>&);
    } cases[] = {
        {"root offset past the end", [](auto& b) { b[0] = 0xF0; b[1] = 0xFF; }},
        {"root offset misaligned", [](auto& b) { b[0] = static_cast<std::uint8_t>(b[0] + 1); }},
        {"vtable offset past the end",
         [](auto& b) {
             const auto root = flatbuffers::ReadScalar<std::uint32_t>(b.data());
             flatbuffers::WriteScalar<std::int32_t>(b.data() + root, -0x7FFF0000);
         }},
        {"vtable larger than the buffer",
         [](auto& b) {
             const auto* t = flatbuffers::GetRoot<flatbuffers::Table>(b.data());
             auto* vt = const_cast<std::uint8_t*>(t->GetVTable());
             flatbuffers::WriteScalar<std::uint16_t>(vt, 0xFFFE);
         }},
        {"vector length past the end",
         [](auto& b) {
             const auto* root = flatbuffers::GetRoot<UserDataV10>(b.data());
             auto* len = const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(root->NonogramNormalModeResult())) ;
             flatbuffers::WriteScalar<std::uint32_t>(len, 0x40000000u);
         }},
    };
    for (const auto& c : cases) {
        auto bytes = FullV10();
        c.Damage(bytes);
        std::string reason;
        EXPECT_EQ(VerifySaveBuffer<UserDataV10>(bytes, reason), nullptr) << c.Name;
        EXPECT_FALSE(reason.empty()) << c.Name;
    }
}

TEST(SaveBufferVerifierTest, ABufferNotAlignedInMemoryIsRefusedWithoutReading) {
    const auto full = FullV10();
    std::vector<std::uint8_t> shifted(full.size() + 1);
    std::memcpy(shifted.data() + 1, full.data(), full.size());
    std::string reason;
    EXPECT_EQ(VerifySaveBuffer<UserDataV10>(std::span(shifted).subspan(1), reason), nullptr);
    EXPECT_NE(reason.find("aligned"), std::string::npos);
}

}  // namespace
