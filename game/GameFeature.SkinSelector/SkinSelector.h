#pragma once
// The skin selector: one popup for two kinds of skin, tower skins ("TowerSkinSelector")
// and board skins ("NonogramSkinSelector"). Each skin is a cell: an owned skin can be
// selected (stored at once, announced 0.1 s later, the popup closes at 0.5 s), an
// unlocked one bought with gold after a question, a locked one names the number of
// cats that unlocks it. Everything that differs between the kinds sits behind
// ISkinSelectorServant.
//
// A purchase goes through a transaction and shows its success only when the
// transaction ran: a refused one (another transaction open, or gold no longer enough)
// leaves the cell purchasable, with no toast and no sound.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameBase/Gold.h"
#include "GameServices/ISkinSelector.h"
#include "GameFeature.NonogramGame/NonogramSkinControllers.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Prefab;
class ScrollRect;
class Sprite;
class Text;
class Transform;
}
namespace Framework {
class GlobalPopupOpener;
class InputLock;
}
namespace GameModels {
class DisplayValues;
class UserData;
class UserPref;
class Wallet;
}
namespace GameServices {
class Transactor;
}

namespace GameFeature::SkinSelector {

enum class SkinOwnState : int { Locked = 0, UnlockedUnowned = 1, Owned = 2 };

struct SkinModel {
    int SkinKey = 0;
    int SkinIndex = 0;
    GameBase::Gold Price = GameBase::Gold::Zero;
    int UnlockCatCount = 0;
    bool IsPremium = false;
    SkinOwnState OwnState = SkinOwnState::Locked;
    bool IsPurchasable = false;
    bool IsNotiBadgeActive = false;
};

// The analytics events of one kind: prefix + "_PopupOpen", "_SkinSelected", ...
class SkinEventLogger {
public:
    explicit SkinEventLogger(std::string prefix) : _prefix(std::move(prefix)) {}
    const std::string& Prefix() const { return _prefix; }
    void Log(const std::string& suffix, const char* parameter, int skinKey) const;
    void Log(const std::string& suffix) const;

private:
    std::string _prefix;
};

class ISkinSelectorServant {
public:
    virtual ~ISkinSelectorServant() = default;
    virtual const SkinEventLogger& Logger() const = 0;
    virtual int SelectedSkinKey() const = 0;
    virtual void SetSelectedSkinKey(int key) = 0;
    // True when the skin was bought: the transaction ran, the skin is owned and its
    // price was paid.
    virtual bool TransactPurchase(int key) = 0;
    virtual std::vector<SkinModel> BuildSkinModels() const = 0;
};

// What both servants share: the record's parts they read and the purchase check.
class SkinSelectorServantBase : public ISkinSelectorServant {
public:
    explicit SkinSelectorServantBase(Engine::InjectContext& context, std::string prefix);
    const SkinEventLogger& Logger() const override { return _logger; }

protected:
    SkinModel BuildModel(int index, int key, bool owned, GameBase::Gold price, int unlockCatCount, bool premium, bool badge) const;

    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameModels::Wallet> _wallet;
    std::shared_ptr<GameServices::Transactor> _transactor;

private:
    SkinEventLogger _logger;
};

class SkinSelectorServant_TowerSkin final : public SkinSelectorServantBase {
public:
    static inline const Core::DebugLogger Log{"SkinSelectorServant_TowerSkin"};
    explicit SkinSelectorServant_TowerSkin(Engine::InjectContext& context) : SkinSelectorServantBase(context, "Tower") {}
    int SelectedSkinKey() const override;
    void SetSelectedSkinKey(int key) override;
    bool TransactPurchase(int key) override;
    std::vector<SkinModel> BuildSkinModels() const override;
};

class SkinSelectorServant_NonogramSkin final : public SkinSelectorServantBase {
public:
    static inline const Core::DebugLogger Log{"SkinSelectorServant_NonogramSkin"};
    explicit SkinSelectorServant_NonogramSkin(Engine::InjectContext& context) : SkinSelectorServantBase(context, "NonogramSkin") {}
    int SelectedSkinKey() const override;
    void SetSelectedSkinKey(int key) override;
    bool TransactPurchase(int key) override;
    std::vector<SkinModel> BuildSkinModels() const override;
};

struct SkinCellConfig {
    struct CellScheme {
        std::shared_ptr<Engine::Sprite> LockSprite;
        bool RibbonOn = false;
    };
    CellScheme Normal;
    CellScheme Premium;
    const CellScheme& GetCellScheme(bool premium) const { return premium ? Premium : Normal; }
};

// A sprite per skin key (null where none is drawn).
struct SkinIconCollection {
    std::vector<std::shared_ptr<Engine::Sprite>> _icons;
    std::shared_ptr<Engine::Sprite> At(int key) const {
        return key >= 0 && key < static_cast<int>(_icons.size()) ? _icons[key] : nullptr;
    }
};

class SkinCell final : public Engine::Component {
public:
    Engine::GameObject* _lockedGroup = nullptr;
    Engine::GameObject* _unlockedGroup = nullptr;
    Engine::GameObject* _selectedGroup = nullptr;  // holds "@CheckMark"
    Engine::Image* _lockedIcon = nullptr;
    Engine::GameObject* _lockedRibbon = nullptr;
    Engine::Image* _skinIcon = nullptr;
    Engine::Button* _selectButton = nullptr;
    Engine::Button* _purchaseButton = nullptr;
    Engine::Text* _priceText = nullptr;
    Engine::Text* _freeText = nullptr;
    Engine::GameObject* _notiBadge = nullptr;
    std::shared_ptr<SkinCellConfig> _config;
    std::shared_ptr<Engine::Sprite> _purchaseButtonBrown;
    std::shared_ptr<SkinIconCollection> _skinIconCollection;
    Engine::Button* _cellButton = nullptr;  // the whole cell
    std::function<void(SkinCell*)> OnClick;

