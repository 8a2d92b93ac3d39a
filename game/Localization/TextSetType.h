#pragma once
// The text sets. Each member's value is Djb2::HashUint of its name, and the name is
// also the file name of the set in a language pack, so names and values are part of
// the pack contract. 0 is no set (an invalid TextKey).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Localization/Djb2.h"

namespace Localization {

// Every set, in alphabetical order.
#define ZEL_TEXT_SET_TYPES(X)                                                                            \
    X(AchievementConditionDesc) X(AchievementPopup) X(AchievementTitle) X(AlbumPopup)                     \
    X(AlbumRelationship) X(BoxCompleteThankYouMessage) X(CatAppearLongtake) X(CatDiaryDescription)        \
    X(CatDiarySecret) X(CatDiaryTag) X(CatName) X(CatQuote) X(CatRandomThought) X(CatSpeechBubble)        \
    X(ChoreGame) X(ChoreGoal) X(Common) X(ConflictPopup) X(DevelopersLetter) X(Dialog) X(DialogSimple)    \
    X(InteriorDeliveryFlow) X(InteriorName) X(InteriorShop) X(MissionAcceptPopup) X(NewCatPopup)          \
    X(NonogramDifficultySelector) X(NonogramGalleryPopup) X(NonogramGame) X(NonogramLevelName_1)          \
    X(NonogramLevelName_2) X(NonogramMenuPopup) X(NonogramResult) X(NonogramThemeName_1)                  \
    X(NonogramThemeName_2) X(NonogramTips) X(NonogramTutorial_ActionButtonGuide)                          \
    X(NonogramTutorial_SkipPopup) X(NotEnoughPencilPopup) X(Notification) X(OtherlandEntrance)            \
    X(PencilStore) X(PencilStoreV2) X(SaveHistoryPopup) X(SettingsPopup) X(SkinSelector) X(TOS)           \
    X(TitleScene) X(TotemMessage) X(TowerLevelUpPopup) X(TowerScene) X(TowerWidget) X(WaitForUpdatesPopup)

#define ZEL_TEXT_SET_ENUM_ENTRY(name) name = Djb2::HashUint(#name),
enum class TextSetType : std::uint32_t { ZEL_TEXT_SET_TYPES(ZEL_TEXT_SET_ENUM_ENTRY) };
#undef ZEL_TEXT_SET_ENUM_ENTRY

static_assert(static_cast<std::uint32_t>(TextSetType::Common) == 2889805020u);
static_assert(static_cast<std::uint32_t>(TextSetType::TOS) == 193471163u);

struct TextSetTypeName {
    TextSetType Type;
    std::string_view Name;
};

class TextSetTypeUtils {
public:
#define ZEL_TEXT_SET_NAME_ENTRY(name) TextSetTypeName{TextSetType::name, #name},
    static constexpr std::array All{ZEL_TEXT_SET_TYPES(ZEL_TEXT_SET_NAME_ENTRY)};
#undef ZEL_TEXT_SET_NAME_ENTRY
    static constexpr std::size_t Count = All.size();

    // The member's name; empty when the value is no member.
    static constexpr std::string_view NameOf(TextSetType type) {
        switch (type) {
#define ZEL_TEXT_SET_CASE(name) \
    case TextSetType::name:     \
        return #name;
            ZEL_TEXT_SET_TYPES(ZEL_TEXT_SET_CASE)
#undef ZEL_TEXT_SET_CASE
        }
        return {};
    }
    static constexpr bool IsMember(TextSetType type) { return !NameOf(type).empty(); }

    // The member's name, or the value in decimal digits when it is no member.
    static std::string ToStringFast(TextSetType type) {
        std::string_view name = NameOf(type);
        if (!name.empty()) return std::string(name);
        return std::to_string(static_cast<std::uint32_t>(type));
    }
};

static_assert(TextSetTypeUtils::Count == 53);

}  // namespace Localization
