/*
 * Builds the story screens in code as trees of UI objects and registers a builder for each under
 * an address. A builder creates the objects, then wires them into the public fields of their
 * panel, channel, view and type writer components, which drive them afterwards. Art comes from the
 * atlas through AtlasImage, which draws a plain panel when a sprite is missing. Tap and timeline
 * callbacks hold an Engine::Ref and test it first, so a late event for a destroyed component does
 * nothing. Register has to run before the addresses are loaded, and the two dialogs need a canvas
 * above them, such as the one CreateStage makes.
 */
#include "ScenarioPlayer.Impl/ScenarioTemplates.h"

#include <algorithm>

#include "CoreScene/CanvasSortingOrder.h"
#include "CoreScene/LayerIndex.h"
#include "GameData/Texts.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/ChoiceSelector.h"
#include "ScenarioPlayer.Impl/DialogPanels.h"
#include "ScenarioPlayer.Impl/DivineMessage.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "TimelineUtils/TimelineMarkers.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Animation/TimelineAsset.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace ScenarioPlayer {

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

constexpr int DivineMessageSortingOrder = 40;

// Draws the named sprite, or a rounded panel when there is none; the fallback colour and radius
// play no part when the sprite exists. The lookup happens once, while the screen is built, so an
// atlas that arrives later does not change the image.
Engine::Image* AtlasImage(GameObject* go, std::string_view sprite, Engine::Color fallback, int radius, bool sliced = true) {
    if (auto s = ScenarioTemplates::Sprite(sprite)) {
        auto* image = go->AddComponent<Engine::Image>();
        image->SetSprite(std::move(s));
        image->SetType(sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple);
        // An unsliced picture would be stretched to its box, such as 56 by 50 for the arrow;
        // keeping its aspect prevents that.
        if (!sliced) image->SetPreserveAspect(true);
        return image;
    }
    return UiKit::Panel(go, fallback, radius);
}

// A full-screen transparent catcher of taps that calls `onTap`.
GameObject* TapCatcher(const std::string& name, Engine::Transform* parent, std::function<void()> onTap) {
    auto* go = GameObject::CreateUI(name, parent);
    UiKit::Stretch(go);
    auto* image = go->AddComponent<Engine::Image>();
    // Zero alpha hides the image, but it has to stay a raycast target: it is what the button's
    // taps land on.
    image->SetColor(Engine::Color(1, 1, 1, 0));
    auto* button = go->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    button->onClick.AddListener(std::move(onTap));
    return go;
}

// Puts the text and the typer that reveals it on one object. The typer goes out through typerOut,
// which must not be null; the returned text lets a caller change the look, as the divine message
// does.
Engine::Text* TypedText(GameObject* host, float size, TextTyper** typerOut) {
    auto* t = host->AddComponent<Engine::Text>();
    t->SetFontSize(size);
    t->SetColor(Palette::Dark());
    t->SetAlignment(Engine::TextAnchor::UpperLeft);
    t->SetRaycastTarget(false);
    t->SetLineSpacing(1.15f);
    auto* typer = host->AddComponent<TextTyper>();
    typer->_textComp = t;
    *typerOut = typer;
    return t;
}

