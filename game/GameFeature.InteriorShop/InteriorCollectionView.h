#pragma once
// The shop's list of one cat's interiors: a horizontal, virtualised list of cells that
// scrolls by drag (with inertia) and by the mouse wheel. A cell shows the piece's
// thumbnail, its name ("???" while locked), its price and a buy button (disabled, but
// still sending its click, when the wallet cannot pay), and the new and mission
// badges; the selected cell bobs, also after it was scrolled away and back.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CoreScene/IListViewItemFactory.h"
#include "GameBase/InteriorKey.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/UI/EventSystem.h"

namespace Core {
class ListView;
}
namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}
namespace GameModels {
class InteriorUnlockRegistry;
}
namespace GameUIBase {
class CatColorSchemeFill;
class InteriorInfoFill;
class InteriorOwnStateSwitcher;
class InteriorThumbnailFill;
}

namespace GameFeature::InteriorShop {

struct InteriorShopSettings {
    float BuyButton_TextY = 6;
    float BuyButton_PressedTextY = -2;
    std::shared_ptr<Engine::Sprite> BuyButton_NormalSprite, BuyButton_NormalPressedSprite;
    Engine::Color BuyButton_NormalTextColor{0.23f, 0.18f, 0.23f, 1};
    Engine::Color BuyButton_NormalPressedTextColor{0.35f, 0.28f, 0.35f, 1};
    std::shared_ptr<Engine::Sprite> BuyButton_DisabledSprite, BuyButton_DisabledPressedSprite;
    Engine::Color BuyButton_DisabledTextColor{0.55f, 0.52f, 0.55f, 1};
    Engine::Color BuyButton_DisabledPressedTextColor{0.45f, 0.42f, 0.45f, 1};

    // The kit's small button looks.
    static std::shared_ptr<const InteriorShopSettings> Default();
};

class InteriorBuyButton final : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    Engine::Button* _button = nullptr;
    Engine::Text* _text = nullptr;
    std::shared_ptr<const InteriorShopSettings> _settings;

    void SetState(bool normal);
    bool IsNormal() const { return _isNormal; }
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

private:
    void ApplyText(bool pressed);
    bool _isNormal = true;
};

// The owned badge's shine: once every 1.4 s it sweeps from -280 to about 234 in 0.6 s.
class InteriorOwnedBadgeShinePlayer final : public Engine::Component {
public:
    static float XAt(double gameTime);

protected:
    void Awake() override;
    void Update() override;
};

class InteriorCell final : public Engine::Component {
public:
    static constexpr float Width = 300;
    static constexpr float Height = 430;
    static constexpr const char* LockedName = "???";

    GameUIBase::InteriorInfoFill* _interiorInfoFill = nullptr;
    GameUIBase::InteriorThumbnailFill* _interiorThumbnailFill = nullptr;
    GameUIBase::InteriorOwnStateSwitcher* _ownStateSwitcher = nullptr;
    GameUIBase::CatColorSchemeFill* _catColorSchemeFill = nullptr;
    Engine::Text* _nameText = nullptr;
    InteriorBuyButton* _buyButton = nullptr;
    Engine::GameObject* _buyButtonHighlight = nullptr;
    Engine::GameObject* _newBadge = nullptr;
    Engine::GameObject* _missionBadge = nullptr;
    Engine::Transform* _lockBubbleAnchor = nullptr;
    std::function<Engine::GameObject*(Engine::Transform* parent)> _lockBubblePrefab;
    std::shared_ptr<GameModels::InteriorUnlockRegistry> _unlockRegistry;  // the new marks

    std::function<void(InteriorCell*, GameBase::InteriorKey)> OnClickCell;
    std::function<void(InteriorCell*, GameBase::InteriorKey, bool)> OnClickBuy;

    void LoadContents(const InteriorModel& model);
    void HighlightBuyButton();
    void HideNewBadge();
    const GameData::InteriorInfo* GetInteriorInfo() const { return _interiorInfo; }
    GameBase::InteriorKey Key() const;
    void PopLockedBubble(GameBase::TowerLevel level);
    Engine::GameObject* LockedBubble() const;
    void HandleOnClickCell();
    void HandleOnClickBuy();

    // A cell of the list's look under parent.
    static InteriorCell* Create(Engine::Transform* parent, std::shared_ptr<GameModels::InteriorUnlockRegistry> unlockRegistry);

protected:
    void OnDisable() override;

private:
    const GameData::InteriorInfo* _interiorInfo = nullptr;
};

// Wheel scrolling of a scroll view while the pointer is over it.
class ScrollWheelFeeder final : public Engine::Component {
public:
    Engine::ScrollRect* _scrollRect = nullptr;
    float _pixelsPerNotch = 160;

protected:
    void Update() override;
};

class InteriorCollectionView final : public Engine::Component, public Core::IListViewItemFactory {
public:
    Core::ListView* _listView = nullptr;
    std::function<InteriorCell*(Engine::Transform* parent)> _interiorCell;  // the cell template

    std::vector<GameBase::InteriorKey> SeenInteriorKeys;
    std::function<void(InteriorCell*, GameBase::InteriorKey)> OnClickCell;
    std::function<void(InteriorCell*, GameBase::InteriorKey, bool)> OnClickBuy;

    void LoadContents(const std::vector<InteriorModel>& models);
    Engine::Component* CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) override;
    void Recycle(Engine::Component* item, int index) override;

    InteriorCell* FindShownCellByInteriorId(GameBase::InteriorIndex index) const;
    InteriorCell* FindShownCell(GameBase::InteriorKey key) const;
    void SelectCell(GameBase::InteriorKey key);
    void DeselectCell();
    std::optional<GameBase::InteriorKey> SelectedKey() const { return _selectedInteriorKey; }
    const std::vector<InteriorModel>& Models() const { return _interiorModels; }

    static void PlayYoyoTween(Engine::Transform& t);
    static void KillYoyoTween(Engine::Transform& t);

protected:
    void Awake() override;

private:
    std::vector<InteriorModel> _interiorModels;
    std::optional<GameBase::InteriorKey> _selectedInteriorKey;
};

}  // namespace GameFeature::InteriorShop
