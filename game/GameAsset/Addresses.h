/*
 * Holds the address strings used to load addressable assets, as compile-time constants. A macro
 * that exists only inside the class declares a constant and its text from one word, so the two
 * cannot drift apart.
 */
#pragma once
// Addresses of the addressable screens, templates and effects. Each is its own name,
// except the gallery's.
namespace GameAsset {

// EarnEffectCatalog and MaterialCatalog also carry their address text in their own classes, so a
// change to either address has to be made in both places.
class Addresses {
public:
// The # operator turns the argument into a string literal: OkPopup becomes a constant OkPopup with
// the value "OkPopup". Renaming an entry therefore changes the address that is requested, not just
// the identifier. The macro supplies the semicolon, so entries have none. An address that differs
// from its constant's name has to be declared by hand.
#define ZEL_ADDRESS(name) static constexpr const char* name = #name;
    ZEL_ADDRESS(TouchBlock)
    ZEL_ADDRESS(PointerGuideLayer)
    ZEL_ADDRESS(MaterialCatalog)
    ZEL_ADDRESS(EarnEffectCatalog)
    ZEL_ADDRESS(TableContainer)
    ZEL_ADDRESS(CatPoseConfig)
    ZEL_ADDRESS(DialogZoom)
    ZEL_ADDRESS(DialogSimple)
    ZEL_ADDRESS(OkPopup)
    ZEL_ADDRESS(YesNoPopup)
    ZEL_ADDRESS(SettingsPopup)
    ZEL_ADDRESS(LanguagePopup)
    ZEL_ADDRESS(TowerWidgetCanvas)
    ZEL_ADDRESS(InteriorShopActivity)
    ZEL_ADDRESS(InteriorDeliveryFlow)
    static constexpr const char* NonogramGalleryPopup = "NonogramGallery";
    ZEL_ADDRESS(MissionInfoPopup)
    ZEL_ADDRESS(NewCatPopup)
    ZEL_ADDRESS(NotEnoughPencilPopup)
    ZEL_ADDRESS(PencilStorePopup)
    ZEL_ADDRESS(PencilStore_ProductPageDefCollection)
    ZEL_ADDRESS(ProductPage_DailyAds)
    ZEL_ADDRESS(PencilStoreWidgetDummy)
    ZEL_ADDRESS(DialogChar_Mousy)
    ZEL_ADDRESS(AchievementPopup)
    ZEL_ADDRESS(AchievementToast)
    ZEL_ADDRESS(ChoreGameActivity)
    ZEL_ADDRESS(DevelopersLetter)
    ZEL_ADDRESS(WaitForUpdatesPopup)
    ZEL_ADDRESS(SaveDataConfirmPopup)
    ZEL_ADDRESS(Fx_MoveInBoxOpen)
    ZEL_ADDRESS(NewCatLongtake)
    ZEL_ADDRESS(CatAppearFx)
    ZEL_ADDRESS(NewMoveInBoxFX)
    ZEL_ADDRESS(DivineMessage)
    ZEL_ADDRESS(Tower_Object_BushParticle)
    ZEL_ADDRESS(PencilStoreEntrance_ForUnlock)
    ZEL_ADDRESS(OtherlandEntrance_PuffCenter)
    ZEL_ADDRESS(OtherlandEntrance_PuffSide)
    ZEL_ADDRESS(OtherlandEntrance_Smoke)
    ZEL_ADDRESS(OtherlandTransition)
    ZEL_ADDRESS(OtherlandActivity)
    ZEL_ADDRESS(OtherlandTotemZoneContext)
    ZEL_ADDRESS(FlowerBloomFx)
    ZEL_ADDRESS(CatRelationshipMaxEvent)
    ZEL_ADDRESS(Fx_CatReactionHeart)
    ZEL_ADDRESS(NonogramGameConfig)
    ZEL_ADDRESS(NonogramGameActivity)
    ZEL_ADDRESS(NonogramResultCanvas)
    ZEL_ADDRESS(NonogramMenuPopup)
    ZEL_ADDRESS(NonogramActionButtonTutorial)
    ZEL_ADDRESS(NonogramDifficultySelector)
    ZEL_ADDRESS(NonogramSkin_Premium_StrokeEffect)
    ZEL_ADDRESS(TowerSkinSelector)
    ZEL_ADDRESS(NonogramSkinSelector)
#undef ZEL_ADDRESS
};

}  // namespace GameAsset