// A channel tag's look: hidden, speaking (idle) or dimmed while the other speaks.
std::shared_ptr<Engine::AnimatorController> ChannelTagController() {
    // Each state holds a single alpha key. Show takes Hidden to Idle, then Dim and Undim switch
    // between Idle and Dimmed. Nothing leads back to Hidden, and Hidden has no transition for Dim.
    auto c = std::make_shared<Engine::AnimatorController>("DialogChannelTag");
    for (const char* p : {"Show", "Dim", "Undim"}) c->AddParameter(p, Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "Hidden";
    auto state = [&](const char* name, float alpha) -> Engine::AnimatorState& {
        auto& s = c->AddState(layer, name, 0.2f, true);
        Engine::AnimationCurve curve;
        curve.AddKey(Engine::Keyframe{0, alpha});
        s.curves.push_back({"alpha", curve});
        return s;
    };
    auto transition = [](Engine::AnimatorState& from, const char* to, const char* trigger) {
        Engine::AnimatorStateTransition t;
        t.destinationState = to;
        t.conditions.push_back({Engine::AnimatorConditionMode::If, trigger, 0});
        from.transitions.push_back(t);
    };
    // Destinations are names, so "Idle" may be used before it is added. Each state reference is
    // used up before the next state is added, so none has to survive the layer growing.
    transition(state("Hidden", 0), "Idle", "Show");
    auto& idle = state("Idle", 1);
    transition(idle, "Dimmed", "Dim");
    transition(state("Dimmed", 0.4f), "Idle", "Undim");
    return c;
}

GameObject* ContinueArrow(Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position) {
    auto* arrow = UiKit::Box("CompleteArrow", parent, anchor, position, {56, 50});
    AtlasImage(arrow, "dialog_arrow", Palette::Rose(), 12, false)->SetRaycastTarget(false);
    arrow->SetActive(false);
    return arrow;
}

// ---- DialogSimple ----------------------------------------------------------------------

Engine::Prefab DialogSimplePrefab() {
    // Builds the simple dialog: one box under a named anchor, two name tags and a single type
    // writer. A tap goes to the panel's Proceed rather than straight to the writer.
    return Engine::Prefab::UI("DialogSimple", [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* panel = root.AddComponent<DialogPanel_Simple>();
        auto* anchors = GameObject::CreateUI("Anchors", root.transform());
        UiKit::Stretch(anchors);
        panel->_anchorContainer = anchors->transform();
        struct AnchorDef {
            const char* Name;
            Engine::Vector2 At;
            float Y;
        };
        // At is the edge or centre an anchor holds to and Y its offset: Bottom lies 300 above the
        // lower edge, Top 360 below the upper one.
        for (const AnchorDef& a : {AnchorDef{"Bottom", {0.5f, 0}, 300}, AnchorDef{"Top", {0.5f, 1}, -360},
                                   AnchorDef{"Center", {0.5f, 0.5f}, 0}})
            UiKit::Box(a.Name, anchors->transform(), a.At, {0, a.Y}, {10, 10});

        // The dialog starts at the bottom. Find goes by name, so the string has to match the
        // anchor table above.
        auto* dialog = UiKit::Box("Dialog", anchors->transform()->Find("Bottom"), {0.5f, 0.5f}, {0, 0}, {980, 360});
        panel->_dialog = dialog->transform();
        // The continue catcher covers the screen so a tap anywhere goes on.
        auto* box = UiKit::Box("Box", dialog->transform(), {0.5f, 0.5f}, {0, 0}, {980, 360});
        AtlasImage(box, "dialog_box", Palette::Cream(), 48)->SetRaycastTarget(false);

        const std::string names[] = {GameData::Texts::Get(Localization::DialogSimple::CharacterLeftName),
                                     GameData::Texts::Get(Localization::DialogSimple::CharacterRightName)};
        const Engine::Color tints[] = {Palette::Peach(), Palette::Sky()};
        auto controller = ChannelTagController();
        // The right tag mirrors the left, 190 in from the right edge instead of the left. Index 0
        // is the left side in names, tints and _channelAnimators alike.
        for (int i = 0; i < 2; ++i) {
            auto* tag = UiKit::Box(i == 0 ? "ChannelLeft" : "ChannelRight", dialog->transform(), {i == 0 ? 0.0f : 1.0f, 1},
                                   {i == 0 ? 190.0f : -190.0f, 6}, {300, 92});
            // Matches the alpha of the controller's default state, so the tag is hidden even
            // before the animator first runs.
            tag->AddComponent<Engine::CanvasGroup>()->SetAlpha(0);
            auto* tagImage = AtlasImage(tag, "dialog_nametag", tints[i], 36);
            tagImage->SetColor(i == 0 ? Engine::Color::white() : Palette::Hex(0xD8E9F6));
            tagImage->SetRaycastTarget(false);
            auto* label = UiKit::Label(tag->transform(), "<b>" + names[i] + "</b>", 40, Palette::Dark(), {16, 4});
            label->rectTransform()->SetAnchoredPosition({0, 4});
            auto* animator = tag->AddComponent<Engine::Animator>();
            animator->SetRuntimeAnimatorController(controller);
            panel->_channelAnimators.push_back(animator);
        }

        auto* textGo = GameObject::CreateUI("TypeWriter", dialog->transform());
        UiKit::Stretch(textGo, {64, 66});
        textGo->rectTransform()->SetAnchoredPosition({0, -6});
        TextTyper* typer = nullptr;
        TypedText(textGo, 46, &typer);
        auto* writer = textGo->AddComponent<TypeWriter>();
        writer->_textTyper = typer;
        writer->_completeArrow = ContinueArrow(dialog->transform(), {1, 0}, {-70, 52});
        Engine::Ref<DialogPanel_Simple> ref(panel);
        writer->_continueButton = TapCatcher("ContinueButton", root.transform(), [ref] {
            if (ref) ref->Proceed();
        });
        writer->_sfxTyping = "Sfx_Typing";
        panel->_typeWriter = writer;
    });
}

// ---- DialogZoom -------------------------------------------------------------------------

// Drives the zoom panel's look from its director's time: the sheet rises and fades in
// over the entrance (0 to 0.3 s) and sinks and fades out over the exit (0.35 to 0.65 s).
class ZoomPanelMotion : public Engine::Component {
public:
    // These three are set by DialogZoomPrefab after the component is added and are not owned;
    // LateUpdate does nothing until all are there.
    Engine::PlayableDirector* _director = nullptr;
    Engine::CanvasGroup* _group = nullptr;
    Engine::RectTransform* _sheet = nullptr;
    float _restY = 0;

protected:
    // The look follows from the director's time alone, so pausing the director freezes it. Both
    // ends of the timeline give a p of 0, so the panel is hidden before the entrance and after the
    // exit.
    void LateUpdate() override {
        if (!_director || !_group || !_sheet) return;
        const double t = _director->time();
        float p = 1;  // 0 hidden, 1 shown
        // At 0.15 s p is 0.5 and eased 0.75, so alpha is 0.75 and the sheet lies 30 below its
        // rest, at 300; 0.5 s, halfway through the exit, gives the same. Between 0.3 and 0.35 p
        // keeps its 1, and past 0.65 s the max holds it at 0.
        if (t < 0.3) p = static_cast<float>(t / 0.3);
        else if (t >= 0.35) p = static_cast<float>(std::max(0.0, 1 - (t - 0.35) / 0.3));
        const float eased = 1 - (1 - p) * (1 - p);
        _group->SetAlpha(eased);
        _sheet->SetAnchoredPosition({0, _restY - 120 * (1 - eased)});
        // Another frame is asked for only while the time runs; during the hold nothing moves.
        if (_director->IsActive() && _director->state() == Engine::PlayState::Playing)
            Engine::FrameLoop::Main().RequestFrame();
    }
};

// The times must agree with ZoomPanelMotion: the entrance ends at 0.3, Hold falls in the stretch
// where the panel is fully shown, and the end at 0.65 is the exit's start plus 0.3.
std::shared_ptr<Engine::TimelineAsset> ZoomTimeline() {
    auto timeline = std::make_shared<Engine::TimelineAsset>("DialogZoom");
    timeline->CreateMarker<Engine::SignalEmitter>(0.3, "Entered")->signal = "Entered";
    timeline->CreateMarker<Engine::SignalEmitter>(0.34, "Hold")->signal = "Hold";
    timeline->CreateMarker<TimelineUtils::LabelMarker>(0.35, "Exit");
    timeline->SetFixedDuration(0.65);
    return timeline;
}

// Builds the zoom dialog. One director times entrance, hold and exit, ZoomPanelMotion turns that
// time into alpha and height, and the sheet carries the title ribbon and two channels with a type
// writer each.
Engine::Prefab DialogZoomPrefab() {
    return Engine::Prefab::UI("DialogZoom", [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* panel = root.AddComponent<DialogPanel_Zoom>();
        auto* director = root.AddComponent<Engine::PlayableDirector>();
        director->SetPlayableAsset(ZoomTimeline());
        director->SetExtrapolationMode(Engine::DirectorWrapMode::None);
        auto* receiver = root.AddComponent<Engine::SignalReceiver>();
        Engine::Ref<DialogPanel_Zoom> ref(panel);
        Engine::Ref<Engine::PlayableDirector> directorRef(director);
        receiver->AddReaction("Entered", [ref] {
            if (ref) ref->HandleEntered();
        });
        // Without this pause the timeline would run straight on into the exit; the director has to
        // be resumed from outside these reactions for the exit to play.
        receiver->AddReaction("Hold", [directorRef] {
            if (directorRef) directorRef->Pause();
        });
        panel->_director = director;

        // Sits on the root, so the figures and the choices fade too, while only the sheet and its
        // children move.
        auto* group = root.AddComponent<Engine::CanvasGroup>();
        // Character figures stand above the sheet.
        for (auto [name, x] : {std::pair{"Char_Left", -300.0f}, std::pair{"Char_Center", 0.0f}, std::pair{"Char_Right", 300.0f}})
            panel->_characterAnchors.push_back(UiKit::Box(name, root.transform(), {0.5f, 0}, {x, 900}, {10, 10})->transform());

        auto* sheet = UiKit::Box("Sheet", root.transform(), {0.5f, 0}, {0, 330}, {1000, 520});
        auto* motion = root.AddComponent<ZoomPanelMotion>();
        motion->_director = director;
        motion->_group = group;
        motion->_sheet = sheet->rectTransform();
        // Has to equal the y given to the sheet above, as LateUpdate overwrites the sheet's
        // position.
        motion->_restY = 330;

        auto* ribbon = UiKit::Box("TitleRibbon", sheet->transform(), {0.5f, 1}, {0, 10}, {640, 150});
        auto* ribbonImage = AtlasImage(ribbon, "dialog_ribbon", Palette::Rose(), 36);
        ribbonImage->SetRaycastTarget(false);
        auto* ribbonLabel = UiKit::Label(ribbon->transform(), "", 46, Palette::Dark(), {110, 12});
        ribbonLabel->rectTransform()->SetAnchoredPosition({0, 20});
        ribbonLabel->SetFontStyle(Engine::FontStyle::Bold);
        ribbon->AddComponent<DialogRibbonColorFill>()->_image = ribbonImage;
        panel->_titleRibbon = ribbon;

        struct ChannelDef {
            int Id;
            Engine::Color Tint;
            float Y;
        };
        // Both channels lie in the same place, 30 below the sheet's centre, and differ by tint.
        // Ids start at 1, so Id 1 is _channels[0].
        for (const ChannelDef& def : {ChannelDef{1, Engine::Color::white(), 0}, ChannelDef{2, Palette::Hex(0xE6F0FA), 0}}) {
            auto* channelGo = GameObject::CreateUI("Channel" + std::to_string(def.Id), sheet->transform());
            UiKit::Stretch(channelGo);
            auto* channel = channelGo->AddComponent<DialogChannel>();
            channel->Id = def.Id;
            auto* container = UiKit::Box("TextBox", channelGo->transform(), {0.5f, 0.5f}, {0, def.Y - 30}, {1000, 440});
            AtlasImage(container, "dialog_box", Palette::Cream(), 48)->SetColor(def.Tint);
            channel->_textContainer = container;
            auto* textGo = GameObject::CreateUI("TypeWriter", container->transform());
            UiKit::Stretch(textGo, {70, 70});
            textGo->rectTransform()->SetAnchoredPosition({0, -10});
            TextTyper* typer = nullptr;
            TypedText(textGo, 48, &typer);
            auto* writer = textGo->AddComponent<TypeWriter>();
            writer->_textTyper = typer;
            writer->_completeArrow = ContinueArrow(container->transform(), {1, 0}, {-76, 56});
            Engine::Ref<DialogChannel> channelRef(channel);
            // Parented to the root, since a catcher inside the sheet would cover just the sheet.
            // It is therefore not hidden along with its channel; the TypeWriter switches it on for
            // a step and off after it.
            writer->_continueButton = TapCatcher("ContinueButton", root.transform(), [channelRef] {
                if (channelRef) channelRef->Proceed();
            });
            writer->_sfxTyping = "Sfx_Typing";
            channel->_typeWriter = writer;
            panel->_channels.push_back(channel);
        }

        // The choice box: the question on the sheet, the answers stacked above it.
        auto* choices = GameObject::CreateUI("ChoiceSelector", root.transform());
        UiKit::Stretch(choices);
        auto* selector = choices->AddComponent<ChoiceSelector>();
        auto* question = UiKit::Box("Question", choices->transform(), {0.5f, 0}, {0, 300}, {1000, 440});
        AtlasImage(question, "dialog_box", Palette::Cream(), 48)->SetRaycastTarget(false);
        selector->_questionText = UiKit::Label(question->transform(), "", 48, Palette::Dark(), {70, 70});
        Engine::Ref<ChoiceSelector> selectorRef(selector);
        // Answer 0 is the topmost: the boxes lie at 1010, 840 and 670 and, being 140 high, leave
        // gaps of 30.
        for (int i = 0; i < 3; ++i) {
            auto* answer = UiKit::Box("Choice" + std::to_string(i), choices->transform(), {0.5f, 0},
                                      {0, 1010.0f - 170.0f * static_cast<float>(i)}, {820, 140});
            auto* image = AtlasImage(answer, "choice_bubble", Palette::Lilac(), 36);
            auto* button = answer->AddComponent<Engine::Button>();
            button->SetTargetGraphic(image);
            // i is copied, so each button reports its own index, which is also the answer's place
            // in _choices.
            button->onClick.AddListener([selectorRef, i] {
                if (selectorRef) selectorRef->HandleChoice(i);
            });
            UiKit::Label(answer->transform(), "", 44, Palette::Dark(), {40, 10});
            selector->_choices.push_back(answer);
        }
        panel->_choiceSelector = selector;
    });
}

// ---- DivineMessage ------------------------------------------------------------------------

Engine::Prefab DivineMessagePrefab() {
    // Builds the divine message with its own canvas, scaler and raycaster, so unlike the dialogs
    // it needs no stage around it. Taps go to the view's Invoke.
    return Engine::Prefab::UI("DivineMessage", [](GameObject& root) {
        Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::UI);
        root.AddComponent<Engine::Canvas>()->SetSortingOrder(DivineMessageSortingOrder);
        root.AddComponent<Engine::CanvasScaler>();
        root.AddComponent<Engine::GraphicRaycaster>();
        auto* group = root.AddComponent<Engine::CanvasGroup>();
        auto* view = root.AddComponent<DivineMessageView>();
        view->_canvasGroup = group;

        auto* veil = GameObject::CreateUI("Veil", root.transform());
        UiKit::Stretch(veil);
        AtlasImage(veil, "divine_veil", Palette::Hex(0x2A2130, 0.85f), 4);
        auto* glow = UiKit::Box("Glow", root.transform(), {0.5f, 0.5f}, {0, 330}, {900, 900});
        AtlasImage(glow, "divine_glow", Palette::Gold(), 64, false)->SetRaycastTarget(false);
        for (auto [x, y, s] : {std::tuple{-330.0f, 560.0f, 70.0f}, std::tuple{300.0f, 470.0f, 96.0f},
                               std::tuple{-250.0f, 180.0f, 54.0f}, std::tuple{360.0f, 140.0f, 62.0f},
                               std::tuple{40.0f, 720.0f, 48.0f}}) {
            auto* sparkle = UiKit::Box("Sparkle", root.transform(), {0.5f, 0.5f}, {x, y}, {s, s});
            AtlasImage(sparkle, "divine_sparkle", Palette::Gold(), 12, false)->SetRaycastTarget(false);
        }
        auto* scroll = UiKit::Box("Scroll", root.transform(), {0.5f, 0.5f}, {0, -260}, {940, 420});
        AtlasImage(scroll, "divine_scroll", Palette::Cream(), 48)->SetRaycastTarget(false);
        auto* textGo = GameObject::CreateUI("TypeWriter", scroll->transform());
        UiKit::Stretch(textGo, {80, 76});
        TextTyper* typer = nullptr;
        Engine::Text* text = TypedText(textGo, 50, &typer);
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetColor(Palette::Hex(0x4E4A7A));
        auto* writer = textGo->AddComponent<TypeWriter>();
        writer->_textTyper = typer;
        writer->_completeArrow = ContinueArrow(scroll->transform(), {0.5f, 0}, {0, 40});
        Engine::Ref<DivineMessageView> viewRef(view);
        writer->_continueButton = TapCatcher("ContinueButton", root.transform(), [viewRef] {
            if (viewRef) viewRef->Invoke();
        });
        writer->_sfxTyping = "Sfx_Typing";
        view->_typeWriter = writer;
    });
}

