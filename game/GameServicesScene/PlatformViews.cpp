/*
 * Builds two full-screen overlays in code: an alert with up to three buttons and a simulated
 * advert with a countdown. Show replaces the current alert and keeps the request in a view; a
 * tapped button goes to Press, which closes the alert and then runs the action. Present replaces
 * the current advert and attaches a behaviour that reads the session on each update and destroys
 * the overlay once the session is over. The alert's state belongs to the modal object, the
 * advert's to the current runtime. Both request a frame after building, and the advert keeps
 * requesting frames while it runs.
 */
#include "GameServicesScene/PlatformViews.h"

#include <cmath>

#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/TouchLayerOrderManager.h"
#include "GameUIBase/UiKit.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/TouchManager.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameServicesScene {

using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// The root outlives its scene, so whoever calls this must see that it is destroyed; Close and the
// advert's behaviour do that.
GameObject* OverlayRoot(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::CreateUI(name);
    Core::LayerIndexUtils::SetLayer(*root, Core::LayerIndex::UI);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    Engine::DontDestroyOnLoad(root);
    return root;
}

// A full-screen dim that also takes the clicks aimed at what lies behind.
Engine::Image* Dim(GameObject* root, float alpha) {
    auto* dim = UiKit::Box("Dim", root->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiKit::Stretch(dim);
    auto* image = dim->AddComponent<Engine::Image>();
    image->SetColor(Palette::Hex(0x2A2130, alpha));
    image->SetRaycastTarget(true);
    return image;
}

}  // namespace

// ---- The alert modal ------------------------------------------------------------

struct NativeAlertModal::View {
    Engine::Ref<GameObject> Root;
    Engine::NativeAlertRequest Request;
};

NativeAlertModal::~NativeAlertModal() {
    // While the runtime is tearing down, or already gone, the scene object is left to it, because
    // Close would reach into objects that may no longer exist.
    if (Engine::Runtime::TryCurrent() && !Engine::Runtime::Current().TearingDown()) Close();
}

bool NativeAlertModal::IsOpen() const { return _view && _view->Root; }

GameObject* NativeAlertModal::Root() const { return IsOpen() ? _view->Root.get() : nullptr; }

void NativeAlertModal::Close() {
    if (_view && _view->Root) Engine::Destroy(_view->Root.get());
    _view.reset();
}

bool NativeAlertModal::Press(int button) {
    if (!IsOpen()) return false;
    // This reference and the chosen button point into the view, which Close resets, so the action
    // has to be copied out before closing.
    const auto& r = _view->Request;
    const std::optional<Engine::NativeAlertButton>& chosen = button == 0 ? r.Neutral : button == 1 ? r.Negative : r.Positive;
    // Asking for a button the request does not have leaves the alert open.
    if (!chosen) return false;
    // The alert closes first; the action may open the next one.
    const auto action = chosen->Action;
    Close();
    if (action) action();
    return true;
}

bool NativeAlertModal::Show(Engine::NativeAlertRequest request) {
    // An alert that is replaced goes without running any of its actions.
    Close();
    auto view = std::make_shared<View>();
    view->Request = std::move(request);
    GameObject* root = OverlayRoot("NativeAlert", SortingOrder);
    UiKit::Stretch(root);
    Dim(root, 0.6f);

    const auto& r = view->Request;
    auto* panel = UiKit::Box("Panel", root->transform(), {0.5f, 0.5f}, {0, 0}, {900, 820});
    UiKit::PopupFrame(panel);
    auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
    UiKit::Ribbon(ribbon);
    auto* title = UiKit::Label(ribbon->transform(), r.Title, 56, Palette::Cream(), {110, 26});
    title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
    title->SetFontStyle(Engine::FontStyle::Bold);
    auto* body = UiKit::Box("Message", panel->transform(), {0.5f, 0.5f}, {0, 40}, {780, 380});
    auto* message = UiKit::Label(body->transform(), r.Message, 48, Palette::Dark(), {0, 0});
    message->SetLineSpacing(1.15f);

    // Buttons left to right: neutral, negative, positive.
    std::vector<std::pair<int, const Engine::NativeAlertButton*>> buttons;
    if (r.Neutral) buttons.emplace_back(0, &*r.Neutral);
    if (r.Negative) buttons.emplace_back(1, &*r.Negative);
    if (r.Positive) buttons.emplace_back(2, &*r.Positive);
    // With two buttons the width is 380 and the step 410, so x runs -205, 205; with three they are
    // 250 and 280, so x runs -280, 0, 280. A single button sits at 0. The row stays centred and
    // the gap is 30 either way.
    const float width = buttons.size() > 2 ? 250.0f : 380.0f;
    const float step = width + 30.0f;
    float x = -step * (static_cast<float>(buttons.size()) - 1) / 2;
    std::weak_ptr<View> weak = view;
    for (const auto& [index, button] : buttons) {
        const auto color = index == 2 ? Palette::Sage() : index == 1 ? Palette::Rose() : Palette::Peach();
        const char* names[] = {"NeutralButton", "NegativeButton", "PositiveButton"};
        auto* b = UiKit::MakeButton(names[index], panel->transform(), {0.5f, 0}, {x, 130}, {width, 150}, color,
                                    button->Label, nullptr, GameUIBase::ButtonSize::Medium);
        const int pressed = index;
        // The view is locked before the modal is touched, so a click that comes after the modal is
        // gone, or after another alert has replaced this one, does nothing.
        b->onClick.AddListener([this, weak, pressed] {
            if (auto v = weak.lock(); v && v == _view) Press(pressed);
        });
        x += step;
    }
    // Stored only once the whole tree is built, so IsOpen stays false until then.
    view->Root = Engine::Ref<GameObject>(root);
    _view = std::move(view);
    Engine::FrameLoop::Main().RequestFrame();
    return true;
}

