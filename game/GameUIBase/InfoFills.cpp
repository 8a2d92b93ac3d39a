/*
 * Writes game data into UI parts that a template has already wired. Overloads taking a key look
 * the record up in a table and pass it to the overload taking the record, which sets the texts or
 * colours; a missing table throws. Target pointers are checked before use, so a template may leave
 * parts out.
 */
#include "GameUIBase/InfoFills.h"

#include "Core/DebugLogger.h"
#include "Core/Exceptions.h"
#include "GameAsset/InteriorThumbnailRepo.h"
#include "GameData/Texts.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

void CatColorSchemeFill::LoadContents(GameBase::CatType catType) {
    if (!_catColorSchemeTable) throw Core::InvalidOperationException("CatColorSchemeFill has no colour table");
    LoadContents((*_catColorSchemeTable)[catType]);
}

void CatColorSchemeFill::LoadContents(const GameData::CatColorScheme& scheme) {
    for (const auto& link : ColorLinks)
        if (link.Graphic) link.Graphic->SetColor(scheme[link.ColorKey]);
}

void InteriorInfoFill::LoadContents(const GameData::InteriorInfo& info) {
    if (_name) _name->SetText(GameData::Texts::GetInteriorName(info.Key()));
    if (_flavorText) _flavorText->SetText(GameData::Texts::GetInteriorFlavorText(info.Key()));
    if (_priceText) _priceText->SetText(std::to_string(info._price));
}

void InteriorInfoFill::LoadContents(GameBase::InteriorKey key) {
    if (!_interiorTable) throw Core::InvalidOperationException("InteriorInfoFill has no interior table");
    LoadContents((*_interiorTable)[key]);
}

void InteriorThumbnailFill::Awake() {
    // An image set by the template wins over the lookup. Until this has run, an unset image makes
    // LoadContents skip the sprite without an error.
    if (!_image) _image = GetComponent<Engine::Image>();
}

void InteriorThumbnailFill::LoadContents(GameBase::InteriorKey key, InteriorOwnState state) {
    if (_image) _image->SetSprite(GameAsset::InteriorThumbnailRepo::Load(key));
    SetState(state);
}

void InteriorThumbnailFill::SetState(InteriorOwnState state) {
    // The check comes before any change, so an unknown state leaves the effect and the colour as
    // they were.
    switch (state) {
        case InteriorOwnState::Locked:
        case InteriorOwnState::Unlocked:
        case InteriorOwnState::Owned: break;
        default: throw Core::ArgumentOutOfRangeException("ownState", static_cast<int>(state));
    }
    const bool locked = state == InteriorOwnState::Locked;
    if (_lockedEffect) _lockedEffect->SetEnabled(locked);
    // Both outcomes write a colour, so a component refilled after a locked interior goes back to
    // white.
    if (_image) _image->SetColor(locked ? _lockedColor : Engine::Color::white());
}

void InteriorThumbnailFill2::Awake() {
    if (!_image) _image = GetComponent<Engine::Image>();
}

void InteriorThumbnailFill2::LoadContents(GameBase::InteriorKey key) {
    if (_image) _image->SetSprite(GameAsset::InteriorThumbnailRepo::Load(key));
}

void TreasureInfoFill::LoadContents(const GameData::TreasureInfo& info) {
    if (_nameText) _nameText->SetText(info.Name);
    if (_flavorText) _flavorText->SetText(info.FlavorText);
}

void InteriorOwnStateSwitcher::LoadContents(InteriorOwnState state) {
    for (const auto& entry : _objectAndConditions) {
        // With Condition Owned and Invert set, Locked gives false != true, so on; Owned gives true
        // != true, so off.
        const bool on = (state == entry.Condition) != entry.Invert;
        // When both pointers are set, only the object is switched.
        if (entry.Object) entry.Object->SetActive(on);
        else if (entry.Component) entry.Component->SetEnabled(on);
        else Core::DebugLogger("InteriorOwnStateSwitcher").Error("Unhandled type: null");
    }
}

}  // namespace GameUIBase
