#pragma once
// The pencil store popup "PencilStorePopup": a title ribbon, a speaking shopkeeper with
// a message bubble, a tab bar and a page area. Its one page is the daily advert page
// "ProductPage_DailyAds": one rewarded advert per local calendar day pays eight pencils.
//
// The popup is made by PencilStorePopupProvider, which the tower registers with the
// popup opener for "PencilStorePopup": it loads the page definitions and the page
// templates alongside the popup's own template. Opening the store sets the record's
// store-opened mark (and marks the save dirty), which shows the HUD widget and the lobby
// entrance from then on.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DateTime.h"
#include "Core/DebugLogger.h"
#include "CoreScene/AddressableAssetHandle.h"
#include "FrameworkScene/PopupOpener.h"
#include "Localization/TextKey.h"
#include "engine/Core/Math.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Ads {
class IAdProvider;
}
namespace Engine {
class Animator;
class Button;
class GameObject;
class Image;
class Prefab;
class Shadow;
class Sprite;
class Text;
class Transform;
}
namespace Framework {
class IPopupExit;
}
namespace GameBase {
class SaveFlag;
}
namespace GameModels {
class UserData;
class UserPref;
}
namespace GameServicesScene {
class PencilAdFlow;
}
namespace ScenarioPlayer {
class TextTyper;
}

namespace GameFeature::PencilStore {

enum class ProductPageType : std::uint8_t { DailyAds = 0 };
inline constexpr int ProductPageTypeCount = 1;

// One page's look.
struct ProductPageDef {
    struct StateDef {
        Localization::TextKey TitleMessage;
        Localization::TextKey NpcMessage;
        bool TadaEffectActive = false;
    };
    Localization::TextKey TitleText;
    std::string RibbonSprite;  // a UI kit sprite
    Engine::Color RibbonShadowColor;
    Engine::Color RibbonGlossColor;
    std::string PagePrefabAddress;
    StateDef StateDef0;
    StateDef StateDef1;

    const StateDef& GetStateDef(int state) const { return state != 0 ? StateDef1 : StateDef0; }
};

// The asset "PencilStore_ProductPageDefCollection": the definitions in page order.
class ProductPageDefCollection {
public:
    static constexpr const char* Address = "PencilStore_ProductPageDefCollection";
    std::vector<ProductPageDef> Data;

    // Throws ArgumentOutOfRangeException for a page without a definition.
    const ProductPageDef& operator[](ProductPageType type) const;
    static void Register();
};

// One load handle and one loaded template per definition.
class ProductPagePrefabHolder {
public:
    explicit ProductPagePrefabHolder(const ProductPageDefCollection& collection);
    Engine::Task<void> WaitUntilPrefabLoadedAsync(ProductPageType type);
    // The template, waiting synchronously for its load when it is not stored yet; null
    // when the load failed.
    std::shared_ptr<Engine::Prefab> Get(ProductPageType type);

private:
    struct Slot {
        std::optional<Engine::AsyncOperationHandle<Engine::Prefab>> Handle;
        std::shared_ptr<Engine::Prefab> Prefab;
    };
    Slot& At(ProductPageType type);
    std::vector<Slot> _slots;
};

class IProductPage {
public:
    virtual ~IProductPage() = default;
    virtual void SetState(int state) = 0;
};

// The tab bar: each tab's button selects it; the selected tab's background carries
// the selected sprite.
class TabGroup final : public Engine::Component {
public:
    struct Tab {
        Engine::Button* Button = nullptr;
        Engine::Image* BG = nullptr;
    };
    std::vector<Tab> _tabs;
    std::shared_ptr<Engine::Sprite> _tabSelectedButtonSprite;
    std::function<void(int)> OnSelected;

    void Initialize(int index) { Select(index, false); }
    void Select(int index, bool notify);
    int Selected() const { return _selected; }

protected:
    void Awake() override;

private:
    int _selected = -1;
};

// The frame every page shares, and the page containers.
class ProductPageController final : public Engine::Component, public Engine::IInjectable {
public:
    Engine::Text* _titleText = nullptr;
    Engine::Image* _titleRibbonImage = nullptr;
    Engine::Shadow* _titleRibbonShadow = nullptr;
    Engine::Image* _titleRibbonGloss = nullptr;
    Engine::Image* _titleRibbonSpecular = nullptr;
    Engine::GameObject* _titleMessageBubble = nullptr;
    Engine::Text* _titleMessageText = nullptr;
    Engine::Animator* _npcAnimator = nullptr;
    Engine::GameObject* _npcMessageBubble = nullptr;
    ScenarioPlayer::TextTyper* _npcMessageText = nullptr;
    Engine::GameObject* _tadaEffect = nullptr;
    std::vector<Engine::Transform*> _pages;

