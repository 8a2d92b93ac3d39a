#pragma once
// The version-independent view of the vectors of a save-schema root table. One
// generic reader per record part reads cats, results, achievements, badges, interior
// unlocks and the reserved records of any version through it; a version without a
// vector answers with length 0.
#include <cstdint>
#include <optional>

#include "FlatBufGen/SaveSchema.h"

namespace FlatBufGen {

class IUserData {
public:
    virtual ~IUserData() = default;

    virtual int CatModelLength() const = 0;
    // Element j, or no value when j is outside the vector.
    virtual std::optional<FlatBufGen::CatModel> CatModel(int j) const = 0;

    virtual int NonogramNormalModeResultLength() const = 0;
    // Word i; an index outside the vector throws ArgumentOutOfRange ("i").
    virtual std::uint32_t NonogramNormalModeResult(int i) const = 0;

    // 0 in versions 1 to 5, where NonogramHardModeResult throws NotSupported.
    virtual int NonogramHardModeResultLength() const = 0;
    virtual std::uint32_t NonogramHardModeResult(int i) const = 0;

    // 0 in version 1, where AchievementModel throws NotSupported. Version 2 answers
    // from its 12-byte elements (the dates are not read), later versions from the
    // 2-byte ones.
    virtual int AchievementModelLength() const = 0;
    virtual void AchievementModel(int j, std::uint8_t& key, std::uint8_t& currentStage) const = 0;

    virtual int NotiBadgeLength() const = 0;
    virtual std::optional<NotiBadgeId> NotiBadge(int j) const = 0;

    virtual int InteriorUnlockLength() const = 0;
    virtual std::uint64_t InteriorUnlock(int i) const = 0;

    virtual int ReservedLength() const = 0;
    virtual std::optional<ReservedRecord> Reserved(int j) const = 0;
};

}  // namespace FlatBufGen
