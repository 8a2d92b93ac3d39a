#pragma once
// The pouch popup's views (dormant like the giving): a reward view (an icon and an
// "X" amount), the catalog that makes one for a prize (the currency's icon, or the
// puzzle-piece icon for a shard), and the popup's pouches laid out for 2, 4 or 6.
// PouchRewardTemplates draws them with the UI kit.
#include <memory>
#include <string>
#include <vector>

#include "GameBase/CurrencyType.h"
#include "GameBase/PouchReward.h"
#include "engine/Core/Math.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

class IPouchRewardPopupServant;

class PouchRewardPresenter final : public Engine::Component {
public:
    static constexpr const char* TypeName = "PouchRewardPresenter";
    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Text> _amountText;

    // "X" and the amount; without one the text hides.
    void SetAmount(std::optional<int> amount);
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
};

class PouchRewardCatalog {
public:
    // The currencies' icons, by CurrencyType value, and the shards' puzzle-piece icon.
    std::vector<std::shared_ptr<Engine::Sprite>> _currencyIcons;
    std::shared_ptr<Engine::Sprite> _puzzlePieceIcon;
    Engine::Prefab _rewardViewTemplate;  // has a PouchRewardPresenter

    PouchRewardPresenter* Create(const GameBase::PouchReward& reward, Engine::Transform* parent) const;
};

// The popup's references; its flow (opening the pouches one by one or all at once) is
// not built. LayOut places the pouches of a count on the layout for 2, 4 or 6.
class PouchRewardPopup final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "PouchRewardPopup";
    Engine::Prefab _pouchTemplate;
    Engine::Ref<Engine::Text> _title;
    Engine::Ref<Engine::GameObject> _openAllButton, _okButton;
    Engine::Ref<Engine::Transform> _layout2, _layout4, _layout6, _transformContainer;
    std::shared_ptr<const PouchRewardCatalog> _catalog;
    std::vector<Engine::Ref<Engine::GameObject>> _pouches;
    std::vector<Engine::Ref<PouchRewardPresenter>> _rewardViews;
    std::vector<GameBase::PouchReward> _rewards;
    bool _isOpenAllPlaying = false, _isAllOpened = false;
    std::shared_ptr<IPouchRewardPopupServant> _servant;  // the container's, when it has one

    void Inject(Engine::InjectContext& context) override;

    // The layout for a count: 2 or fewer, 3 to 4, more (up to 6 shown).
    Engine::Transform* LayoutFor(int count) const;
    // Makes one pouch per slot of the count's layout (count of them), each showing
    // its reward when there is one.
    void LayOut(const std::vector<GameBase::PouchReward>& rewards);

    // The servant's BeforeEffect and AfterEffect around one opening effect. A popup
    // that goes while its effect runs ends the effect, so the servant's hold on input
    // never outlives it.
    void BeginEffect();
    void EndEffect();
    bool IsEffectRunning() const { return _isEffectRunning; }

protected:
    void OnDestroy() override;

private:
    bool _isEffectRunning = false;
};
