/*
 * Builds in code the object trees shown while a new cat arrives and registers a builder for each
 * under its address, so that they load like other assets. The prefab functions hand over a lambda
 * that fills a root object with children and components, and store pointers to them in the
 * components that drive them later. The box and the roof move by JSON curves written inline, while
 * the sparkles compute their own positions every frame. The long take's cat is a special case: it
 * stands outside the UI tree on a stage built when the long take wakes, and reaches the screen
 * through a camera and a texture.
 */
#include "GameFeature.NewCatLongtake/NewCatTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "CoreScene/CameraRegistry.h"
#include "CoreScene/AnimationEventNotifier.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "GameData/Texts.h"
#include "GameFeature.NewCatLongtake/NewCatFlow.h"
#include "GameFeature.NewCatLongtake/NewCatLongtake.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "TimelineUtils/TimelineControlNotificationReceiver.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NewCatLongtake {

namespace {

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = ::Localization::CatAppearLongtake;

// Yields null when the atlas cannot be found, so callers pass the result straight on and get an
// image or renderer without a sprite instead of a crash here.
std::shared_ptr<Engine::Sprite> AtlasSprite(const std::string& atlas, const std::string& name) {
    auto a = Engine::SpriteAtlas::Get(atlas);
    return a ? a->FindSprite(name) : nullptr;
}

// The image is decoration: it keeps the sprite's proportions inside its box and takes no presses,
// so it cannot cover a button.
Engine::Image* AtlasImage(GameObject* go, const std::string& atlas, const std::string& name) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(AtlasSprite(atlas, name));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The box bobs while it waits; a press opens it and, near the end of the opening,
// the event "StartLongtake" is raised.
std::shared_ptr<Engine::AnimatorController> OpenBoxController() {
    // Idle starts and ends on the same scale (1), so its 1.2 second loop has no visible jump. Open
    // does not loop and has no transition back: it squashes, swells to 1.6 and stays there. Its
    // event comes at 0.6 of 0.7 seconds, so whoever listens is told slightly before the swelling
    // ends. The strings "OnClick" and "StartLongtake" are contracts with the code that sets the
    // trigger and waits for the event; change them on both sides together.
    static constexpr const char* json = R"({
      "parameters": [{"name": "OnClick", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle",
        "states": [
          {"name": "Idle", "loop": true, "length": 1.2,
           "curves": {"scale.x": [[0, 1], [0.6, 1.04], [1.2, 1]], "scale.y": [[0, 1], [0.6, 0.97], [1.2, 1]]},
           "transitions": [{"to": "Open", "conditions": [{"parameter": "OnClick", "mode": "If"}]}]},
          {"name": "Open", "length": 0.7,
           "curves": {"scale.x": [[0, 1], [0.2, 0.85], [0.45, 1.25], [0.7, 1.6]],
                      "scale.y": [[0, 1], [0.2, 1.15], [0.45, 0.9], [0.7, 1.6]]},
           "events": [{"time": 0.6, "function": "Emit", "string": "StartLongtake"}]}
        ]}]})";
    return Engine::AnimatorController::FromJson(json, NewCatFlow::OpenFxAddress);
}

// The three parts are stacked round the centre without overlapping: the bubble at 315 to 445, the
// box at -280 to 280 and the button at -455 to -305. The builder adds no listener to the button,
// so a press does nothing until one is attached to the instance.
Engine::Prefab OpenFxPrefab() {
    return Engine::Prefab::UI(NewCatFlow::OpenFxAddress, [](GameObject& root) {
        auto* rect = root.rectTransform();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({700, 900});
        auto* box = UiKit::Box("Box", root.transform(), {0.5f, 0.5f}, {0, 0}, {560, 560});
        AtlasImage(box, "Room_00_Normal", "MoveInBox_Open");
        auto* animator = box->AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(OpenBoxController());
        // Placed on the same object as the animator, because animation events are delivered to the
        // components beside it.
        box->AddComponent<Core::AnimationEventNotifier>();
        auto* bubble = UiKit::Box("Bubble", root.transform(), {0.5f, 0.5f}, {0, 380}, {620, 130});
        UiKit::Panel(bubble, Palette::Cream(), 60)->SetRaycastTarget(false);
        UiKit::Label(bubble->transform(), GameData::Texts::Get(Keys::Bubble_WhichCat), 40, Palette::Outline(), {20, 10});
        UiKit::MakeButton("OpenButton", root.transform(), {0.5f, 0.5f}, {0, -380}, {520, 150}, Palette::Gold(),
                          GameData::Texts::Get(Keys::Button_Reveal));
    });
}