    std::shared_ptr<ProductPageDefCollection> _pageDefCollection;
    std::shared_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<ProductPagePrefabHolder> _prefabHolder;

    void Inject(Engine::InjectContext& context) override;
    void SetPage(ProductPageType type, int state);
    // The page object of a type once it was made (null before).
    Engine::GameObject* PageObject(ProductPageType type) const;
};

class PencilStorePresenter final : public Engine::Component, public Engine::IInjectable {
public:
    ProductPageController* _pageController = nullptr;
    TabGroup* _tabGroup = nullptr;
    Engine::GameObject* _dailyAdsBadge = nullptr;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameBase::SaveFlag> _saveFlag;
    ProductPageType _initialPageType = ProductPageType::DailyAds;

    void Inject(Engine::InjectContext& context) override;
    // The state a page shows now (the daily page: 1 once today's advert was watched).
    int ResolveState(ProductPageType type) const;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPage(ProductPageType type);
};

struct PencilStoreExitOptions {
    bool DontRestoreBgm = false;
    bool SuppressPopupCloseSfx = false;
};

class IPencilStoreExit {
public:
    virtual ~IPencilStoreExit() = default;
    virtual void Exit(PencilStoreExitOptions options) = 0;
};

// Closes the store; every way of closing logs the close and asks for the tower's music.
class PencilStoreExit final : public Engine::Component, public IPencilStoreExit {
public:
    void Exit(PencilStoreExitOptions options) override;
    const PencilStoreExitOptions& LastOptions() const { return _exitOpts; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleBeforeExit();
    Framework::IPopupExit* _exit = nullptr;
    PencilStoreExitOptions _exitOpts;
};

class ProductPage_DailyAds final : public Engine::Component, public Engine::IInjectable, public IProductPage {
public:
    static inline const Core::DebugLogger Logger{"ProductPage_DailyAds"};

    Engine::GameObject* _state0 = nullptr;
    Engine::GameObject* _state1 = nullptr;
    Engine::GameObject* _loading = nullptr;
    Engine::Animator* _tvAnimator = nullptr;
    Engine::GameObject* _adLoadingButton = nullptr;
    Engine::GameObject* _adPlayButton = nullptr;
    Engine::Text* _timerText = nullptr;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameServicesScene::PencilAdFlow> _pencilAdFlow;
    Ads::IAdProvider* _adProvider = nullptr;
    bool Debug_AdLoadBlock = false;

    void Inject(Engine::InjectContext& context) override;
    void SetState(int state) override;
    void HandleClickPlay();
    bool NeedUpdate() const { return _needUpdate; }
    Core::DateTime WatchableDate() const { return _watchableDate; }

    // "{0}:{1:D2}:{2:D2}" of a span's hours, minutes and seconds (the hours unpadded).
    static std::string FormatCountdown(std::int64_t ticks);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh(bool init);
    void UpdateLoadingView(bool init);
    void UpdateCountdown();
    void ApplyLoadingVisibility(bool loading);
    Engine::Task<void> WatchAsync();

    Core::DateTime _watchableDate{};
    bool _needUpdate = true;
    bool _shouldInit = false;
};

// Registered for "PencilStorePopup".
class PencilStorePopupProvider final : public Framework::IPopupProvider {
public:
    static constexpr const char* Address = "PencilStorePopup";
    void SetUp(Engine::DiContainer& container) override;
    Engine::Task<Engine::GameObject*> ProvideAsync(const Engine::InjectArgs& extraArgs) override;

private:
    std::weak_ptr<Engine::DiContainer> _container;
};

class PencilStoreTemplates {
public:
    static constexpr const char* DailyAdsPageAddress = "ProductPage_DailyAds";
    static constexpr const char* EntranceForUnlockAddress = "PencilStoreEntrance_ForUnlock";
    static constexpr const char* WidgetDummyAddress = "PencilStoreWidgetDummy";
    static Engine::Prefab CreatePopupPrefab();
    static Engine::Prefab CreateEntranceForUnlockPrefab();
    static Engine::Prefab CreateDailyAdsPagePrefab();
    // The HUD widget's look flying in while the store is introduced ("Shine" inside).
    static Engine::Prefab CreateWidgetDummyPrefab();
    // Registers the templates and the definition asset (replacing earlier ones).
    static void Register();
};

}  // namespace GameFeature::PencilStore
