// Buffers that must not become a record: each is refused with an exception of the
// Core family and a message saying why, never a crash or undefined behaviour (the
// test build runs under ASan and UBSan).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlatBufGen/SaveSchema.h"
#include "GameModels/UserData.h"
#include "GameModels/UserDataFormatException.h"
#include "SaveFixtures.h"
#include "SaveTestSupport.h"
#include "engine/Core/Log.h"

namespace {

using namespace GameModels;
using SaveFixtures::SaveContent;

// Starts from a version's sound fixture and lets one change spoil it before building. The
// FlatBuffers layout stays well formed, so these cases get past the structural check and are
// refused for what the values say.
std::vector<std::uint8_t> Build(int version, const std::function<void(SaveContent&)>& change) {
    SaveContent c = SaveFixtures::VersionFixture(version);
    change(c);
    return SaveFixtures::BuildSave(version, c);
}

// Rewrites bytes of a finished version-10 fixture.
std::vector<std::uint8_t> Damaged(const std::function<void(std::vector<std::uint8_t>&)>& damage) {
    // The damage works on finished bytes, so offsets and lengths are not recomputed around it.
    // That is how a case can hold an offset that the builder would not write.
    auto bytes = SaveFixtures::BuildSave(10, SaveFixtures::VersionFixture(10));
    damage(bytes);
    return bytes;
}

// A FlatBuffers table begins with a signed offset to its vtable, which GetVTable follows. The
// result points into b, so it holds only until the vector reallocates. Call it before the table's
// own offset is damaged.
std::uint8_t* VtableOf(std::vector<std::uint8_t>& b) {
    const auto* t = flatbuffers::GetRoot<flatbuffers::Table>(b.data());
    return const_cast<std::uint8_t*>(t->GetVTable());
}

// MessagePart need only occur somewhere in the exception text, so a case pins the reason for the
// refusal and not the full wording.
struct Case {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
    std::string MessagePart;
};

// The first group breaks the version byte or the layout through Damaged; the later ones keep a
// sound layout and use Build. A missing part has to be tested on a version that stores it:
// statistics start at version 2 and the totem state at version 5, so leaving them out of an older
// build would change nothing.
std::vector<Case> Cases() {
    using C = SaveContent;
    // Worked values: root offset bytes F8 FF FF give 16,777,208, which is still a multiple of 8,
    // so only the range is wrong. The date for 31 June packs as 6 * 512 + 6 * 32 + 31 = 3295:
    // month and day each fit their bit fields, and only the calendar rules it out.
    return {
        {"empty", {}, "주어진 bytes 가 비어있습니다."},
        {"version 0", Damaged([](auto& b) { b.back() = 0; }), "지원되지 않는 스키마 버전입니다: 0"},
        {"version 11", Damaged([](auto& b) { b.back() = 11; }), "지원되지 않는 스키마 버전입니다: 11"},
        {"version 255", Damaged([](auto& b) { b.back() = 255; }), "지원되지 않는 스키마 버전입니다: 255"},
        {"one byte", {10}, "unreadable"},
        {"root offset past the end", Damaged([](auto& b) { b[0] = 0xF8; b[1] = 0xFF; b[2] = 0xFF; }), "unreadable"},
        {"root offset misaligned", Damaged([](auto& b) { b[0] = static_cast<std::uint8_t>(b[0] + 2); }), "unreadable"},
        {"vtable offset outside", Damaged([](auto& b) {
             // The first four bytes hold the position of the root table.
             const auto root = flatbuffers::ReadScalar<std::uint32_t>(b.data());
             // The vtable lies at the table's address minus this signed value, so 0x7FFFFFF0 puts
             // it almost 2 GiB in front of the buffer.
             flatbuffers::WriteScalar<std::int32_t>(b.data() + root, 0x7FFFFFF0);
         }), "unreadable"},
        {"field offset past the end", Damaged([](auto& b) {
             // A vtable opens with two 16-bit sizes, followed by one 16-bit entry per field. Field
             // index 4 is therefore at byte 4 + 2 * 4 = 12. The entry is an offset from the table
             // start, and 0xFFF0 reaches beyond this small buffer.
             flatbuffers::WriteScalar<std::uint16_t>(VtableOf(b) + 4 + 2 * 4, 0xFFF0);  // the wallet
         }), "unreadable"},
        {"vector length past the end", Damaged([](auto& b) {
             const auto* root = flatbuffers::GetRoot<FlatBufGen::UserDataV10>(b.data());
             // Data() points at the first element, and the 32-bit element count sits in the four
             // bytes before it.
             auto* at = const_cast<std::uint8_t*>(root->CatModel_()->Data()) - 4;
             flatbuffers::WriteScalar<std::uint32_t>(at, 0x10000000u);
         }), "unreadable"},
        {"cat vector not 8-aligned", Damaged([](auto& b) {
             // Point the cat vector 4 bytes earlier, at a well-formed 4-aligned length.
             const auto* root = flatbuffers::GetRoot<FlatBufGen::UserDataV10>(b.data());
             const auto* t = reinterpret_cast<const flatbuffers::Table*>(root);
             // A vector field stores its distance from the field itself, not from the buffer
             // start, so the field's own position is needed to redirect it.
             const auto fieldAt = static_cast<std::size_t>(t->GetAddressOf(FlatBufGen::UserDataV10::VT_CATMODEL_) - b.data());
             // The real count is at Data - 4. A count at Data - 8 makes the elements start at Data
             // - 4, which is a multiple of 4 but not of 8.
             const auto target = static_cast<std::size_t>(root->CatModel_()->Data() - b.data()) - 8;
             // A count of 1 keeps the moved vector inside the buffer, so its alignment is what
             // remains to be refused.
             flatbuffers::WriteScalar<std::uint32_t>(b.data() + target, 1u);
             flatbuffers::WriteScalar<std::uint32_t>(b.data() + fieldAt, static_cast<std::uint32_t>(target - fieldAt));
         }), "aligned"},
        {"no wallet", Build(10, [](C& c) { c.Wallet.reset(); }), "wallet"},
        {"no pencil state", Build(3, [](C& c) { c.HasPencil = false; }), "pencil state"},
        {"no mission progress", Build(1, [](C& c) { c.HasMissionProgress = false; }), "mission progress"},
        {"no chore schedule", Build(9, [](C& c) { c.HasChoreSchedule = false; }), "chore schedule"},
        {"no nonogram progress", Build(6, [](C& c) { c.HasNonogramProgress = false; }), "nonogram progress"},
        {"no totem state", Build(5, [](C& c) { c.HasTotem = false; }), "totem state"},
        {"no statistics", Build(2, [](C& c) { c.HasStatistics = false; }), "statistics"},
        {"cat type 15", Build(10, [](C& c) { c.Cats[1] = FlatBufGen::CatModel(static_cast<FlatBufGen::CatType>(15), 0, 0, 0, 0, 0); }), "cat"},
        {"relationship 6", Build(4, [](C& c) { c.Cats[0] = FlatBufGen::CatModel(FlatBufGen::CatType::NONE, 0, 6, 0, 0, 0); }), "relationship"},
        {"treasure count 4", Build(7, [](C& c) { c.Cats[0] = FlatBufGen::CatModel(FlatBufGen::CatType::NONE, 0, 0, 0, 0, 4); }), "treasure"},
        {"requester 15", Build(10, [](C& c) { c.Requester = 15; }), "requester"},
        {"sub-index 4 of a four-mission cat", Build(9, [](C& c) { c.Requester = 14; c.SubIndex = 4; }), "sub-index"},
        {"completed count above the cat's missions", Build(8, [](C& c) { c.MissionResult[3] = 5; }), "completed mission count"},
        {"a count for cat number 15", Build(10, [](C& c) { c.MissionResult.resize(16); c.MissionResult[15] = 1; }), "completed mission count"},
        {"achievement key 32", Build(3, [](C& c) { c.Achievements = {{32, 1}}; }), "achievement key"},
        {"achievement stage 6", Build(2, [](C& c) { c.Achievements = {{1, 6}}; }), "achievement stage"},
        {"totem cat 15", Build(6, [](C& c) { c.TotemCat = 15; }), "totem"},
        {"happy cat 15", Build(10, [](C& c) { c.HappyCats = 1u << 15; }), "happy cats"},
        {"date in month 13", Build(2, [](C& c) { c.LastPlayDate = static_cast<std::uint16_t>((6 << 9) | (13 << 5) | 1); }), "date"},
        {"31 June", Build(9, [](C& c) { c.LastPlayDate = static_cast<std::uint16_t>((6 << 9) | (6 << 5) | 31); }), "date"},
        {"normal play level 781", Build(10, [](C& c) { c.NormalLevel = 781; }), "level"},
        {"hard play level 529", Build(6, [](C& c) { c.HardLevel = 529; }), "level"},
        {"old normal play level 781", Build(1, [](C& c) { c.NormalLevel = 781; }), "level"},
    };
}

// GoogleTest constructs a new fixture object for each test, so neither the tables object nor the
// log capture is shared between tests.
class MalformedSaveTest : public ::testing::Test {
protected:
    SaveTestSupport::InstalledTables _tables;
    Engine::LogCapture _log;
};

TEST_F(MalformedSaveTest, EachBadBufferIsRefusedWithItsReason) {
    // The failures recorded in this loop do not stop it, so one run reports on the remaining cases
    // as well. An exception outside the Core family is not caught here and ends the test.
    for (const auto& c : Cases()) {
        // With the copy aligned in memory, a message about alignment stems from the offsets inside
        // the buffer and not from its address.
        const SaveTestSupport::AlignedCopy bytes(c.Bytes);
        try {
            (void)UserData::Create(bytes.Span());
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const Core::Exception& e) {
            // Checking the text matters because a buffer refused by some earlier check would also
            // throw a Core exception and hide that the intended check never ran.
            EXPECT_NE(std::string(e.what()).find(c.MessagePart), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

// GetSchemaVersion reports the last byte without judging it: 255 comes back here, although Create
// refuses a buffer ending in 255. Only an empty buffer, which has no last byte, throws.
TEST_F(MalformedSaveTest, TheSchemaVersionOfNothingIsAnError) {
    EXPECT_THROW((void)UserData::GetSchemaVersion({}), UserDataFormatException);
    EXPECT_EQ(UserData::GetSchemaVersion(std::vector<std::uint8_t>{1, 2, 255}), 255);
}

TEST_F(MalformedSaveTest, EveryTruncationOfEveryVersionIsRefused) {
    for (int v = 1; v <= 10; ++v) {
        const auto full = SaveFixtures::BuildSave(v, SaveFixtures::VersionFixture(v));
        // Length 0 is left to the "empty" case. A cut makes some other byte the last one, and that
        // byte is then taken for the version, so the kind of refusal varies with n and only the
        // common base type is expected.
        for (std::size_t n = 1; n < full.size(); ++n) {
            const SaveTestSupport::AlignedCopy bytes(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
            EXPECT_THROW((void)UserData::Create(bytes.Span()), Core::Exception) << "V" << v << " cut to " << n;
        }
    }
}

TEST_F(MalformedSaveTest, ABufferAtAnOddAddressIsReadFromAnAlignedCopy) {
    const auto full = SaveFixtures::BuildSave(10, SaveFixtures::VersionFixture(10));
    // One spare byte in front moves the save to an odd address, since the vector's own storage
    // starts at an aligned one.
    std::vector<std::uint8_t> shifted(full.size() + 1);
    std::copy(full.begin(), full.end(), shifted.begin() + 1);
    const auto u = UserData::Create(std::span<const std::uint8_t>(shifted).subspan(1));
    // The fixture's id is 0xC0FFEE00 plus the version, and 10 is 0x0A.
    EXPECT_EQ(u->SaveId, 0xC0FFEE0Au);
}

// Old missions beyond the linear order cannot be migrated.
TEST_F(MalformedSaveTest, OldMissionIndicesOutsideTheOrderFail) {
    // The old order ends at 40, so 41 is the first number past it. The mission is not flagged in
    // progress, which leaves the completed counts as the conversion that fails.
    const auto past = Build(7, [](SaveContent& c) { c.Completed = 41; });
    EXPECT_THROW((void)UserData::Create(SaveTestSupport::AlignedCopy(past).Span()), Core::IndexOutOfRangeException);
    // The running mission is the one after the last completed: -2 + 1 = -1, which has no place in
    // the order. A completed value of -1 would be valid and mean that none is done.
    const auto negative = Build(3, [](SaveContent& c) { c.Completed = -2; c.IsInProgress = true; });
    EXPECT_THROW((void)UserData::Create(SaveTestSupport::AlignedCopy(negative).Span()), Core::UnmatchedValueException);
}

}  // namespace