// Nothing is built at registration: make is copied into the builder and runs when the builder is
// called, giving a new prefab each time.
template <class F>
void RegisterPrefab(const char* address, F make) {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(address, [make] { return std::make_shared<Engine::Prefab>(make()); });
}

}  // namespace

// A missing atlas gives null just as a missing sprite does, so AtlasImage needs one test. The
// atlas is asked for on each call and not kept here.
std::shared_ptr<Engine::Sprite> ScenarioTemplates::Sprite(std::string_view name) {
    auto atlas = Engine::SpriteAtlas::Get("Scenario");
    return atlas ? atlas->FindSprite(name) : nullptr;
}

void ScenarioTemplates::Register() {
    RegisterPrefab("DialogSimple", [] { return DialogSimplePrefab(); });
    RegisterPrefab("DialogZoom", [] { return DialogZoomPrefab(); });
    RegisterPrefab(DivineMessagePlayer::Address, [] { return DivineMessagePrefab(); });
}

// The canvas belongs to the scene tree and the returned stage points into it, so its pointers are
// good only while that canvas lives.
ScenarioPlayerStage ScenarioTemplates::CreateStage(Engine::Transform* parent) {
    auto* canvasGo = GameObject::CreateUI("ScenarioCanvas", parent);
    Core::LayerIndexUtils::SetLayer(*canvasGo, Core::LayerIndex::UI);
    canvasGo->AddComponent<Engine::Canvas>()->SetSortingOrder(Core::CanvasSortingOrder::Dialog);
    canvasGo->AddComponent<Engine::CanvasScaler>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    auto* dim = GameObject::CreateUI("DimmedLayer", canvasGo->transform());
    UiKit::Stretch(dim);
    dim->AddComponent<Engine::Image>()->SetColor(Palette::Hex(0x2A2130, 0.55f));
    dim->SetActive(false);
    auto* root = GameObject::CreateUI("DialogRoot", canvasGo->transform());
    UiKit::Stretch(root);
    // Dialog root first, then dim layer: both expressions have the same type, so the compiler
    // would not notice a swap.
    return {root->rectTransform(), dim->rectTransform()};
}

}  // namespace ScenarioPlayer
