#pragma once
// The title scene's presenter: while the title shows over the tower's roof it starts
// the platform services, loads or makes the player record, checks the texts and the
// tables, publishes the save path, the cloud save manager and the conflict flag to the
// project-wide container, and, on the player's tap, fades the title away and loads the
// tower scene beneath the same roof. Escape on the title asks whether to quit.
//
// Frames: the first starts analytics, prewarms the tables, loads the record (then the
// texts and the tables are checked) and places the roof and the camera; the second
// cancels scheduled notifications, queues the owned cats' and floors' templates, adds
// the project bindings, starts the deferred services and seats one to three cats on the
// roof (they leave once the tower has loaded); the third accepts taps, starts the tower music and runs the consent flow.
// What went wrong at start-up is shown in the status text; broken tables keep taps off
// (nothing is written, so no progress can be lost).
#include <memory>
#include <vector>

#include "App/BootstrapUtils.h"
#include "App/TitleUtils.h"
#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class DiContainer;
class GameObject;
class Graphic;
struct Prefab;
class RectTransform;
class Text;
class Transform;
}
namespace Framework {
class SystemContainer;
}
namespace GameServices {
class ICloudSaveManager;
}

namespace App {

class TitleTowerSkiner;

class TitlePresenter final : public Engine::Component {
public:
    static inline const Core::DebugLogger Logger{"TitlePresenter"};
    static constexpr float CanvasLifetimeAfterTap = 1.5f;

    // Set on the scene object.
    Engine::Canvas* _canvas = nullptr;
    std::vector<Engine::Text*> _texts;
    Engine::Text* _statusText = nullptr;
    Engine::Text* _tapText = nullptr;
    Engine::RectTransform* _titleContainer = nullptr;
    Engine::Graphic* _titleLogo = nullptr;
    Engine::Graphic* _titleShadow = nullptr;
    Engine::CanvasGroup* _syncProgressButton = nullptr;
    TitleTowerSkiner* _towerSkiner = nullptr;
    Engine::Transform* _roofAnchor = nullptr;
    // The template of a roof cat: a vector clip with its clip controller.
    std::shared_ptr<Engine::Prefab> _roofCatTemplate;

    bool IsReady() const { return _isReady; }
    bool IsLoading() const { return _isLoading; }
    const std::shared_ptr<GameModels::UserData>& UserData() const { return _userData; }
    const StartupIssues& Issues() const { return _issues; }
    // The cats seated on the roof (from the second frame until the tower has loaded).
    const TitleUtils::RoofCatList& CatsOnRoof() const { return _catsOnRoof; }
    // The tower load of the tap, once it started.
    const Engine::Task<void>& LoadTask() const { return _loadTask; }

    void HandleOnClick();
    Engine::Task<void> LoadAsync();

    static TitlePresenter* Instance();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartAsync();
    void ShowIssues();
    void SpawnCatsOnRoof();
    void InstallQuitPrompt();

    bool _isReady = false;
    bool _isLoading = false;
    std::shared_ptr<GameServices::ICloudSaveManager> _cloudSaveManager;
    std::shared_ptr<GameModels::UserData> _userData;
    Engine::Task<void> _analyticsInitializationTask;
    Engine::Task<void> _loadTask;
    StartupIssues _issues;
    TitleUtils::RoofCatList _catsOnRoof;
    std::shared_ptr<Engine::DiContainer> _titleContainerDi;
    std::shared_ptr<Framework::SystemContainer> _titleSystem;
    Engine::GameObject* _popupCanvas = nullptr;
};

// Dresses the title in the stored tower skin: the logo's shadow takes the skin's
// shadow colour.
class TitleTowerSkiner final : public Engine::Component {
public:
    // The title scene's logo goes when the tower opens while the skiner stays.
    Engine::Ref<Engine::Graphic> TitleLogo;
    Engine::Ref<Engine::Graphic> TitleShadow;
    Engine::Transform* BGAnchor = nullptr;
    Engine::Transform* RoofAnchor = nullptr;

    static TitleTowerSkiner* Instance();
    void Switch(std::uint8_t skinKey);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace App