// The long take's cat stands on a stage far below the tower, seen by a camera of its
// own that draws into the long take's render texture.
class LongtakeStage final : public Engine::Component {
public:
    // Null until BuildStage has made the camera, hence the check before unregistering.
    Engine::Camera* Camera = nullptr;

protected:
    // Counterpart of the RegisterCamera call in BuildStage. Without it the registry would keep a
    // pointer to a destroyed camera once the stage is gone.
    void OnDestroy() override {
        if (Camera) Core::CameraRegistry::UnregisterCamera(Core::CameraType::ScreenRt01, Camera);
    }
};

// Creates the stage without a parent, so the canvas's layout and scale do not touch it and
// destroying the UI does not remove it by itself. The pointer left in _stage is what lets the long
// take destroy it.
GameObject* BuildStage(NewCatLongtake& longtake) {
    auto* stage = GameObject::Create("NewCatLongtakeStage");
    stage->transform()->SetPosition({0, -2000, 0});
    auto* component = stage->AddComponent<LongtakeStage>();
    auto* cameraGo = GameObject::Create("RenderCamera", stage->transform());
    cameraGo->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<Engine::Camera>();
    // Half the visible height: the camera sees 9 units, from 4.5 below to 4.5 above the stage's
    // origin. The cat, placed at -1, therefore stands a little under the middle.
    camera->SetOrthographicSize(4.5f);
    // Zero alpha leaves the texture transparent around the cat, so the background and glow behind
    // the raw image stay visible.
    camera->SetBackgroundColor({0, 0, 0, 0});
    camera->SetCullingMask(1);
    camera->SetDepth(-10);
    // The camera starts switched off and draws nothing until its object is activated. It is
    // registered all the same, so it can be found while inactive.
    cameraGo->SetActive(false);
    component->Camera = camera;
    Core::CameraRegistry::RegisterCamera(Core::CameraType::ScreenRt01, camera);

    auto* cat = GameObject::Create("Cat", stage->transform());
    cat->transform()->SetLocalPosition({0, -1.0f, 0});
    cat->transform()->SetLocalScale({0.5f, 0.5f, 1});
    cat->AddComponent<Engine::VectorClip>();
    auto* controller = cat->AddComponent<Engine::VectorClipController>();
    controller->SetPlayMode(Engine::VectorPlayMode::Loop);
    longtake._catClipController = controller;
    longtake._catTransform = cat->transform();
    longtake._stage = stage;
    // Gives the renderer this very camera, which it prefers to the one in the registry. A long
    // take without a renderer still gets its stage.
    if (longtake._catRenderer) longtake._catRenderer->_renderCamera = camera;
    return stage;
}

// Builds the stage when the long take wakes (the stage is a world object of its own).
class LongtakeStageMaker final : public Engine::Component {
protected:
    // Looks for the long take on its own object, so both components must sit on the same root.
    // Each instance builds its own stage.
    void Awake() override {
        if (auto* longtake = GetComponent<NewCatLongtake>()) BuildStage(*longtake);
    }
};