// ---- The simulated advert ---------------------------------------------------------

namespace {

struct AdViewState {
    Engine::Ref<GameObject> Current;
};

// Counts down, and closes the advert when the close button is tapped. It is a touch
// layer of its own at the front: the input lock held while an advert plays blocks the
// game's layers, not the advert's.
class AdViewBehaviour final : public Engine::Component, public Engine::ITouchLayer {
public:
    static constexpr const char* TypeName = "AdViewBehaviour";
    static constexpr int FrontOrder = 2000;
    // Present sets these four after the component has been added, so each use checks for null.
    std::shared_ptr<Engine::SimulatedAdSession> Session;
    Engine::Text* Countdown = nullptr;
    Engine::Image* Progress = nullptr;
    Engine::RectTransform* CloseRect = nullptr;

    bool IsLayerActive() const override { return !IsDestroyed(); }
    // Claims every position, so that no touch falls through to the layers behind; OnTouch then
    // picks out the close button.
    bool TryHit(Vector2, Engine::TouchHit& hit) override {
        hit.Target = gameObject();
        return true;
    }
    void OnTouch(const Engine::PointerEvent& e, const Engine::TouchHit&) override {
        // Only the release counts, and only its position: a press that began elsewhere and ends on
        // the button closes the advert too.
        if (e.Type != Engine::PointerEvent::Kind::Up || !CloseRect || !Session) return;
        if (Engine::RectTransformUtility::RectangleContainsScreenPoint(*CloseRect, e.Position, nullptr)) Session->Close();
    }

protected:
    void Awake() override {
        // In front of the global touch block (front order 1000) that the input lock raises.
        Framework::TouchLayerOrderManager::Instance().AddFrontThenStatic(this, FrontOrder);
        Refresh();
    }
    void Update() override {
        Refresh();
        if (!Session || Session->IsOver()) {
            // A close tap only closes the session; the overlay itself goes here, at the first
            // update that finds the session over.
            Engine::Destroy(gameObject());
            return;
        }
        // Keeps the countdown moving when nothing else asks for a frame.
        Engine::FrameLoop::Main().RequestFrame();
    }
    void OnDestroy() override {
        // Takes the layer out of both managers so that neither keeps a pointer to a destroyed
        // component; during teardown they are not touched.
        if (auto* r = Engine::Runtime::TryCurrent(); r && !r->TearingDown()) {
            Framework::TouchLayerOrderManager::Instance().Forget(this);
            Engine::TouchManager::Instance().RemoveLayer(this);
        }
    }

private:
    void Refresh() {
        if (!Session) return;
        const double left = Session->SecondsLeft();
        // Rounded up, so 0 appears only when no time is left: with 1.25 s of 5 s to go the text is
        // 2 and the bar is filled to 0.75.
        if (Countdown) Countdown->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        if (Progress && Session->Duration() > 0) Progress->SetFillAmount(static_cast<float>(1.0 - left / Session->Duration()));
    }
};

}  // namespace

GameObject* SimulatedAdView::Present(std::shared_ptr<Engine::SimulatedAdSession> session) {
    auto& state = Engine::Runtime::Current().Get<AdViewState>();
    if (state.Current) Engine::Destroy(state.Current.get());
    GameObject* root = OverlayRoot("SimulatedAdvert", SortingOrder);
    UiKit::Stretch(root);
    Dim(root, 0.85f);

    auto* card = UiKit::Box("Card", root->transform(), {0.5f, 0.5f}, {0, 60}, {820, 1100});
    UiKit::Panel(card, Palette::Sky());
    auto* icon = UiKit::Box("Icon", card->transform(), {0.5f, 0.5f}, {0, 180}, {420, 420});
    UiKit::Icon(icon, "icon_pencil");
    auto* digits = UiKit::Box("Countdown", card->transform(), {0.5f, 0.5f}, {0, -210}, {400, 240});
    auto* countdown = UiKit::Label(digits->transform(), "", 180, Palette::Cream(), {0, 0});
    countdown->SetFontStyle(Engine::FontStyle::Bold);

    auto* track = UiKit::Box("ProgressTrack", card->transform(), {0.5f, 0}, {0, 90}, {660, 44});
    UiKit::Panel(track, Palette::Hex(0x3A2F3A, 0.35f), 22);
    auto* fill = UiKit::Box("ProgressFill", track->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiKit::Stretch(fill);
    auto* fillImage = fill->AddComponent<Engine::Image>();
    fillImage->SetColor(Palette::Gold());
    fillImage->SetType(Engine::Image::Type::Filled);
    fillImage->SetFillMethod(Engine::Image::FillMethod::Horizontal);
    fillImage->SetFillAmount(0);

    // No click listener is attached, because the behaviour tests taps against this button's
    // rectangle itself.
    auto* close = UiKit::MakeCloseButton("CloseButton", root->transform(), {1, 1}, {-110, -130}, {140, 140});

    auto* behaviour = root->AddComponent<AdViewBehaviour>();
    behaviour->Session = std::move(session);
    behaviour->Countdown = countdown;
    behaviour->Progress = fillImage;
    behaviour->CloseRect = close->gameObject()->rectTransform();
    state.Current = Engine::Ref<GameObject>(root);
    Engine::FrameLoop::Main().RequestFrame();
    return root;
}

GameObject* SimulatedAdView::Current() {
    auto& state = Engine::Runtime::Current().Get<AdViewState>();
    return state.Current ? state.Current.get() : nullptr;
}

}  // namespace GameServicesScene
