/*
 * Builds the shared interface templates in code and registers them under fixed addresses. Register
 * stores a builder for each address; when one runs it makes a prefab, whose own function then
 * fills a root object with graphics and components. The two global popups share a card layout and
 * a set of popup behaviours, which other popups can also get through the public Add methods. The
 * popup and effect canvases are made at once instead and come back active. Nothing here keeps
 * state: what a builder needs is captured by value, the system container only weakly.
 */
#include "GameUIBase/FrameworkTemplates.h"

#include "CoreScene/CanvasRegisterBehaviour.h"
#include "CoreScene/CanvasSortingOrder.h"
#include "CoreScene/LayerIndex.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/GlobalPopups.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PointerGuideFactory.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

void OverlayCanvas(GameObject& root, int sortingOrder) {
    Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::UI);
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    root.AddComponent<Engine::CanvasScaler>();
    root.AddComponent<Engine::GraphicRaycaster>();
}

// The card shared by both global popups: a cream panel with a rose title ribbon and a
// content area. Returns the panel; the title and content texts through the pointers.
GameObject* PopupCard(GameObject& root, float height, Engine::Text** title, Engine::Text** content) {
    UiKit::Stretch(&root);
    auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {900, height});
    UiKit::PopupFrame(panel);
    // The ribbon rides on the card's top edge; its band is the upper two thirds.
    auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
    UiKit::Ribbon(ribbon);
    *title = UiKit::Label(ribbon->transform(), "", 60, Palette::Cream(), {110, 26});
    (*title)->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
    (*title)->SetFontStyle(Engine::FontStyle::Bold);
    // 380 of the height is left to the ribbon and the buttons: a 700 card gets a text area 320
    // high, a 760 card one of 380.
    auto* body = UiKit::Box("Content", panel->transform(), {0.5f, 0.5f}, {0, 30}, {800, height - 380});
    *content = UiKit::Label(body->transform(), "", 50, Palette::Dark(), {0, 0});
    (*content)->SetLineSpacing(1.15f);
    return panel;
}

void PopupBehaviours(GameObject& root, GameObject* panel, const std::shared_ptr<Framework::SystemContainer>& system,
                     float seconds) {
    // Kept instances go back to the stage.
    FrameworkTemplates::AddPopupBehaviours(root, panel->transform(), system, seconds, /*destroyOnExit=*/false);
}

Engine::Prefab TouchBlockPrefab() {
    return Engine::Prefab::UI("TouchBlock", [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* image = root.AddComponent<Engine::Image>();
        // Without the sprite the block falls back to a flat, partly transparent colour, so the
        // screen is dimmed either way.
        if (auto dim = UiKit::Sprite("dim_layer")) {
            image->SetSprite(std::move(dim));
            image->SetType(Engine::Image::Type::Sliced);
        } else {
            image->SetColor(Palette::Hex(0x2A2130, 0.6f));
        }
        auto* button = root.AddComponent<Engine::Button>();
        button->colors.pressedColor = Color::white();
        button->SetTargetGraphic(image);
    });
}

// The popup templates reach the system weakly: the system's global popup opener keeps
// the loaded templates, which must not keep the system alive in turn.
Engine::Prefab OkPopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("OkPopup", [weakSystem, seconds](GameObject& root) {
        // The weak pointer is locked when the popup is built, not when the template is registered.
        // If the container is gone by then, system is null and is passed on as null.
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* popup = root.AddComponent<Framework::OkPopup>();
        // The popup component must exist first, because the card writes its two texts straight
        // into the popup's fields.
        GameObject* panel = PopupCard(root, 700, &popup->TitleText, &popup->ContentText);
        Engine::Text* label = nullptr;
        auto* ok = UiKit::MakeButton("OkButton", panel->transform(), {0.5f, 0}, {0, 130}, {420, 150}, Palette::Sage(),
                                     "OK", &label);
        // The OK button gets this component in place of a click listener; the Yes and No buttons
        // of the other popup call the popup instead.
        ok->gameObject()->AddComponent<Framework::PopupCloseButton>();
        popup->OkTextUI = label;
        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = false;  // the shared background dims
        config->CloseOnBackKey = true;
        PopupBehaviours(root, panel, system, seconds);
    });
}