// Children are added from back to front, since later siblings draw over earlier ones: background,
// glow, cat, ribbon, name, then the pages. Moving the pages earlier would put the cat's image over
// them.
Engine::Prefab LongtakePrefab() {
    return Engine::Prefab::UI(NewCatLongtake::Address, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* group = root.AddComponent<Engine::CanvasGroup>();
        auto* director = root.AddComponent<Engine::PlayableDirector>();
        // The timeline waits for an explicit play, which leaves time to fill in the cat, its name
        // and its quote first.
        director->SetPlayOnAwake(false);
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        director->SetPlayableAsset(NewCatLongtake::CreateTimeline());
        root.AddComponent<TimelineUtils::TimelineControlNotificationReceiver>()->_director = director;
        auto* receiver = root.AddComponent<NotificationReceiver>();
        auto* longtake = root.AddComponent<NewCatLongtake>();
        longtake->_director = director;
        longtake->_notificationReceiver = receiver;
        longtake->_canvasGroup = group;

        auto* dim = UiKit::Box("Background", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        UiKit::Stretch(dim);
        auto* dimImage = dim->AddComponent<Engine::Image>();  // no sprite: a plain fill
        dimImage->SetColor(Palette::Hex(0x4A3B47));
        auto* glow = UiKit::Box("Glow", root.transform(), {0.5f, 0.5f}, {0, 120}, {900, 900});
        UiKit::Panel(glow, Palette::Hex(0xFFF6E5, 0.22f), 450)->SetRaycastTarget(false);

        auto* rendererGo = UiKit::Box("CatRenderer", root.transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        auto* raw = rendererGo->AddComponent<Engine::RawImage>();
        raw->SetRaycastTarget(false);
        auto* renderer = rendererGo->AddComponent<CatRenderer>();
        renderer->_rawImage = raw;
        // The same raw image serves as picture and as colour effect, so the colour re-applied
        // every frame is the one that tints the cat.
        renderer->_uiEffect = raw;
        longtake->_catRenderer = renderer;

        auto* ribbon = UiKit::Box("Ribbon", root.transform(), {0.5f, 1}, {0, -260}, {860, 170});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), GameData::Texts::Get(Keys::Title), 54, Palette::Cream(), {50, 30});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 14});
        title->SetFontStyle(Engine::FontStyle::Bold);

        auto* nameBox = UiKit::Box("CatName", root.transform(), {0.5f, 0}, {0, 640}, {800, 130});
        // Starts empty because the template is shared by all cats; the name belongs to the
        // instance, as does the quote below.
        longtake->_catNameText = UiKit::Label(nameBox->transform(), "", 72, Palette::Cream(), {0, 0});
        longtake->_catNameText->SetFontStyle(Engine::FontStyle::Bold);

        // Page one: a tap anywhere (or the back key) goes on.
        auto* first = UiKit::Box("FirstPage", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        UiKit::Stretch(first);
        // A button needs a graphic to be hit, so the page gets a full-screen image with zero
        // alpha: invisible, yet it receives the tap.
        auto* tapArea = first->AddComponent<Engine::Image>();
        tapArea->SetColor({0, 0, 0, 0});
        auto* tapButton = first->AddComponent<Engine::Button>();
        tapButton->SetTargetGraphic(tapArea);
        first->AddComponent<Framework::SubmitButton>();
        auto* hint = UiKit::Box("Hint", first->transform(), {0.5f, 0}, {0, 420}, {800, 100});
        UiKit::Label(hint->transform(), GameData::Texts::Get(Keys::Bubble_WhichCat), 40, Palette::Hex(0xFFF6E5, 0.8f), {0, 0});
        longtake->_firstPage = first;

        // Page two: the quote and the welcome button.
        auto* second = UiKit::Box("SecondPage", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        UiKit::Stretch(second);
        auto* quote = UiKit::Box("Quote", second->transform(), {0.5f, 0}, {0, 430}, {860, 200});
        UiKit::Panel(quote, Palette::Cream(), 50)->SetRaycastTarget(false);
        longtake->_catQuoteText = UiKit::Label(quote->transform(), "", 40, Palette::Outline(), {30, 20});
        longtake->_catQuoteText->SetWrap(true);
        auto* welcome = UiKit::MakeButton("WelcomeButton", second->transform(), {0.5f, 0}, {0, 200}, {560, 160}, Palette::Sage(),
                                          GameData::Texts::Get(Keys::Button_Welcome));
        welcome->gameObject()->AddComponent<Framework::SubmitButton>();
        // Matches phase 0, in which just the first page shows. Left active, the welcome button
        // would lie over the tap area from the start.
        second->SetActive(false);
        longtake->_secondPage = second;

        // Added after the renderer has been stored in the long take, because BuildStage reads
        // _catRenderer to hand it the camera.
        root.AddComponent<LongtakeStageMaker>();
    });
}

// Sparkles flying out from the new floor's cat and fading.
class SparkleBurst final : public Engine::Component {
public:
    std::vector<Engine::SpriteRenderer*> Sparkles;
    float Elapsed = 0;

protected:
    // Spreads the sparkles evenly on a circle that widens quickly and then slows, while they fade
    // in a straight line. With ten sparkles the step is 36 degrees. After 0.7 seconds t is 0.5, so
    // the radius is 1 + 3.2 * 0.75 = 3.4 and the alpha 0.5; at 1.4 seconds they are 4.2 out and
    // invisible. The clamp on t holds them there afterwards, as the component does not destroy its
    // object. An empty list skips the loop, so the division never meets zero.
    void Update() override {
        Elapsed += Engine::Time::deltaTime();
        const float t = std::min(1.0f, Elapsed / 1.4f);
        for (std::size_t i = 0; i < Sparkles.size(); ++i) {
            const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(Sparkles.size());
            const float r = 1.0f + 3.2f * (1 - (1 - t) * (1 - t));
            Sparkles[i]->transform()->SetLocalPosition({std::cos(angle) * r, 1.5f + std::sin(angle) * r, -0.5f});
            Engine::Color c = Sparkles[i]->color();
            c.a = 1 - t;
            Sparkles[i]->SetColor(c);
        }
    }
};

