#pragma once
// The persistent game flags: one byte of FlagKey bits. Bit 2 is reserved and carried
// unchanged from load to save.
#include <cstdint>

#include "GameBase/FlagKey.h"

namespace GameModels {

class FlagList {
public:
    explicit FlagList(std::uint8_t flags) : _flags(flags) {}
    explicit FlagList(GameBase::FlagKey flags) : _flags(static_cast<std::uint8_t>(flags)) {}
    // The nonogram tutorial still to be played, every other flag clear.
    static FlagList CreateInitialState() { return FlagList(GameBase::FlagKey::NonogramTutorial); }

    std::uint8_t Expose() const { return _flags; }
    std::uint8_t Flat() const { return _flags; }

    // Some bit of the mask is set.
    bool operator[](GameBase::FlagKey mask) const { return IsOn(mask); }
    bool IsOn(GameBase::FlagKey mask) const { return (_flags & static_cast<std::uint8_t>(mask)) != 0; }
    bool IsOff(GameBase::FlagKey mask) const { return !IsOn(mask); }
    void Set(GameBase::FlagKey mask) { _flags = static_cast<std::uint8_t>(_flags | static_cast<std::uint8_t>(mask)); }
    void Unset(GameBase::FlagKey mask) { _flags = static_cast<std::uint8_t>(_flags & ~static_cast<std::uint8_t>(mask)); }
    // Clears the mask when some bit of it was set, otherwise sets it; true when it is
    // now on.
    bool Toggle(GameBase::FlagKey mask) {
        if (IsOn(mask)) {
            Unset(mask);
            return false;
        }
        Set(mask);
        return true;
    }

    bool operator==(const FlagList&) const = default;

private:
    std::uint8_t _flags;
};

class FlagListUtils {
public:
    static bool HasReceivedDevelopersLetterReward(const FlagList& f) {
        return f.IsOn(GameBase::FlagKey::DevelopersLetterRewardClaimed);
    }
    static bool NotReceivedDevelopersLetterReward(const FlagList& f) { return !HasReceivedDevelopersLetterReward(f); }
    static void SetDevelopersLetterRewardClaimed(FlagList& f) { f.Set(GameBase::FlagKey::DevelopersLetterRewardClaimed); }

    static bool HasOpenPencilStore(const FlagList& f) { return f.IsOn(GameBase::FlagKey::PencilStoreOpen); }
    static bool NotOpenPencilStore(const FlagList& f) { return !HasOpenPencilStore(f); }
    static void SetPencilStoreOpen(FlagList& f) { f.Set(GameBase::FlagKey::PencilStoreOpen); }

    static bool HasOpenOtherland(const FlagList& f) { return f.IsOn(GameBase::FlagKey::OtherlandOpen); }
    static bool NotOpenOtherland(const FlagList& f) { return !HasOpenOtherland(f); }

    static bool HasReceivedVisitCommunityReward(const FlagList& f) {
        return f.IsOn(GameBase::FlagKey::VisitCommunityRewardReceived);
    }
    static bool NotReceivedVisitCommunityReward(const FlagList& f) { return !HasReceivedVisitCommunityReward(f); }
    static void SetVisitCommunityRewardReceived(FlagList& f) { f.Set(GameBase::FlagKey::VisitCommunityRewardReceived); }
};

}  // namespace GameModels
