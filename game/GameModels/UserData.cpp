/*
 * Turns save buffers of versions 1 to 10 into a live UserData and a UserData back into a
 * version-10 buffer. Create picks a reader by the last byte. Read aligns and verifies the buffer,
 * checks its values and builds the parts, using migration or defaults where an old layout lacks
 * data; Create then runs the repair pass. Flat writes the vectors first and the table after them,
 * in one builder shared by all calls. Play time links both directions: Flat stores the loaded
 * total plus the seconds since construction, and the next load continues from that sum.
 */
#include "GameModels/UserData.h"

#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "Core/GameDate.h"
#include "FlatBufGen/SaveBufferVerifier.h"
#include "FlatBufGen/UserDataView.h"
#include "GameModels/FlatVectorWriter.h"
#include "GameModels/UserDataFixer.h"
#include "GameModels/UserDataFormatException.h"
#include "GameModels/UserDataValueCheck.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"

namespace GameModels {

using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramDifficultyUtils;

const Core::DebugLogger UserData::Logger("UserData");

namespace {

// Built once and reused by every Flat; a cleared builder keeps the capacity it grew to.
flatbuffers::FlatBufferBuilder& SharedBuilder() {
    // 1024 bytes is just the starting size; the builder grows when a record needs more.
    static flatbuffers::FlatBufferBuilder _fbb(1024);
    return _fbb;
}

// Clears the shared builder when Flat leaves, also by an exception, so that the next
// call starts from an empty builder.
struct BuilderClearer {
    // A reference, so the builder must outlive this object; the static one in SharedBuilder does.
    flatbuffers::FlatBufferBuilder& Builder;
    ~BuilderClearer() { Builder.Clear(); }
};

// The engine clock as whole seconds, with the fraction dropped: 12.9 becomes 12.
Core::Second UnscaledSecondsNow() {
    const double t = Engine::Time::unscaledTime();
    // Written as a negated test so that NaN also ends up as 0.
    if (!(t > 0)) return Core::Second(0);
    // Converting a double beyond the int32 range is undefined in C++, so the value is capped
    // before the cast.
    if (t >= static_cast<double>(INT32_MAX)) return Core::Second(INT32_MAX);
    return Core::Second(static_cast<std::int32_t>(t));
}

// The caller's bytes when they already start at an 8-aligned address, otherwise an
// aligned copy, so that the tables can be read in place.
class AlignedBytes {
public:
    // Tables read through Span point into the caller's bytes or into _copy, so both this object
    // and the caller's bytes must stay alive while a table is in use.
    explicit AlignedBytes(std::span<const std::uint8_t> bytes) : _span(bytes) {
        if (reinterpret_cast<std::uintptr_t>(bytes.data()) % FlatBufGen::SaveBufferAlignment == 0) return;
        // Rounds up to whole 64-bit words, whose storage has the needed alignment: 13 bytes take
        // (13 + 7) / 8 = 2 words.
        _copy.resize((bytes.size() + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
        std::memcpy(_copy.data(), bytes.data(), bytes.size());
        // The span keeps the true byte count, so the padding of the last word is not taken for
        // save data. The version byte must stay the last byte seen.
        _span = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(_copy.data()), bytes.size());
    }
    std::span<const std::uint8_t> Span() const { return _span; }

private:
    std::vector<std::uint64_t> _copy;
    std::span<const std::uint8_t> _span;
};

// Turns a null struct pointer into a format error, for example "The save of version 3 lacks its
// wallet." The returned reference points into the buffer and is valid just as long as the buffer
// is.
template <class T>
const T& Required(const T* stored, const char* what, int version) {
    if (!stored)
        throw UserDataFormatException(std::string("The save of version ") + std::to_string(version) + " lacks its " +
                                      what + ".");
    return *stored;
}

// Copies the elements out of the buffer, so the result may outlive it. An absent vector gives an
// empty one.
template <class T>
std::vector<T> CopyStructs(const flatbuffers::Vector<const T*>* stored) {
    std::vector<T> out;
    if (!stored) return out;
    out.reserve(stored->size());
    for (const T* e : *stored) out.push_back(*e);
    return out;
}

// The returned offset has meaning in this builder alone, and just until it is cleared.
template <class S>
flatbuffers::Offset<flatbuffers::Vector<const S*>> StructVector(flatbuffers::FlatBufferBuilder& fbb,
                                                                const std::vector<S>& v) {
    // Aligned to the struct's alignment, not to its size (12 is no power of two).
    return fbb.CreateVectorOfStructs(v.data(), v.size());
}

// The reader of one version: the layouts and conversions differ, the steps do not.
template <int V>
std::shared_ptr<UserData> Read(std::span<const std::uint8_t> bytes) {
    using Table = FlatBufGen::UserDataTable<V>;
    // Lives until Read returns, because the table, the view and the stored structs below all refer
    // to its bytes.
    const AlignedBytes aligned(bytes);
    std::string reason;
    // Nothing may be read from the table before this succeeds; on failure the verifier's reason
    // goes into the exception text.
    const Table* t = FlatBufGen::VerifySaveBuffer<Table>(aligned.Span(), reason);
    if (!t)
        throw UserDataFormatException("The save buffer of version " + std::to_string(V) + " is unreadable: " + reason +
                                      ".");
    // Runs ahead of the part constructors, so an exception here leaves no half-built record
    // behind.
    UserDataValueCheck::CheckTable(*t);
    const FlatBufGen::UserDataView<Table> view(*t);

    auto wallet = std::make_shared<Wallet>(Required(t->Wallet_(), "wallet", V));
    auto pencilState = std::make_shared<PencilState>(Required(t->PencilState(), "pencil state", V));
    auto catRepo = std::make_shared<CatRepo>(CatRepo::Create(view));

    // The stored struct is kept in a reference because versions before 8 need it twice: for the
    // mission progress and for the mission results derived from it.
    const auto& storedMission = Required(t->MissionProgress(), "mission progress", V);
    auto missionProgress = std::make_shared<MissionProgressModel>(storedMission);
    std::shared_ptr<MissionResultRepo> missionResult;
    // The branch has to be chosen at compile time: a table type without this field would not
    // compile in an ordinary if. The other version tests in this function rely on the same rule.
    if constexpr (V >= 8) {
        const auto* counts = t->MissionResult();
        // An absent vector becomes an empty span, so the repository is built without touching a
        // null pointer.
        const std::span<const std::uint8_t> stored =
            counts ? std::span<const std::uint8_t>(counts->data(), counts->size()) : std::span<const std::uint8_t>();
        missionResult = std::make_shared<MissionResultRepo>(stored);
    } else {
        missionResult = std::make_shared<MissionResultRepo>(MissionResultRepo::Migrate(storedMission));
    }

    auto choreSchedule = std::make_shared<ChoreScheduleModel>(Required(t->ChoreSchedule(), "chore schedule", V));

    const auto& storedProgress = Required(t->NonogramProgress(), "nonogram progress", V);
    std::shared_ptr<NonogramProgressModel> nonogramProgress;
    if constexpr (V >= 7) {
        nonogramProgress = std::make_shared<NonogramProgressModel>(storedProgress);
    } else {
        // Layouts before version 7 are converted first; FixPlayLevel then works on the converted
        // model and needs the view for the rest of the stored table.
        nonogramProgress = std::make_shared<NonogramProgressModel>(NonogramProgressModel::MigrateFrom(storedProgress));
        NonogramProgressModel::FixPlayLevel(*nonogramProgress, view);
    }

    // Must be built before the statistics, since version 1 derives its gold total from these
    // results.
    auto normalResults = std::make_shared<NonogramResultRepo>(NonogramResultRepo::CreateNormalMode(view));
    // Versions without a Hard vector answer with none: an empty Hard repository.
    auto hardResults = std::make_shared<NonogramResultRepo>(NonogramResultRepo::CreateHardMode(view));

    std::shared_ptr<TowerSkinInven> towerSkins;
    // The stored mask is taken as it is. Versions before 10 have none and get the skins of a new
    // player.
    if constexpr (V >= 10) towerSkins = std::make_shared<TowerSkinInven>(t->TowerSkinInven());
    else towerSkins = std::make_shared<TowerSkinInven>(TowerSkinInven::CreateInitialState());
    std::shared_ptr<NonogramSkinInven> boardSkins;
    if constexpr (V >= 6) boardSkins = std::make_shared<NonogramSkinInven>(t->NonogramSkinInven());
    else boardSkins = std::make_shared<NonogramSkinInven>(NonogramSkinInven::CreateInitialState());

    auto achievements = std::make_shared<AchievementRepo>(AchievementRepo::Create(view));

    std::shared_ptr<TotemState> totem;
    if constexpr (V >= 5) totem = std::make_shared<TotemState>(Required(t->TotemState(), "totem state", V));
    else totem = std::make_shared<TotemState>(TotemState::CreateInitialState());

    auto interiorUnlocks = std::make_shared<InteriorUnlockRegistry>(InteriorUnlockRegistry::Create(view));

    std::shared_ptr<Statistics> statistics;
    if constexpr (V >= 2) {
        statistics = std::make_shared<Statistics>(Required(t->Statistics_(), "statistics", V));
    } else {
        // Version 1 kept no statistics: the gold earned is rebuilt from the results
        // (2 gold per cleared level plus its stars) and the last play date stays zero,
        // which date differences read as long ago.
        const int goldEarn = normalResults->CountTotalStars() + 2 * normalResults->CountCompletedLevel();
        // With 3 cleared levels and 7 stars in all, goldEarn is 7 + 2 * 3 = 13. The zero date
        // equals Statistics::NoDate, so DaysSinceLastPlay returns LongAgo for it.
        statistics = std::make_shared<Statistics>(Core::GameDate(0, 0, 0), std::uint16_t{0}, GameBase::Gold(goldEarn));
    }

    // The play time stored in the save becomes the base of the new session, and the constructor
    // starts counting from this moment. The reserved records are copied because the buffer may be
    // gone once Read returns.
    return std::make_shared<UserData>(
        t->SaveId(), Core::StandardTime(t->Timestamp()), Core::Second(t->PlayTimeOnStartup()), std::move(wallet),
        std::move(pencilState), std::move(catRepo), std::move(missionProgress), std::move(missionResult),
        std::move(choreSchedule), std::move(nonogramProgress), std::move(normalResults), std::move(hardResults),
        std::move(towerSkins), std::move(boardSkins), std::move(achievements), std::move(totem),
        std::make_shared<NotiBadgeRegistry>(NotiBadgeRegistry::Create(view)), std::move(interiorUnlocks), std::move(statistics),
        std::make_shared<FlagList>(t->FlagList()), CopyStructs(t->Reserved()));
}

}  // namespace

// The Normal and Hard repositories have the same type, so swapped arguments would compile
// unnoticed; keep the order. The GameModels:: prefix is needed where a member has the name of its
// type, because the member hides the type inside the class.
UserData::UserData(std::uint32_t saveId, Core::StandardTime saveTimestamp, Core::Second playTimeOnStartup,
                   std::shared_ptr<GameModels::Wallet> wallet, std::shared_ptr<GameModels::PencilState> pencilState,
                   std::shared_ptr<GameModels::CatRepo> catRepo,
                   std::shared_ptr<MissionProgressModel> missionProgress,
                   std::shared_ptr<MissionResultRepo> missionResult,
                   std::shared_ptr<ChoreScheduleModel> choreSchedule,
                   std::shared_ptr<NonogramProgressModel> nonogramProgress,
                   std::shared_ptr<NonogramResultRepo> nonogramNormalModeResultRepo,
                   std::shared_ptr<NonogramResultRepo> nonogramHardModeResultRepo,
                   std::shared_ptr<GameModels::TowerSkinInven> towerSkinInven,
                   std::shared_ptr<GameModels::NonogramSkinInven> nonogramSkinInven,
                   std::shared_ptr<GameModels::AchievementRepo> achievementRepo,
                   std::shared_ptr<GameModels::TotemState> totemState,
                   std::shared_ptr<GameModels::NotiBadgeRegistry> notiBadgeRegistry,
                   std::shared_ptr<GameModels::InteriorUnlockRegistry> interiorUnlockRegistry,
                   std::shared_ptr<GameModels::Statistics> statistics, std::shared_ptr<GameModels::FlagList> flagList,
                   std::vector<FlatBufGen::ReservedRecord> reservedRecords)
    : SaveId(saveId),
      SaveTimestamp(saveTimestamp),
      StartUpTime(UnscaledSecondsNow()),
      PlayTimeOnStartup(playTimeOnStartup),
      Wallet(std::move(wallet)),
      PencilState(std::move(pencilState)),
      CatRepo(std::move(catRepo)),
      MissionProgress(std::move(missionProgress)),
      MissionResult(std::move(missionResult)),
      ChoreSchedule(std::move(choreSchedule)),
      NonogramProgress(std::move(nonogramProgress)),
      NonogramNormalModeResultRepo(std::move(nonogramNormalModeResultRepo)),
      NonogramHardModeResultRepo(std::move(nonogramHardModeResultRepo)),
      TowerSkinInven(std::move(towerSkinInven)),
      NonogramSkinInven(std::move(nonogramSkinInven)),
      AchievementRepo(std::move(achievementRepo)),
      TotemState(std::move(totemState)),
      NotiBadgeRegistry(std::move(notiBadgeRegistry)),
      InteriorUnlockRegistry(std::move(interiorUnlockRegistry)),
      Statistics(std::move(statistics)),
      FlagList(std::move(flagList)),
      ReservedRecords(std::move(reservedRecords)) {}

// SaveTimestamp starts at zero, which makes HasEverBeenSaved false. The given time goes just to
// the cats and the statistics.
std::shared_ptr<UserData> UserData::CreateNewbie(Core::StandardTime time) {
    // The cast below keeps the bit pattern, so a negative draw becomes a large id: -1 turns into
    // 4294967295.
    const int id = Engine::Random::Range(INT_MIN, INT_MAX);
    // Wallet::CreateInitialState and its like need no prefix, because name lookup before ::
    // ignores data members; the template arguments do need it.
    return std::make_shared<UserData>(
        static_cast<std::uint32_t>(id), Core::StandardTime::Zero, Core::Second(0),
        std::make_shared<GameModels::Wallet>(Wallet::CreateInitialState()),
        std::make_shared<GameModels::PencilState>(PencilState::CreateInitialState()),
        std::make_shared<GameModels::CatRepo>(CatRepo::CreateInitialState(time)),
        std::make_shared<MissionProgressModel>(MissionProgressModel::CreateInitialState()),
        std::make_shared<MissionResultRepo>(MissionResultRepo::CreateInitialState()),
        std::make_shared<ChoreScheduleModel>(ChoreScheduleModel::CreateInitialState()),
        std::make_shared<NonogramProgressModel>(NonogramProgressModel::CreateInitialState()),
        std::make_shared<NonogramResultRepo>(NonogramResultRepo::CreateInitialState(NonogramDifficulty::Normal)),
        std::make_shared<NonogramResultRepo>(NonogramResultRepo::CreateInitialState(NonogramDifficulty::Hard)),
        std::make_shared<GameModels::TowerSkinInven>(TowerSkinInven::CreateInitialState()),
        std::make_shared<GameModels::NonogramSkinInven>(NonogramSkinInven::CreateInitialState()),
        std::make_shared<GameModels::AchievementRepo>(AchievementRepo::CreateInitialState()),
        std::make_shared<GameModels::TotemState>(TotemState::CreateInitialState()),
        std::make_shared<GameModels::NotiBadgeRegistry>(NotiBadgeRegistry::CreateInitialState()),
        std::make_shared<GameModels::InteriorUnlockRegistry>(InteriorUnlockRegistry::CreateInitialState()),
        std::make_shared<GameModels::Statistics>(Statistics::CreateInitialState(time)),
        std::make_shared<GameModels::FlagList>(FlagList::CreateInitialState()), std::vector<FlatBufGen::ReservedRecord>{});
}

// Dispatches on the version byte and repairs the result before any caller sees it. Exceptions from
// the reader pass straight through, so the caller gets a complete record or none.
std::shared_ptr<UserData> UserData::Create(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw UserDataFormatException("주어진 bytes 가 비어있습니다.");
    // The version can be read before the layout is known because it is the last byte, outside the
    // table.
    const int version = bytes.back();
    std::shared_ptr<UserData> userData;
    switch (version) {
        case 1: userData = CreateV1(bytes); break;
        case 2: userData = CreateV2(bytes); break;
        case 3: userData = CreateV3(bytes); break;
        case 4: userData = CreateV4(bytes); break;
        case 5: userData = CreateV5(bytes); break;
        case 6: userData = CreateV6(bytes); break;
        case 7: userData = CreateV7(bytes); break;
        case 8: userData = CreateV8(bytes); break;
        case 9: userData = CreateV9(bytes); break;
        case 10: userData = CreateV10(bytes); break;
        // Covers 0 as well as versions above 10. A new version needs its own case here, its own
        // reader and a look at each version test in Read.
        default: throw UserDataFormatException("지원되지 않는 스키마 버전입니다: " + std::to_string(version));
    }
    // Runs for version 10 too, not just for migrated records.
    UserDataFixer::Fix(*userData);
    return userData;
}

// In these readers the layout follows from the method called, not from the last byte. Callers who
// come here directly must pick the matching version themselves.
std::shared_ptr<UserData> UserData::CreateV1(std::span<const std::uint8_t> bytes) { return Read<1>(bytes); }
std::shared_ptr<UserData> UserData::CreateV2(std::span<const std::uint8_t> bytes) { return Read<2>(bytes); }
std::shared_ptr<UserData> UserData::CreateV3(std::span<const std::uint8_t> bytes) { return Read<3>(bytes); }
std::shared_ptr<UserData> UserData::CreateV4(std::span<const std::uint8_t> bytes) { return Read<4>(bytes); }
std::shared_ptr<UserData> UserData::CreateV5(std::span<const std::uint8_t> bytes) { return Read<5>(bytes); }
std::shared_ptr<UserData> UserData::CreateV6(std::span<const std::uint8_t> bytes) { return Read<6>(bytes); }
std::shared_ptr<UserData> UserData::CreateV7(std::span<const std::uint8_t> bytes) { return Read<7>(bytes); }
std::shared_ptr<UserData> UserData::CreateV8(std::span<const std::uint8_t> bytes) { return Read<8>(bytes); }
std::shared_ptr<UserData> UserData::CreateV9(std::span<const std::uint8_t> bytes) { return Read<9>(bytes); }
std::shared_ptr<UserData> UserData::CreateV10(std::span<const std::uint8_t> bytes) { return Read<10>(bytes); }

int UserData::GetSchemaVersion(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw UserDataFormatException("주어진 bytes 가 비어있습니다.");
    return bytes.back();
}

// Builds the buffer from back to front, as FlatBuffers does: what is pushed first ends up last.
// The record itself is not changed, so flattening it again later simply writes its state at that
// time.
std::vector<std::uint8_t> UserData::Flat() const {
    flatbuffers::FlatBufferBuilder& fbb = SharedBuilder();
    // Declared before anything is pushed, so its destructor also covers an exception from any of
    // the steps below.
    const BuilderClearer clearer{fbb};
    fbb.Clear();

    // The version byte goes in first, so it ends the finished buffer and every filler
    // byte that later alignments need lies in front of it.
    fbb.PushElement<std::uint8_t>(static_cast<std::uint8_t>(CurrentSchemaVersion));
    // The 8-aligned vectors make the whole buffer a multiple of 8 long. This builder
    // skips the alignment of an empty vector, so the 8 is asked for here as well.
    fbb.TrackMinAlign(alignof(std::uint64_t));

    // Every vector is complete before the table begins.
    const auto cats = CatRepo->Flat(fbb);
    const auto missionResult = MissionResult->Flat(fbb);
    const auto normalResults = NonogramNormalModeResultRepo->Flat(fbb);
    const auto hardResults = NonogramHardModeResultRepo->Flat(fbb);
    const auto achievements = AchievementRepo->Flat(fbb);
    const auto interiorUnlocks = InteriorUnlockRegistry->Flat(fbb);
    // Writes back what the load copied, so reserved data survives a load and save.
    const auto reserved = StructVector(fbb, ReservedRecords);
    // The badges have no Flat of their own here; the lambda converts the mark at index i into its
    // stored struct, which keeps the order of the marks.
    const auto& marks = NotiBadgeRegistry->Expose();
    const auto badges = FlatVectorWriter::Structs<FlatBufGen::NotiBadgeId>(fbb, marks.size(), [&](std::size_t i) {
        return FlatBufGen::NotiBadgeId(static_cast<std::uint8_t>(marks[i].Category), marks[i].Which);
    });

    // No vector or string may be created from here until Finish, because FlatBuffers does not
    // allow nesting inside an open table. Structs are stored inline, so they can still be added.
    FlatBufGen::UserDataV10Builder table(fbb);
    table.add_SaveId(SaveId);
    // Written as it stands: a caller who wants a new save time must set SaveTimestamp before
    // calling Flat.
    table.add_Timestamp(SaveTimestamp.Value());
    // Takes the running total, not PlayTimeOnStartup, or the current session would be lost at the
    // next load.
    table.add_PlayTimeOnStartup(static_cast<std::uint32_t>(CalculatePlayTime().Value()));
    // The add function takes a pointer, so each flattened struct needs a named local whose address
    // can be taken.
    const FlatBufGen::Wallet wallet = Wallet->Flat();
    table.add_Wallet_(&wallet);
    const FlatBufGen::PencilStateV9 pencil = PencilState->Flat();
    table.add_PencilState(&pencil);
    table.add_CatModel_(cats);
    const FlatBufGen::MissionProgressModelV8 mission = MissionProgress->Flat();
    table.add_MissionProgress(&mission);
    table.add_MissionResult(missionResult);
    const FlatBufGen::ChoreScheduleModel chore = ChoreSchedule->Flat();
    table.add_ChoreSchedule(&chore);
    const FlatBufGen::NonogramProgressModelV6 progress = NonogramProgress->Flat();
    table.add_NonogramProgress(&progress);
    table.add_NonogramNormalModeResult(normalResults);
    table.add_NonogramHardModeResult(hardResults);
    table.add_TowerSkinInven(TowerSkinInven->Flat());
    table.add_NonogramSkinInven(NonogramSkinInven->Flat());
    table.add_AchievementModel(achievements);
    const FlatBufGen::TotemStateV5 totem = TotemState->Flat();
    table.add_TotemState(&totem);
    table.add_NotiBadge(badges);
    table.add_InteriorUnlock(interiorUnlocks);
    const FlatBufGen::Statistics statistics = Statistics->Flat();
    table.add_Statistics_(&statistics);
    table.add_FlagList(FlagList->Flat());
    table.add_Reserved(reserved);
    // The inner Finish closes the table and the outer one puts the root offset in front of it,
    // which leaves the version byte at the end.
    fbb.Finish(table.Finish());

    // The bytes are copied into the result before clearer's destructor empties the shared builder,
    // so the caller owns data that later calls cannot change.
    return std::vector<std::uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
}

// The method is const, yet the repository it returns can be modified: constness covers the
// pointer, not the object behind it.
NonogramResultRepo& UserData::GetNonogramResultRepo(NonogramDifficulty difficulty) const {
    return NonogramDifficultyUtils::IsNormal(difficulty) ? *NonogramNormalModeResultRepo : *NonogramHardModeResultRepo;
}

// With PlayTimeOnStartup 100, StartUpTime 12 and the clock at 20.7, elapsed is 8.7 and the result
// is 108 seconds. Nothing is stored, so repeated calls do not add up.
Core::Second UserData::CalculatePlayTime() const {
    const double elapsed = Engine::Time::unscaledTime() - static_cast<double>(StartUpTime.Value());
    std::int32_t seconds = 0;
    // A clock at or before the start counts as 0 seconds, so play time never falls below the
    // loaded total; the upper cap keeps the cast within int32.
    if (elapsed > 0) seconds = elapsed >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(elapsed);
    return PlayTimeOnStartup + Core::Second(seconds);
}

}  // namespace GameModels