Engine::Prefab CatAppearFxPrefab() {
    return Engine::Prefab(NewCatFlow::CatAppearFxAddress, [](GameObject& root) {
        auto* burst = root.AddComponent<SparkleBurst>();
        auto star = AtlasSprite("UI", "icon_star_full");
        for (int i = 0; i < 10; ++i) {
            auto* go = GameObject::Create("Sparkle", root.transform());
            go->transform()->SetLocalScale({0.8f, 0.8f, 1});
            auto* sr = go->AddComponent<Engine::SpriteRenderer>();
            sr->SetSprite(star);
            sr->SetSortingOrder(200);
            // The burst keeps plain pointers; they stay valid because the sparkles are children of
            // its own object.
            burst->Sparkles.push_back(sr);
        }
    });
}

// The next box drops from above onto the top of the tower while the roof squashes.
std::shared_ptr<Engine::TimelineAsset> NewMoveInBoxTimeline() {
    // Both tracks share one clock. The box falls from 14 to 0 by 0.5 seconds, hops to 0.9 and
    // rests from 0.9 seconds on. The roof holds still until 0.45, is flattest (0.82) at 0.6, just
    // after the landing, and overshoots to 1.08 before returning to 1. Its width moves the
    // opposite way, which keeps it looking soft. Changing the drop's timing means shifting the
    // roof's keys too. "RoofRenderer" is the output name to which the tower's roof is bound.
    static constexpr const char* json = R"({
      "duration": 1.1,
      "tracks": [
        {"name": "RoofRenderer", "type": "Animation",
         "clips": [{"name": "Bounce", "start": 0, "duration": 1.1,
                    "curves": {"scale.y": [[0, 1], [0.45, 1], [0.6, 0.82], [0.8, 1.08], [1.1, 1]],
                               "scale.x": [[0, 1], [0.45, 1], [0.6, 1.12], [0.8, 0.96], [1.1, 1]]}}]},
        {"name": "Box", "type": "Animation",
         "clips": [{"name": "Drop", "start": 0, "duration": 1.1,
                    "curves": {"position.y": [[0, 14], [0.5, 0], [0.7, 0.9], [0.9, 0], [1.1, 0]]}}]}
      ]})";
    return Engine::TimelineAsset::FromJson(json, NewMoveInBoxFXController::Address);
}

Engine::Prefab NewMoveInBoxFxPrefab() {
    return Engine::Prefab(NewMoveInBoxFXController::Address, [](GameObject& root) {
        auto* controller = root.AddComponent<NewMoveInBoxFXController>();
        auto* director = root.AddComponent<Engine::PlayableDirector>();
        director->SetPlayOnAwake(false);
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        director->SetPlayableAsset(NewMoveInBoxTimeline());
        controller->_director = director;
        // The container stands between the root and the box, so it can be placed on the roof while
        // the drop moves the box relative to it.
        auto* container = GameObject::Create("MoveInBoxContainer", root.transform());
        controller->_moveInBoxContainer = container->transform();
        auto* box = GameObject::Create("Box", container->transform());
        auto* sr = box->AddComponent<Engine::SpriteRenderer>();
        sr->SetSprite(AtlasSprite("Room_00_Normal", "MoveInBox_Locked"));
        sr->SetSortingOrder(20);
        box->transform()->SetLocalScale({100.0f / 60.0f, 100.0f / 60.0f, 1});
    });
}

}  // namespace

// Unregistering first makes repeated calls harmless: the new builder takes the address over. The
// lambda captures the function pointer by value, so it stays valid after this method returns.
void NewCatTemplates::Register() {
    const auto add = [](const char* address, Engine::Prefab (*make)()) {
        Engine::Addressables::Unregister(address);
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(address, [make] { return std::make_shared<Engine::Prefab>(make()); });
    };
    add(NewCatFlow::OpenFxAddress, &OpenFxPrefab);
    add(NewCatLongtake::Address, &LongtakePrefab);
    add(NewCatFlow::CatAppearFxAddress, &CatAppearFxPrefab);
    add(NewMoveInBoxFXController::Address, &NewMoveInBoxFxPrefab);
}

}  // namespace GameFeature::NewCatLongtake
