/*
 * Turns plain lists of names into typed text keys at compile time. Each ZEL_TEXT_KEYS_ list is
 * expanded twice, into a scoped enumeration and into a table of its members, and the list of sets
 * at the end drives both those expansions and the NamedTextKeySets table. From there ToKey and
 * SetOf reduce a typed key to its number and its set, which is what TextKey, TextSet and TextSetDB
 * work with. The member lists and TextSetType must be known before the enumerations are expanded.
 * A new set therefore needs a member list, an entry in the list of sets, a TextSetType member and
 * a new count in the assertion below.
 */
#pragma once
// The key enumerations of the text sets whose keys are names. Each enumeration is
// named after its set; a member's value is Djb2::HashUint of the set name followed
// directly by the member name ("Common" + "Button_Confirm"). The values are the
// contract with the language-pack files, so members referenced only from scene data
// stay too.
//
// Several of these names are also classes of other modules; outside this module
// write them qualified: Localization::SettingsPopup::Title.
//
// TextKeyEnumTraits<E> gives the set of a key enumeration and the names and values
// of its members (the pack builder and the tests read them).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "Localization/Djb2.h"
#include "Localization/TextSetType.h"

namespace Localization {

// Members of each name-keyed set, in declaration order.
#define ZEL_TEXT_KEYS_AchievementPopup(X, S) \
    X(S, Title) X(S, AllCompleted) X(S, Locked) X(S, Complete_ProgressBar) X(S, Bubble_CanClaimReward) \
    X(S, Bubble_Locked) X(S, Ribbon_AllCompleted)
// X is the macro run on each member and S is the set name handed through to it, so one list can
// produce both enumerators and table rows. Renaming a member changes the string that is hashed and
// so its key; the key file of the pack must then change with it, or lookups of that text miss.
#define ZEL_TEXT_KEYS_AlbumPopup(X, S)                                                                      \
    X(S, Title) X(S, Bubble_NotFoundCat) X(S, Bubble_WaitForNextUpdate) X(S, FirstMet_Label)                 \
    X(S, Relationship_Label) X(S, Secret_Label) X(S, GotoList_Button) X(S, NotFound_FirstMet)                \
    X(S, NotFound_Relationship) X(S, NotFound_Secret) X(S, Bubble_RelationshipHelp)                          \
    X(S, Bubble_BeFriendWithCatToReveal) X(S, Bubble_SecretCanBeRevealed) X(S, Diary_Title)                  \
    X(S, Diary_TeaserDesc) X(S, Diary_TapToReveal) X(S, Diary_CanRevealDiary) X(S, Notice_FoundDiaryPage)
// One member is the least a set can have: with an empty list the compiler could not deduce the
// element type of the Members array.
#define ZEL_TEXT_KEYS_BoxCompleteThankYouMessage(X, S) X(S, RelationshipMax)
#define ZEL_TEXT_KEYS_CatAppearLongtake(X, S) \
    X(S, Title) X(S, Bubble_WhichCat) X(S, Button_Reveal) X(S, Button_Welcome) X(S, Noti_MoveIn)
#define ZEL_TEXT_KEYS_ChoreGame(X, S) X(S, Button_Complete) X(S, Subtitle)
// Two members of this set, Button_Confirm and Ask_Quit, are pinned to their numbers by the
// assertions at the end, so renaming either one stops the build.
#define ZEL_TEXT_KEYS_Common(X, S)                                                                     \
    X(S, Button_Confirm) X(S, Button_Cancel) X(S, GlobalPopupTitle_Notice) X(S, GlobalPopupTitle_Alert) \
    X(S, Ask_NotEnoughGold) X(S, Ask_Quit) X(S, Noti_TryLater) X(S, Sharing_StoreLink)
#define ZEL_TEXT_KEYS_ConflictPopup(X, S)                                                              \
    X(S, Title) X(S, Desc_BeforeSelect) X(S, Desc_AfterSelect) X(S, NowPlaying) X(S, PreviousPlayData) \
    X(S, PlayDateNow) X(S, CollectedCatCount) X(S, CompletedMissionCount) X(S, Select) X(S, Selected)  \
    X(S, Discarded) X(S, Reselect) X(S, Confirm)
#define ZEL_TEXT_KEYS_DevelopersLetter(X, S)                                                     \
    X(S, Title) X(S, Page1_1) X(S, Page1_2) X(S, PictureCaption) X(S, Page2_1) X(S, From)        \
    X(S, Button_ClaimReward) X(S, Button_ReceivedReward)
// Nothing separates set name and member name in the hashed string, so a Dialog member called
// SimpleCharacterLeftName would get the same number as CharacterLeftName of DialogSimple. Keys are
// therefore only meaningful together with their set, which TextKey and TextSetDB carry alongside
// the number.
#define ZEL_TEXT_KEYS_Dialog(X, S) X(S, RoomFormat) X(S, FirstFloor)
#define ZEL_TEXT_KEYS_DialogSimple(X, S) X(S, CharacterLeftName) X(S, CharacterRightName)
#define ZEL_TEXT_KEYS_InteriorDeliveryFlow(X, S) X(S, Ongoing) X(S, OpenBox) X(S, FastForward)
#define ZEL_TEXT_KEYS_InteriorShop(X, S)                                                                \
    X(S, SpeechBalloon_WantStuff) X(S, SpeechBalloon_GotAllStuff) X(S, SpeechBalloon_NotYetStocked)     \
    X(S, SpeechBalloon_Tutorial) X(S, Button_Purchase) X(S, Bubble_NotEnoughGold) X(S, InteriorCell_Locked) \
    X(S, InteriorCell_SoldOut) X(S, Bubble_Locked_New)
#define ZEL_TEXT_KEYS_MissionAcceptPopup(X, S)                                                        \
    X(S, MissionTitle) X(S, MissionDesc_Normal) X(S, MissionDesc_Tutorial) X(S, Requirement_Desc)     \
    X(S, Button_Accept) X(S, Button_Complete) X(S, Button_GotoInteriorShop)
#define ZEL_TEXT_KEYS_NewCatPopup(X, S) X(S, Title) X(S, Description) X(S, Price_Free)
#define ZEL_TEXT_KEYS_NonogramDifficultySelector(X, S)                                                \
    X(S, Title) X(S, Difficulty_Normal) X(S, Difficulty_Hard) X(S, LockedText) X(S, LockedDesc)       \
    X(S, CompletedAll) X(S, Popup_Normal_Completed) X(S, Popup_Hard_Completed) X(S, Popup_Hard_Locked)
#define ZEL_TEXT_KEYS_NonogramGalleryPopup(X, S)                                                        \
    X(S, Title) X(S, ThemeTitleFormat) X(S, Replay_Button) X(S, Bubble_NotPlayedNonogram) X(S, Button_Play) \
    X(S, Button_NotYetCompleted) X(S, Button_Continue) X(S, Label_WaitForNextUpdates) X(S, Label_ComingSoon)
#define ZEL_TEXT_KEYS_NonogramGame(X, S)                                                               \
    X(S, WrongGuess_Label) X(S, WrongGuess_Format) X(S, GoBack_Message) X(S, GoBack_Confirm)           \
    X(S, GoBack_Cancel) X(S, Noti_NoHintLeft) X(S, HintRefill_Title) X(S, HintRefill_Description)
#define ZEL_TEXT_KEYS_NonogramMenuPopup(X, S)                                                          \
    X(S, Title_Pause) X(S, Label_Vibration) X(S, Label_CrossControl) X(S, Button_ContinueGame)         \
    X(S, Popup_AskReset)
#define ZEL_TEXT_KEYS_NonogramResult(X, S)                                                             \
    X(S, Result_ClaimPrize) X(S, Result_CanBuyRequestedStuff) X(S, Result_TryNextLevel)                \
    X(S, Result_GoBackToTower) X(S, Result_GoBackToGallery) X(S, Result_CanBuyNewBoxKey)
// Many sets have a Title. The enumerations are scoped, so the names do not clash, and the hashed
// strings differ too: "NonogramTipsTitle" here, "PencilStoreTitle" for PencilStore.
#define ZEL_TEXT_KEYS_NonogramTips(X, S) X(S, Title)
// The underscore in the set name is part of the name and is hashed like any other character: the
// first string is "NonogramTutorial_ActionButtonGuideButtonGuide_Start".
#define ZEL_TEXT_KEYS_NonogramTutorial_ActionButtonGuide(X, S)                                         \
    X(S, ButtonGuide_Start) X(S, ButtonGuide_1_1) X(S, ButtonGuide_1_2) X(S, ButtonGuide_2)            \
    X(S, ButtonGuide_3) X(S, ButtonGuide_End) X(S, ButtonGuide_Next) X(S, ButtonGuide_Done)
#define ZEL_TEXT_KEYS_NonogramTutorial_SkipPopup(X, S) \
    X(S, Tutorial_Skip_Message) X(S, Tutorial_Skip_Yes) X(S, Tutorial_Skip_No) X(S, Tutorial_Skip_Button)
#define ZEL_TEXT_KEYS_NotEnoughPencilPopup(X, S) \
    X(S, Title) X(S, CheckInternet) X(S, PlayAds_Title) X(S, PlayAds_Button) X(S, Error_AdNotLoadedYet)
#define ZEL_TEXT_KEYS_Notification(X, S) X(S, Pencil_Title)
#define ZEL_TEXT_KEYS_OtherlandEntrance(X, S) X(S, ComeBackLater) X(S, Silence)
#define ZEL_TEXT_KEYS_PencilStore(X, S) X(S, Title)
#define ZEL_TEXT_KEYS_PencilStoreV2(X, S)                                                               \
    X(S, Title) X(S, Pg1_DailyAds_Title) X(S, Pg1_DailyAds_TitleBubble_BeforeWatch)                     \
    X(S, Pg1_DailyAds_NpcMessage_BeforeWatch) X(S, Pg1_DailyAds_ButtonLabel_BeforeWatch)                \
    X(S, Pg1_DailyAds_ButtonLabel_Loading) X(S, Pg1_DailyAds_TitleBubble_AfterWatch)                    \
    X(S, Pg1_DailyAds_NpcMessage_AfterWatch) X(S, Pg1_DailyAds_ButtonLabel_AfterWatch)                  \
    X(S, Pg1_DailyAds_AdLoading)
#define ZEL_TEXT_KEYS_SaveHistoryPopup(X, S)                                                              \
    X(S, Title) X(S, NowPlaying) X(S, Entry_Label_SaveDateTime) X(S, Entry_Label_TowerLevel)              \
    X(S, Entry_Label_CatCount) X(S, Entry_Label_InteriorCount) X(S, Entry_Label_NonogramLevelCount)       \
    X(S, Entry_Label_Faulted) X(S, Entry_Button_Play) X(S, Entry_Button_RestoreAndPlay)                   \
    X(S, Alert_CannotRestoreFaultedData) X(S, Alert_BackupFailed) X(S, SelectedData) X(S, Ask_PlayWithData) \
    X(S, Time_MomentAgo) X(S, Time_MinutesAgo) X(S, Time_HoursAgo) X(S, Time_DaysAgo)
// A new member may go anywhere in a list. Its value comes from its name, not its position, so an
// insertion shifts no other key and only changes the order of the Members table.
#define ZEL_TEXT_KEYS_SettingsPopup(X, S)                                                                \
    X(S, Title) X(S, Credit_Title) X(S, Credit_DesignArt_Label) X(S, Credit_Program_Label)               \
    X(S, Sound_Bgm_Label) X(S, Sound_Sfx_Label) X(S, Sound_OnState) X(S, Sound_OffState) X(S, Help_Button) \
    X(S, Help_MailSubject) X(S, VisitFacebook_Button) X(S, License_Button) X(S, Connect_GPGS)             \
    X(S, Connect_GPGS_ConnectedState) X(S, Connect_GPGS_DisconnectedState) X(S, SpecialThanks)           \
    X(S, VisitCommunity_Button) X(S, SaveHistory_Button)                                                \
    X(S, Help_UploadConsent)
#define ZEL_TEXT_KEYS_SkinSelector(X, S)                                                                 \
    X(S, Title_TowerSkin) X(S, Title_NonogramSkin) X(S, SkinCell_Selected) X(S, SkinCell_Select)         \
    X(S, SkinCell_Locked) X(S, Bubble_Locked) X(S, Popup_NotEnoughGoldCan) X(S, Popup_AskPurchaseSkin)   \
    X(S, Notice_PurchaseCompleted)
#define ZEL_TEXT_KEYS_TOS(X, S) X(S, Title) X(S, Message) X(S, Button_Accept) X(S, Button_TermsOfUse)
#define ZEL_TEXT_KEYS_TitleScene(X, S)                                                                      \
    X(S, TapToStart) X(S, SyncProgress) X(S, Notice_SaveRestored) X(S, Notice_SaveUnreadable)            \
    X(S, Notice_TextsUnreadable) X(S, Notice_TablesBroken)
#define ZEL_TEXT_KEYS_TotemMessage(X, S)                                                                \
    X(S, HelloButton) X(S, Silence) X(S, TotemSleep) X(S, ComeBackWhenBoxCompleted)                     \
    X(S, ThanksForMakingCatHappy)
#define ZEL_TEXT_KEYS_TowerLevelUpPopup(X, S) X(S, Title) X(S, Reward_NewInterior) X(S, NewCatAvailable)
#define ZEL_TEXT_KEYS_TowerScene(X, S) X(S, Bubble_NotFoundCat)
#define ZEL_TEXT_KEYS_TowerWidget(X, S)                                                                  \
    X(S, QuestWidget_MissionAccept) X(S, QuestWidget_Mission_InProgress)                                 \
    X(S, QuestWidget_Mission_Completable) X(S, QuestWidget_NewCat)                                       \
    X(S, NonogramPlayButton_DifficultyNormal) X(S, NonogramPlayButton_DifficultyHard)
#define ZEL_TEXT_KEYS_WaitForUpdatesPopup(X, S)                                                          \
    X(S, Title) X(S, Speech_1) X(S, Answer_1) X(S, Speech_2) X(S, Answer_2) X(S, Speech_3) X(S, Answer_3) \
    X(S, Speech_4) X(S, Answer_4_1) X(S, Answer_4_2)

// The sets keyed by name, in alphabetical order.
#define ZEL_NAME_KEYED_TEXT_SETS(X)                                                                       \
    X(AchievementPopup) X(AlbumPopup) X(BoxCompleteThankYouMessage) X(CatAppearLongtake) X(ChoreGame)     \
    X(Common) X(ConflictPopup) X(DevelopersLetter) X(Dialog) X(DialogSimple) X(InteriorDeliveryFlow)      \
    X(InteriorShop) X(MissionAcceptPopup) X(NewCatPopup) X(NonogramDifficultySelector)                    \
    X(NonogramGalleryPopup) X(NonogramGame) X(NonogramMenuPopup) X(NonogramResult) X(NonogramTips)        \
    X(NonogramTutorial_ActionButtonGuide) X(NonogramTutorial_SkipPopup) X(NotEnoughPencilPopup)           \
    X(Notification) X(OtherlandEntrance) X(PencilStore) X(PencilStoreV2) X(SaveHistoryPopup)              \
    X(SettingsPopup) X(SkinSelector) X(TOS) X(TitleScene) X(TotemMessage) X(TowerLevelUpPopup)            \
    X(TowerScene) X(TowerWidget) X(WaitForUpdatesPopup)

struct TextKeyMember {
    // The bare member name without its set: Title, not AlbumPopupTitle. It views a string literal
    // and so stays valid for the whole run.
    std::string_view Name;
    // The same number ToKey gives for the member, with the set name already hashed in.
    std::uint32_t Value;
};

// Declared but not defined, so an enumeration without a specialization has no SetType. The
// requirement in TextKeyEnum then fails and the key templates drop out of overload resolution for
// it.
template <typename E>
struct TextKeyEnumTraits;

// A key enumeration of a name-keyed set.
template <typename E>
concept TextKeyEnum = std::is_enum_v<E> && requires {
    { TextKeyEnumTraits<E>::SetType } -> std::convertible_to<TextSetType>;
};

// The two stringized names are adjacent literals, which the compiler joins: set TOS and member
// Title give "TOS" "Title", hashed as "TOSTitle". Two members whose strings hashed alike would
// still compile, as enumerators may share a value, and would then find the same text.
#define ZEL_TEXT_KEY_ENTRY(S, member) member = Djb2::HashUint(#S #member),
// A scoped enumerator does not convert to an integer by itself, hence the cast.
#define ZEL_TEXT_KEY_MEMBER(S, member) TextKeyMember{#member, static_cast<std::uint32_t>(S::member)},
// Pasting S onto the prefix picks the member list: TOS selects ZEL_TEXT_KEYS_TOS. The enumeration
// has to come before the traits, because the Members rows read its values. TextSetType::S must
// exist as well, so a set missing from TextSetType.h fails to compile here.
#define ZEL_DEFINE_TEXT_KEY_ENUM(S)                                                   \
    enum class S : std::uint32_t { ZEL_TEXT_KEYS_##S(ZEL_TEXT_KEY_ENTRY, S) };        \
    template <>                                                                       \
    struct TextKeyEnumTraits<S> {                                                     \
        static constexpr TextSetType SetType = TextSetType::S;                        \
        static constexpr std::string_view SetName = #S;                               \
        static constexpr std::array Members{ZEL_TEXT_KEYS_##S(ZEL_TEXT_KEY_MEMBER, S)}; \
    };
// The helper macros are looked up at this expansion, not where the lists are written, so they may
// only be undefined after it. ZEL_NAME_KEYED_TEXT_SETS stays defined because NamedTextKeySets
// expands it again.
ZEL_NAME_KEYED_TEXT_SETS(ZEL_DEFINE_TEXT_KEY_ENUM)
#undef ZEL_DEFINE_TEXT_KEY_ENUM
#undef ZEL_TEXT_KEY_MEMBER
#undef ZEL_TEXT_KEY_ENTRY

// The 32-bit key of a member.
template <TextKeyEnum E>
constexpr std::uint32_t ToKey(E key) {
    return static_cast<std::uint32_t>(key);
}
// The set a key enumeration belongs to.
template <TextKeyEnum E>
constexpr TextSetType SetOf(E = {}) {
    // The argument only serves to deduce E and its value is not read, so SetOf(Common::Ask_Quit)
    // and SetOf<Common>() give the same set.
    return TextKeyEnumTraits<E>::SetType;
}

// One entry per name-keyed set: its set, name and members.
struct NamedTextKeySet {
    TextSetType Type;
    std::string_view Name;
    // A view of the static Members array in the traits; nothing is owned or copied.
    std::span<const TextKeyMember> Members;
};

// Lets code walk the sets at run time without naming their enumerations: the traits are reachable
// only through a type, while these entries all share one type.
class NamedTextKeySets {
public:
// The Members arrays differ in length and so in type. Converting each to a span without a fixed
// extent lets the entries sit in one array.
#define ZEL_NAMED_SET_ENTRY(S) \
    NamedTextKeySet{TextSetType::S, #S, std::span<const TextKeyMember>(TextKeyEnumTraits<S>::Members)},
    // Built from the same list as the enumerations, so a set cannot have one and be missing here.
    static constexpr std::array All{ZEL_NAME_KEYED_TEXT_SETS(ZEL_NAMED_SET_ENTRY)};
#undef ZEL_NAMED_SET_ENTRY

    // The entry of a set, or null when the set is keyed by data.
    static constexpr const NamedTextKeySet* Find(TextSetType type) {
        // A linear walk over a short table. The pointer refers into All, which is static, so
        // callers may keep it. Find(TextSetType::CatName) passes every entry and ends in null.
        for (const auto& s : All)
            if (s.Type == type) return &s;
        return nullptr;
    }
};

// Adding or removing a set must be matched here. TextSetType counts 53 sets, so 16 of them have no
// key enumeration.
static_assert(NamedTextKeySets::All.size() == 37);
// Pins the hash and the way names are joined: a change to either would alter every key, and it
// fails here instead of showing up as missing texts.
static_assert(ToKey(Common::Button_Confirm) == 145515825u);
static_assert(ToKey(Common::Ask_Quit) == 1970110153u);
static_assert(SetOf<Common>() == TextSetType::Common);

}  // namespace Localization
