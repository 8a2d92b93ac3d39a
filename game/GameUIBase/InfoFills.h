#pragma once
// Small components that screens place in their templates and fill with one call:
// a cat's colours, an interior's texts and thumbnail, a treasure's texts, and parts
// that switch with an interior's ownership.
#include <memory>
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"
#include "GameData/CatColorSchemeTable.h"
#include "GameData/InteriorTable.h"
#include "GameData/TreasureTable.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Graphic;
class Image;
class Text;
class GameObject;
class Animator;
}  // namespace Engine

namespace GameUIBase {

enum class InteriorOwnState : int { Locked = 0, Unlocked = 1, Owned = 2 };

struct ColorLink {
    GameData::CatColorKey ColorKey = GameData::CatColorKey::InteriorWall;
    Engine::Graphic* Graphic = nullptr;
};

class CatColorSchemeFill : public Engine::Component {
public:
    std::vector<ColorLink> ColorLinks;
    std::shared_ptr<const GameData::CatColorSchemeTable> _catColorSchemeTable;

    // The cat's scheme from the table.
    void LoadContents(GameBase::CatType catType);
    // Each link's graphic takes the scheme's colour for its key, in array order.
    void LoadContents(const GameData::CatColorScheme& scheme);
};

class InteriorInfoFill : public Engine::Component {
public:
    Engine::Text* _name = nullptr;        // optional
    Engine::Text* _flavorText = nullptr;  // optional
    Engine::Text* _priceText = nullptr;   // optional
    std::shared_ptr<const GameData::InteriorTable> _interiorTable;

    void LoadContents(const GameData::InteriorInfo& info);
    void LoadContents(GameBase::InteriorKey key);
};

class InteriorThumbnailFill : public Engine::Component {
public:
    Engine::Image* _image = nullptr;
    Engine::Color _lockedColor = Engine::Color(218 / 255.0f, 136 / 255.0f, 87 / 255.0f, 1.0f);
    Engine::Component* _lockedEffect = nullptr;  // optional

    void LoadContents(GameBase::InteriorKey key, InteriorOwnState state);
    // Locked: the locked colour and the effect on; otherwise white and the effect off;
    // any other value throws ArgumentOutOfRangeException("ownState").
    void SetState(InteriorOwnState state);

protected:
    void Awake() override;
};

class InteriorThumbnailFill2 : public Engine::Component {
public:
    Engine::Image* _image = nullptr;
    void LoadContents(GameBase::InteriorKey key);

protected:
    void Awake() override;
};

class TreasureInfoFill : public Engine::Component {
public:
    Engine::Text* _nameText = nullptr;
    Engine::Text* _flavorText = nullptr;  // optional
    void LoadContents(const GameData::TreasureInfo& info);
};

// Only holds references for the gift screen.
class GiftInfoFill : public Engine::Component {
public:
    Engine::Text* _name = nullptr;
    Engine::Text* _flavorText = nullptr;
    Engine::Image* _image = nullptr;
    Engine::Animator* _gradeFSM = nullptr;
    Engine::Image* _favoriteThumbnailImage = nullptr;
};

struct ObjectAndCondition {
    // One of the two: a scene object (activated) or a component (enabled).
    Engine::GameObject* Object = nullptr;
    Engine::Component* Component = nullptr;
    InteriorOwnState Condition = InteriorOwnState::Locked;
    bool Invert = false;
};

class InteriorOwnStateSwitcher : public Engine::Component {
public:
    std::vector<ObjectAndCondition> _objectAndConditions;
    // For each entry in order: on = (state == Condition) xor Invert. An entry with
    // neither an object nor a component logs "Unhandled type: " and is skipped.
    void LoadContents(InteriorOwnState state);
};

}  // namespace GameUIBase
