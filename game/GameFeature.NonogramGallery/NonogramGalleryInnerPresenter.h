#pragma once
// The gallery's inner page: one theme's levels in a horizontal carousel that settles
// on the nearest level, dims the levels away from the centre, and one action button
// whose meaning follows the centred level (continue, replay, play with its pencil
// cost, or locked). Dragging, the mouse wheel, the arrow keys and the two step buttons
// move it.
#include <functional>
#include <memory>

#include "CoreScene/IListViewItemFactory.h"
#include "CoreScene/ListView.h"
#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameFeature.NonogramGallery/NonogramGalleryRules.h"
#include "GameModels/NonogramThemeResult.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/UI/EventSystem.h"

namespace Engine {
class Image;
class RawImage;
class Text;
class Sprite;
class Texture;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGallery {

class NonogramGalleryContext;
struct NonogramGalleryAssetCatalog;

class NonogramLevelCell final : public Engine::Component {
public:
    Engine::Text* NameText = nullptr;
    Engine::RawImage* LevelImage = nullptr;
    Engine::Image* Plate = nullptr;
    Engine::GameObject* Hidden = nullptr;
    std::vector<Engine::Image*> Stars;
    std::shared_ptr<Engine::Sprite> StarSprite, EmptyStarSprite;
    Engine::Image* BrownCover = nullptr;
    std::shared_ptr<const NonogramGalleryAssetCatalog> _assetCatalog;
    // The cell's own picture texture, drawn again for every level it shows.
    std::shared_ptr<Engine::Texture> _thumbnail;

    void LoadContents(GameBase::Nonogram::NonogramDifficulty difficulty, int starCount);
};

class NonogramGalleryInnerPresenter final : public Engine::Component,
                                            public Core::IListViewItemFactory,
                                            public Engine::IInjectable {
public:
    NonogramGalleryContext* _context = nullptr;
    Engine::Text* _titleText = nullptr;
    Engine::Image* _titlePlate = nullptr;
    Core::ListView* _listView = nullptr;
    Engine::Prefab _cellPrefab;
    float _cellSize = 600;  // a level cell's width; centres are _cellSize + 76 apart
    Engine::GameObject* _leftButton = nullptr;
    Engine::GameObject* _rightButton = nullptr;
    Engine::Image* _actionButton = nullptr;
    Engine::Text* _actionButtonText = nullptr;
    std::shared_ptr<Engine::Sprite> _actionButtonInactiveSprite;
    Engine::GameObject* _actionButton_PlayCost = nullptr;
    Engine::Text* _actionButton_PlayCostText = nullptr;
    // Distance from the centre line (units) to the alpha of a cell's brown cover.
    std::function<float(float)> _coverAlphaCurve;
    Engine::Prefab _speechBubblePrefab;
    float _speechBubblePositionY = 420;
    Engine::GameObject* _cats = nullptr;
    std::shared_ptr<const NonogramGalleryAssetCatalog> _assetCatalog;
    std::shared_ptr<GameModels::UserData> _userData;
    // Whether a level has a snapshot; the snapshot folder by default.
    std::function<bool(GameBase::Nonogram::NonogramLevelKey)> _hasSnapshot;

    GameBase::Nonogram::NonogramDifficulty _difficulty = GameBase::Nonogram::NonogramDifficulty::Normal;
    GameBase::Nonogram::NonogramThemeIndex _themeIndex{};
    GameBase::Nonogram::NonogramThemeKey _themeKey{};
    int _themeLevelCount = 0;
    GameModels::NonogramThemeResult _themeResult{GameBase::Nonogram::NonogramDifficulty::Normal};
    float _width = 1080;
    bool _isDragging = false;
    bool _shouldTween = false;
    int _nearestLevelIndex = 0;
    int _targetLevelIndex = 0;
    float _originalActionButtonTextX = 0;
    Engine::Color _actionButtonColor = Engine::Color::white();
    LevelActionType _actionType = LevelActionType::Locked;

    void Inject(Engine::InjectContext& context) override;

    void LoadContents(GameBase::Nonogram::NonogramThemeKey theme, int initialLevel);
    GameBase::Nonogram::NonogramThemeKey LoadedThemeKey() const { return _themeKey; }
    void HandleOnClickLeftButton();
    void HandleOnClickRightButton();
    void HandleOnClickReplayButton();
    void OnBeginDrag();
    void OnEndDrag();
    float Pitch() const { return _cellSize + NonogramGalleryRules::LevelSpacing; }
    float ContentX() const;

    Engine::Component* CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) override;
    void Recycle(Engine::Component* view, int index) override;
    void Purge(Engine::Component* view) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdateActionButton(int position);
    void TweenToTarget();
    void CaptureTemplateLook();
    bool _loadedOnce = false;
    bool _templateLookCaptured = false;
};

// Forwards the carousel's drag start and end to the inner page.
class NonogramGalleryDragRelay final : public Engine::Component,
                                       public Engine::IBeginDragHandler,
                                       public Engine::IEndDragHandler {
public:
    std::function<void()> Began, Ended;
    void OnBeginDrag(Engine::PointerEventData&) override {
        if (Began) Began();
    }
    void OnEndDrag(Engine::PointerEventData&) override {
        if (Ended) Ended();
    }
};

}  // namespace GameFeature::NonogramGallery
