#pragma once
// The bubble views drawn above the cats of the tower: the icon bubble that invites a tap
// (accept a mission, start a chore, see a completed room), the speech balloon with a
// line of text, and the bubble that shows one interior the mission in progress still
// needs. Each is a scene component on the root of its template; the manager reaches it
// through CatBubbleViewHandle, which knows when the object is gone.
//
// The views are world sprites (the tower art's scale) with a small world-space canvas
// for text; a tappable view carries a collider on the world-touchable layer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/InteriorBitField.h"
#include "GameBase/InteriorKey.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class BoxCollider2D;
class CanvasGroup;
class SpriteRenderer;
class Text;
}  // namespace Engine
namespace GameServices {
class QuestProvider;
}
namespace GameModels {
class UserData;
}
namespace WorldObjects {
class CatActor;
}

namespace GameFeature::CatBubble {

class CatBubbleResourceCatalog;

// Fades every sprite renderer and the canvas groups under a view together: the world
// sprites' stand-in for one canvas group over the whole bubble.
class BubbleFader {
public:
    void Collect(Engine::GameObject& root);
    void SetAlpha(float alpha);
    // Tweens of the bubble's fades stop; the fade to end starts (after delay seconds).
    void FadeTo(float alpha, float seconds, float delay = 0);
    void Kill();
    float Alpha() const { return _alpha; }

private:
    std::vector<Engine::Ref<Engine::SpriteRenderer>> _sprites;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _groups;
    float _alpha = 1;
};

class CatBubbleBase : public Engine::Component {
public:
    // A tapped view reports its type and cat; the handle adds itself.
    using ViewTapHandler = std::function<void(CatBubbleType, GameBase::CatType)>;

    virtual void Init(CatBubbleType, WorldObjects::CatActor*) {}
    virtual void SetBubbleActive(bool active);
    virtual void Hide() = 0;
    virtual void SetText(const std::string&) {}
    virtual void SetTapHandler(ViewTapHandler) {}
    virtual bool IsInteractive() const { return false; }

    // Set on the template.
    Engine::BoxCollider2D* _collider = nullptr;  // tappable views only
    BubbleFader _fader;

protected:
    void Awake() override;
};

// The icon bubble of MissionAccept, CatRelationshipMaxEvent and Chore.
class CatBubble final : public CatBubbleBase {
public:
    static constexpr const char* TypeName = "CatBubble";
    // Set on the template.
    Engine::SpriteRenderer* _iconImage = nullptr;
    std::shared_ptr<CatBubbleResourceCatalog> _catalog;

    // A type without an icon is an argument-out-of-range error ("type").
    void Init(CatBubbleType type, WorldObjects::CatActor* cat) override;
    void Hide() override;
    void SetTapHandler(ViewTapHandler handler) override { _onTap = std::move(handler); }
    bool IsInteractive() const override { return true; }
    // The button's tap: raises OnTap with the bubble, its type and its cat.
    void HandleTap();

    CatBubbleType BubbleType() const { return _bubbleType; }
    GameBase::CatType Cat() const { return _catType; }

private:
    CatBubbleType _bubbleType = CatBubbleType::None;
    GameBase::CatType _catType = GameBase::CatType::Normal;
    ViewTapHandler _onTap;
};

// The speech balloon: not interactive; its text child receives the line.
class CatBubbleDummy final : public CatBubbleBase {
public:
    static constexpr const char* TypeName = "CatBubbleDummy";
    static inline const Core::DebugLogger _logger{"CatBubbleDummy"};
    // Set on the template.
    Engine::Text* _text = nullptr;

    void Hide() override;
    void SetText(const std::string& text) override;
    const std::string& Text() const;
};

// Shows one interior that the mission in progress still needs of the cat's room,
// drawn anew each time the bubble is enabled; its tail follows the cat's mirroring.
class CatMissionRequirementBubble final : public CatBubbleBase, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "CatMissionRequirementBubble";
    // Set on the template.
    Engine::SpriteRenderer* _iconImage = nullptr;
    Engine::SpriteRenderer* _body = nullptr;

    void Inject(Engine::InjectContext& context) override;
    void Init(CatBubbleType type, WorldObjects::CatActor* cat) override;
    void Hide() override;
    void SetTapHandler(ViewTapHandler handler) override { _onTap = std::move(handler); }
    bool IsInteractive() const override { return true; }
    void HandleTap();

    bool WasFlipped() const { return _wasFlipped; }
    // The interior shown now (absent before Init or without candidates).
    const std::optional<GameBase::InteriorKey>& ShownInterior() const { return _shown; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void PickIcon();
    void CheckFlip(bool force);
    bool CatIsMirrored() const;

    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::shared_ptr<GameModels::UserData> _userData;
    Engine::Ref<WorldObjects::CatActor> _catActor;
    GameBase::CatType _catType = GameBase::CatType::Normal;
    bool _wasFlipped = false;
    bool _hasCat = false;
    GameBase::InteriorBitField _candidates;
    std::optional<GameBase::InteriorKey> _shown;
    ViewTapHandler _onTap;
};

// The manager's handle on a view: forwards while the view's object lives and does
// nothing once it is gone.
class CatBubbleViewHandle final : public ICatBubble, public std::enable_shared_from_this<CatBubbleViewHandle> {
public:
    explicit CatBubbleViewHandle(CatBubbleBase* view) : _view(view) {}
    void SetActive(bool active) override {
        if (auto* v = _view.get()) v->SetBubbleActive(active);
    }
    void Hide() override {
        if (auto* v = _view.get()) v->Hide();
    }
    void SetText(const std::string& text) override {
        if (auto* v = _view.get()) v->SetText(text);
    }
    void SetTapHandler(TapHandler handler) override;
    CatBubbleBase* View() const { return _view.get(); }

private:
    Engine::Ref<CatBubbleBase> _view;
};

}  // namespace GameFeature::CatBubble