    int SkinKey() const { return _skinKey; }
    int SkinIndex() const { return _skinIndex; }
    bool IsSelected() const;

    void LoadContents(const SkinModel& model, bool selected);
    void SetPurchasableLook(bool purchasable);
    void PlaySelectionChange(bool selected);
    void ShowAsOwned();
    void HideBadge();

protected:
    void Awake() override;

private:
    int _skinKey = 0;
    int _skinIndex = 0;
};

class SkinSelector final : public Engine::Component,
                           public Engine::IInjectable,
                           public GameServices::ISkinSelector,
                           public GameFeature::NonogramGame::ISkinSelector {
public:
    static inline const Core::DebugLogger Log{"SkinSelector"};

    Engine::Transform* _root = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::GameObject* _lockedBubble = nullptr;
    std::shared_ptr<Engine::Prefab> _cellPrefab;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<Framework::GlobalPopupOpener> _globalPopupOpener;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameModels::Wallet> _wallet;
    std::shared_ptr<ISkinSelectorServant> _servant;

    void Inject(Engine::InjectContext& context) override;
    void HandleClick(SkinCell* cell);
    const std::vector<SkinModel>& Models() const { return _skinModels; }
    std::vector<SkinCell*> Cells() const;
    SkinCell* CellOf(int key) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> SelectAsync(int key);
    Engine::Task<void> PurchaseAsync(SkinCell* cell);
    Engine::Task<bool> ConfirmAsync(SkinModel model);
    void RaiseSelect(int key);

    std::vector<SkinModel> _skinModels;
    float _lockedBubblePopScrollContentY = 0;
    bool _opened = false;
};

// Registered for "TowerSkinSelector" and "NonogramSkinSelector".
class SkinSelectorPopupProvider final : public Framework::IPopupProvider {
public:
    using ServantFactory = std::function<std::shared_ptr<ISkinSelectorServant>(Engine::DiContainer&)>;
    SkinSelectorPopupProvider(std::string address, ServantFactory makeServant)
        : _address(std::move(address)), _makeServant(std::move(makeServant)) {}
    template <class TServant>
    static std::shared_ptr<SkinSelectorPopupProvider> For(std::string address) {
        return std::make_shared<SkinSelectorPopupProvider>(
            std::move(address), [](Engine::DiContainer& c) -> std::shared_ptr<ISkinSelectorServant> { return c.Instantiate<TServant>(); });
    }

    void SetUp(Engine::DiContainer& container) override;
    Engine::Task<Engine::GameObject*> ProvideAsync(const Engine::InjectArgs& extraArgs) override;

private:
    std::string _address;
    ServantFactory _makeServant;
    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<ISkinSelectorServant> _servant;
};

class SkinSelectorTemplates {
public:
    static constexpr const char* TowerSkinSelectorAddress = "TowerSkinSelector";
    static constexpr const char* NonogramSkinSelectorAddress = "NonogramSkinSelector";
    static Engine::Prefab CreatePopupPrefab(bool towerSkins);
    static void Register();
    // Registers the templates and the two providers with the scene's popup opener.
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::SkinSelector