Engine::Prefab YesNoPopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("YesNoPopup", [weakSystem, seconds](GameObject& root) {
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* popup = root.AddComponent<Framework::YesNoPopup>();
        GameObject* panel = PopupCard(root, 760, &popup->TitleText, &popup->ContentText);
        // Offsets of -205 and 205 with a width of 380 leave a gap of 30, and the pair takes 790 of
        // the card's 900.
        auto* yes = UiKit::MakeButton("YesButton", panel->transform(), {0.5f, 0}, {-205, 130}, {380, 150},
                                      Palette::Sage(), "Yes", &popup->YesTextUI);
        auto* no = UiKit::MakeButton("NoButton", panel->transform(), {0.5f, 0}, {205, 130}, {380, 150},
                                     Palette::Peach(), "No", &popup->NoTextUI);
        // The listeners hold a Ref instead of the bare pointer, so a click that arrives after the
        // popup is destroyed is dropped.
        Engine::Ref<Framework::YesNoPopup> ref(popup);
        yes->onClick.AddListener([ref] {
            if (ref) ref->HandleClickYes();
        });
        no->onClick.AddListener([ref] {
            if (ref) ref->HandleClickNo();
        });
        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = false;
        config->CloseOnBackKey = true;
        config->BackKeyDelegate = popup;  // the back key answers No
        config->BackKeyDelegatePriority = 0;
        PopupBehaviours(root, panel, system, seconds);
    });
}

Engine::Prefab ToastPrefab() {
    return Engine::Prefab::UI("CanvasNoti", [](GameObject& root) {
        // The fixed orders stack these layers: pointer guide 55, toast 60, loading indicator 100.
        // A toast therefore shows over the guide and under the loading veil.
        OverlayCanvas(root, 60);
        auto* toast = UiKit::Box("Toast", root.transform(), {0.5f, 0.5f}, {0, 0}, {880, 150});
        // A toast must not swallow taps: the group lets them through for everything under it, and
        // the image is excluded as well.
        toast->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
        auto* image = UiKit::SlicedImage(toast, "toast", Color::white(), Palette::Hex(0x3A2F3A, 0.88f), Radii::Toast);
        image->SetRaycastTarget(false);
        UiKit::Label(toast->transform(), "", 48, Palette::Cream(), {30, 10});
    });
}

Engine::Prefab LoadingIndicatorPrefab() {
    return Engine::Prefab::UI("LoadingIndicator", [](GameObject& root) {
        OverlayCanvas(root, 100);
        root.AddComponent<Engine::CanvasGroup>();
        auto* veil = Engine::GameObject::CreateUI("Veil", root.transform());
        UiKit::Stretch(veil);
        veil->AddComponent<Engine::Image>()->SetColor(Palette::Hex(0x2A2130, 0.45f));
        auto* spinner = UiKit::Box("Spinner", root.transform(), {0.5f, 0.5f}, {0, 0}, {220, 220});
        UiKit::PopupFrame(spinner)->SetRaycastTarget(false);
        if (UiKit::Sprite("spinner")) {
            auto* dots = UiKit::Box("Dots", spinner->transform(), {0.5f, 0.5f}, {0, 6}, {150, 150});
            UiKit::Icon(dots, "spinner")->SetRaycastTarget(false);
        } else {
            // Without the sprite, three discs stand in at x -60, 0 and 60; at 44 wide they leave
            // gaps of 16 and span 164 of the 220 frame.
            const Color dots[3] = {Palette::Rose(), Palette::Gold(), Palette::Sky()};
            for (int i = 0; i < 3; ++i) {
                auto* dot = UiKit::Box("Dot", spinner->transform(), {0.5f, 0.5f}, {(i - 1) * 60.0f, 0}, {44, 44});
                auto* img = dot->AddComponent<Engine::Image>();
                img->SetSprite(UiKit::DiscSprite());
                img->SetColor(dots[i]);
                img->SetRaycastTarget(false);
            }
        }
    });
}

