#pragma once
// The popup "MissionInfoPopup": one mission of one cat. A title naming the cat, a
// condition line, the required interiors (a check mark on each the cat owns; those
// bought since the mission was last shown are struck out one after another), and the
// buttons of the mission's state: accept while it waits, the confirm group (go to the
// shop, confirm) while it runs unfulfilled, complete once every interior is owned, or
// the single confirm button alone when the opener forces it. The first action button
// pressed in a showing is remembered (ActionTaken) and the others do nothing.
//
// It is opened through the mission popup opener, which keeps one instance and fills it
// with LoadContents.
#include <functional>
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/IContentsLoader_MissionKey.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Prefab;
class RectTransform;
class Text;
}
namespace Framework {
class InputLock;
}
namespace GameBase {
class GameFlagContainer;
}
namespace GameData {
class MissionInfo;
}
namespace GameModels {
class UserData;
class UserPref;
}
namespace GameServices {
class GameEventBus;
}
namespace GameUIBase {
class InteriorThumbnailFill2;
class CatColorSchemeFill;
}

namespace GameFeature::MissionPopup {

struct LineRect {
    float X = 0, Y = 0, Width = 0, Height = 0;  // in the text's local space (y up); Y is the bottom
};

class MissionInfoFill final : public Engine::Component {
public:
    Engine::Text* _titleText = nullptr;      // optional
    Engine::Text* _conditionText = nullptr;  // optional
    void LoadContents(const GameData::MissionInfo& info);
};

class MissionRequirementCell final : public Engine::Component {
public:
    Engine::Text* _desc = nullptr;
    GameUIBase::InteriorThumbnailFill2* _thumbnail = nullptr;
    GameUIBase::CatColorSchemeFill* _catColorSchemeFill = nullptr;  // optional
    Engine::GameObject* _checkmark = nullptr;
    Engine::Image* _completeOverlay = nullptr;
    Engine::Button* _button = nullptr;
    // Pressed: the button's object and the interior.
    std::function<void(Engine::GameObject*, GameBase::InteriorKey)> OnClick;

    void LoadContents(GameBase::InteriorKey key, bool fulfilled);
    Engine::Task<void> PlayCompleteAnimationAsync();
    static std::vector<LineRect> GetLineRects(Engine::Text& text);
    Engine::GameObject* SpawnStrikethrough(const LineRect& rect);
    GameBase::InteriorKey Key() const { return _interiorKey; }
    int StrikeCount() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    GameBase::InteriorKey _interiorKey{};
    int _token = 0;
    float _overlayAlpha = -1;  // the template's overlay alpha, read on first use
};

class MissionRequirementView final : public Engine::Component {
public:
    std::vector<MissionRequirementCell*> _requirementCells;
    Engine::GameObject* _tooltip = nullptr;
    Engine::Text* _tooltipText = nullptr;
    std::shared_ptr<GameModels::UserPref> _userPref;

    void LoadContents(GameBase::MissionKey key, GameBase::InteriorBitField required, GameBase::InteriorBitField owned);
    void ShowTooltip(Engine::GameObject* pressed, GameBase::InteriorKey key);

protected:
    void Start() override;
    void OnDisable() override;

private:
    Engine::Task<void> StrikeOutAsync(std::vector<MissionRequirementCell*> cells, int token);
    int _token = 0;
    bool _subscribed = false;
};

class MissionInfoPopup final : public Engine::Component, public Engine::IInjectable, public GameBase::IContentsLoader_MissionKey {
public:
    static inline const Core::DebugLogger Logger{"MissionInfoPopup"};
    static constexpr const char* Address = "MissionInfoPopup";

    MissionInfoFill* _missionInfoFill = nullptr;
    MissionRequirementView* _missionRequirementView = nullptr;
    Engine::GameObject* _acceptButton = nullptr;
    Engine::GameObject* _confirmButtonGroup = nullptr;
    Engine::GameObject* _singleConfirmButton = nullptr;
    Engine::GameObject* _completeButton = nullptr;
    Engine::GameObject* _completeStamp = nullptr;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameBase::GameFlagContainer> _gameFlags;

    void Inject(Engine::InjectContext& context) override;
    // Options: a GameUtils::MissionInfoPopupOptions, or empty (no forced confirm button).
    void LoadContents(GameBase::MissionKey key, const std::any& options) override;
    bool ActionTaken() const { return _actionTaken; }
    GameBase::MissionKey Key() const { return _missionKey; }

    void HandleOnClickAccept();
    void HandleOnClickGotoInteriorShop();
    void HandleOnClickComplete();

    static Engine::Prefab CreatePrefab();
    // Registers the template under Address (replacing a stand-in).
    static void Register();

protected:
    void OnDisable() override;

private:
    void InjectFromLiveContext();
    bool TakeAction();
    Engine::Task<void> GotoInteriorShopAsync();
    Engine::Task<void> CompleteAsync();

    GameBase::MissionKey _missionKey{};
    GameBase::CatType _catType = GameBase::CatType::Normal;
    bool _actionTaken = false;
    bool _loaded = false;
};

}  // namespace GameFeature::MissionPopup
