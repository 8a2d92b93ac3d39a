/*
 * Reads the lists of a saved record straight from its FlatBuffers table on every call, keeping no
 * unpacked copy. Lengths and elements go through a few shared helpers, in which an absent vector
 * counts as empty. A bad index gives an empty optional for struct elements, but throws for scalars
 * and achievements. Lists that some schema versions lack are detected at compile time: their
 * length is then 0 and their element call throws, so a loop bounded by the length works for every
 * version.
 */
#pragma once
// IUserData over the root table of one schema version. The table must come from a
// buffer that passed VerifySaveBuffer; the view only borrows it.
#include <cstdint>
#include <optional>
#include <string>

#include "Core/Exceptions.h"
#include "FlatBufGen/IUserData.h"

namespace FlatBufGen {

template <class TTable>
class UserDataView final : public IUserData {
public:
    explicit UserDataView(const TTable& table) : _table(&table) {}

    const TTable& Table() const { return *_table; }

    int CatModelLength() const override { return Length(_table->CatModel_()); }
    // The return type is qualified because, inside the class, the plain name CatModel means this
    // method.
    std::optional<FlatBufGen::CatModel> CatModel(int j) const override { return StructAt(_table->CatModel_(), j); }

    int NonogramNormalModeResultLength() const override { return Length(_table->NonogramNormalModeResult()); }
    std::uint32_t NonogramNormalModeResult(int i) const override {
        return ScalarAt(_table->NonogramNormalModeResult(), i);
    }

    int NonogramHardModeResultLength() const override {
        // The branch not taken is discarded at compile time, so a table type without this accessor
        // still compiles.
        if constexpr (HasHardResults) return Length(_table->NonogramHardModeResult());
        else return 0;
    }
    std::uint32_t NonogramHardModeResult(int i) const override {
        if constexpr (HasHardResults) return ScalarAt(_table->NonogramHardModeResult(), i);
        else throw Core::NotSupportedException("This schema version has no hard-difficulty results.");
    }

    int AchievementModelLength() const override {
        if constexpr (HasAchievements) return Length(_table->AchievementModel());
        else return 0;
    }
    void AchievementModel(int j, std::uint8_t& key, std::uint8_t& currentStage) const override {
        if constexpr (HasAchievements) {
            const auto* v = _table->AchievementModel();
            // Checked before either output is written, so key and currentStage keep their old
            // values when this throws.
            if (!InRange(v, j)) throw Core::ArgumentOutOfRangeException("j", j);
            const auto* e = v->Get(static_cast<flatbuffers::uoffset_t>(j));
            key = e->Key();
            currentStage = e->CurrentStage();
        } else {
            (void)j;
            (void)key;
            (void)currentStage;
            throw Core::NotSupportedException("This schema version has no achievements.");
        }
    }

    int NotiBadgeLength() const override { return Length(_table->NotiBadge()); }
    std::optional<NotiBadgeId> NotiBadge(int j) const override { return StructAt(_table->NotiBadge(), j); }

    int InteriorUnlockLength() const override { return Length(_table->InteriorUnlock()); }
    std::uint64_t InteriorUnlock(int i) const override { return ScalarAt(_table->InteriorUnlock(), i); }

    int ReservedLength() const override { return Length(_table->Reserved()); }
    std::optional<ReservedRecord> Reserved(int j) const override { return StructAt(_table->Reserved(), j); }

private:
    // True when the call compiles for TTable, so support follows from the generated table itself
    // and no version number is compared.
    static constexpr bool HasHardResults = requires(const TTable& t) { t.NonogramHardModeResult(); };
    static constexpr bool HasAchievements = requires(const TTable& t) { t.AchievementModel(); };

    template <class V>
    static int Length(const V* v) {
        return v ? static_cast<int>(v->size()) : 0;
    }
    template <class V>
    static bool InRange(const V* v, int i) {
        // The null test comes first because size() reads through the pointer. With 3 elements,
        // indices 0 to 2 pass, while 3 and -1 fail.
        return v && i >= 0 && static_cast<flatbuffers::uoffset_t>(i) < v->size();
    }
    template <class T>
    static std::optional<T> StructAt(const flatbuffers::Vector<const T*>* v, int j) {
        if (!InRange(v, j)) return std::nullopt;
        // Copies the struct out of the buffer, so the result stays valid after the buffer is gone.
        return *v->Get(static_cast<flatbuffers::uoffset_t>(j));
    }
    template <class T>
    static T ScalarAt(const flatbuffers::Vector<T>* v, int i) {
        if (!InRange(v, i)) throw Core::ArgumentOutOfRangeException("i", i);
        return v->Get(static_cast<flatbuffers::uoffset_t>(i));
    }

    const TTable* _table;
};

}  // namespace FlatBufGen