Engine::Prefab PointerGuidePrefab() {
    return Engine::Prefab::UI("PointerGuideLayer", [](GameObject& root) {
        OverlayCanvas(root, 55);
        auto* layer = root.AddComponent<Framework::PointerGuideLayer>();
        layer->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
        // Fetched, not added again, since OverlayCanvas has already put the raycaster on the root.
        layer->_raycaster = root.GetComponent<Engine::GraphicRaycaster>();
        // Holds both the disc and the pointer, so moving it moves the two together; it has no
        // graphic of its own.
        auto* container = UiKit::Box("Container", root.transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        layer->_container = container->transform();
        auto* vignette = UiKit::Box("Vignette", container->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300});
        auto* vignetteImage = vignette->AddComponent<Engine::Image>();
        vignetteImage->SetSprite(UiKit::DiscSprite());
        vignetteImage->SetColor(Palette::Hex(0xFFF6E5, 0.35f));
        layer->_vignetteImage = vignetteImage;
        // The button sits on the disc, so the handler answers taps on the disc and not those
        // elsewhere on the layer.
        auto* button = vignette->AddComponent<Engine::Button>();
        Engine::Ref<Framework::PointerGuideLayer> ref(layer);
        button->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClick();
        });
        auto* pointerContainer = UiKit::Box("PointerContainer", container->transform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
        layer->_pointerContainer = pointerContainer->transform();
        auto* pointer = UiKit::Box("Pointer", pointerContainer->transform(), {0.5f, 0.5f}, {0, -190}, {110, 150});
        Engine::Image* pointerImage = UiKit::Sprite("pointer_finger") ? UiKit::Icon(pointer, "pointer_finger")
                                                                      : UiKit::Panel(pointer, Palette::Gold(), Radii::Button);
        // Otherwise the pointer could take a tap meant for the disc where the two overlap.
        pointerImage->SetRaycastTarget(false);
        layer->_pointer = pointerImage;
    });
}

template <class F>
void RegisterPrefab(const char* address, F make) {
    // make is copied into the builder, because the builder can run after Register has returned.
    // Every run makes a new prefab.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(address,
                                                          [make] { return std::make_shared<Engine::Prefab>(make()); });
}

}  // namespace

// The caller has to keep the system alive, since only a weak pointer goes into the builders. Both
// popup templates capture the animation time by value, so a later change to the options has no
// effect on them; the other templates take no settings.
void FrameworkTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, FrameworkTemplateOptions options) {
    float seconds = options.popupAnimationSeconds;
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    RegisterPrefab("TouchBlock", [] { return TouchBlockPrefab(); });
    RegisterPrefab("OkPopup", [weakSystem, seconds] { return OkPopupPrefab(weakSystem, seconds); });
    RegisterPrefab("YesNoPopup", [weakSystem, seconds] { return YesNoPopupPrefab(weakSystem, seconds); });
    RegisterPrefab("CanvasNoti", [] { return ToastPrefab(); });
    RegisterPrefab("LoadingIndicator", [] { return LoadingIndicatorPrefab(); });
    RegisterPrefab("PointerGuideLayer", [] { return PointerGuidePrefab(); });
}

Engine::RectTransform* FrameworkTemplates::CreatePopupCanvas() {
    GameObject* go = GameObject::CreateUI("PopupCanvas");
    go->SetActive(false);  // the registration wakes with its type set
    OverlayCanvas(*go, Core::CanvasSortingOrder::Popup);
    go->AddComponent<Core::CanvasRegisterBehaviour>()->SetCanvasType(Core::CanvasType::Popup);
    go->SetActive(true);
    return go->rectTransform();
}

// Does without OverlayCanvas, which would add a GraphicRaycaster, so effects drawn here do not
// catch taps meant for what lies below.
Engine::RectTransform* FrameworkTemplates::CreateEffectCanvas() {
    GameObject* go = GameObject::CreateUI("EffectCanvas");
    go->SetActive(false);  // the registration wakes with its type set
    Core::LayerIndexUtils::SetLayer(*go, Core::LayerIndex::UI);
    go->AddComponent<Engine::Canvas>()->SetSortingOrder(Core::CanvasSortingOrder::Effect);
    go->AddComponent<Engine::CanvasScaler>();
    go->AddComponent<Core::CanvasRegisterBehaviour>()->SetCanvasType(Core::CanvasType::Effect);
    go->SetActive(true);
    return go->rectTransform();
}

// The canvas group made here is the one the exit uses, so a root should not bring its own and
// should go through this once. seconds sets the exit's duration, and destroyOnExit decides whether
// the instance is destroyed or kept for another showing.
void FrameworkTemplates::AddPopupBehaviours(GameObject& root, Engine::Transform* panel,
                                            std::shared_ptr<Framework::SystemContainer> system, float seconds,
                                            bool destroyOnExit) {
    auto* group = root.AddComponent<Engine::CanvasGroup>();
    auto* exit = root.AddComponent<Framework::PopupTweenExit>();
    exit->_panel = panel;
    exit->_canvasGroup = group;
    exit->Duration = seconds;
    exit->DestroyOnExit = destroyOnExit;
    // AddClosablePopupBehaviours adds neither this shared background nor the sounds, so a popup
    // that needs them has to come through here.
    auto* bg = root.AddComponent<Framework::SharedPopupBgActiveScopeBehaviour>();
    bg->_system = std::move(system);
    auto* sfx = root.AddComponent<Framework::PopupSfxPlayBehaviour>();
    sfx->_open = "Sfx_PopupOpen";
    sfx->_close = "Sfx_PopupClose";
}

// Lays out the same kind of frame and ribbon as PopupCard but leaves the content to the caller,
// who builds it on the returned Panel. The ribbon is 660 wide whatever the size, so a narrower
// panel would have it stick out at the sides.
FrameworkTemplates::TitledPanel FrameworkTemplates::AddTitledPanel(GameObject& root, Vector2 size, const std::string& title) {
    UiKit::Stretch(&root);
    TitledPanel out;
    out.Panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, size);
    UiKit::PopupFrame(out.Panel);
    out.Ribbon = UiKit::Box("Ribbon", out.Panel->transform(), {0.5f, 1}, {0, -30}, {660, 150});
    UiKit::Ribbon(out.Ribbon);
    out.Title = UiKit::Label(out.Ribbon->transform(), title, 54, Palette::Cream(), {70, 28});
    out.Title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
    out.Title->SetFontStyle(Engine::FontStyle::Bold);
    return out;
}

// For popups that use the shared background, which is why the touch block is hidden; the instance
// is destroyed on exit. backKeyDelegate goes into the config as given, with no priority set.
// injectTargets are raw pointers that own nothing, so they have to stay valid as long as the root,
// as the popup's own components do.
void FrameworkTemplates::AddClosableHudPopupBehaviours(GameObject& root, Engine::Transform* panel,
                                                       std::shared_ptr<Framework::SystemContainer> system, float seconds,
                                                       std::vector<Engine::IInjectable*> injectTargets,
                                                       Engine::Component* backKeyDelegate) {
    auto* close = UiKit::MakeCloseButton("CloseButton", panel, {1, 1}, {-75, -75}, {96, 96});
    close->gameObject()->AddComponent<Framework::PopupCloseButton>();
    auto* config = root.AddComponent<Framework::PopupConfigProvider>();
    config->IsTouchBlockVisible = false;
    config->CloseOnBackKey = true;
    config->BackKeyDelegate = backKeyDelegate;
    AddPopupBehaviours(root, panel, std::move(system), seconds, /*destroyOnExit=*/true);
    root.AddComponent<Framework::InjectTargetList>()->Targets = std::move(injectTargets);
}

// For popups without the shared background: the touch block is shown instead, no sounds are set,
// and the exit duration is fixed at 0.18. It adds its own canvas group and exit, so it is an
// alternative to AddPopupBehaviours and must not be combined with it on one root.
void FrameworkTemplates::AddClosablePopupBehaviours(GameObject& root, Engine::Transform* panel, bool destroyOnExit,
                                                    Engine::Vector2 closeOffset) {
    auto* close = UiKit::MakeCloseButton("CloseButton", panel, {1, 1}, closeOffset, {96, 96});
    close->gameObject()->AddComponent<Framework::PopupCloseButton>();
    auto* config = root.AddComponent<Framework::PopupConfigProvider>();
    config->IsTouchBlockVisible = true;
    config->CloseOnBackKey = true;
    auto* group = root.AddComponent<Engine::CanvasGroup>();
    auto* exit = root.AddComponent<Framework::PopupTweenExit>();
    exit->_panel = panel;
    exit->_canvasGroup = group;
    exit->Duration = 0.18f;
    exit->DestroyOnExit = destroyOnExit;
}

}  // namespace GameUIBase
