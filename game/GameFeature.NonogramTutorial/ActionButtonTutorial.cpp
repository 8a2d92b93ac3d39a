/*
 * Plays a scripted tour over the level screen and builds its whole object tree in code. Register
 * supplies the template; RunAsync then plays RunCoreAsync's steps, which alternate between typing
 * a text and waiting for a button. Taps arrive through Submit, which either completes the pending
 * wait in _buttonClickTcs or hurries the typewriter along. One cancellation source covers the
 * delays, the typing and the waits; OnDestroy cancels it, and RunAsync turns that into false.
 */
#include "GameFeature.NonogramTutorial/ActionButtonTutorial.h"

#include <string>

#include "Core/Exceptions.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameData/Texts.h"
#include "GameFeature.NonogramGame/CompleteEffect.h"
#include "GameFeature.NonogramGame/Controls.h"
#include "GameFeature.NonogramGame/Hinter.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/OperationCanceledException.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramTutorial {

using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using GuideKeys = ::Localization::NonogramTutorial_ActionButtonGuide;

namespace {

std::string Text(GuideKeys key) { return GameData::Texts::Get(key); }

// Searches the subtree of from first and then widens by one ancestor at a time, so the closest
// match wins. Inactive objects count too. Gives null once the root has been searched.
template <class T>
T* FindInLevel(Engine::Transform* from) {
    // The level object is the nearest ancestor holding the control provider.
    for (Engine::Transform* t = from; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// The anchors sit at the parent's lower left corner and the pivot in the middle, so centre is
// measured from that corner. The message box at {540, 760} with size {900, 330} covers x 90 to 990
// and y 595 to 925.
GameObject* Rect(const std::string& name, Engine::Transform* parent, Vector2 centre, Vector2 size) {
    auto* go = GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(centre);
    rt->SetSizeDelta(size);
    return go;
}

Engine::Image* Fill(GameObject* go, Engine::Color color) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    // The image takes no taps itself, so dimming and frames cannot get in the way of the tour's
    // buttons.
    image->SetRaycastTarget(false);
    return image;
}

// A guide: the screen dimmed around the rectangle, and a ring ("Highlight") on it.
GameObject* Guide(const std::string& name, Engine::Transform* parent, Vector2 centre, Vector2 size) {
    auto* go = GameObject::CreateUI(name, parent);
    UiKit::Stretch(go);
    const Engine::Color dim = Palette::Hex(0x2A2230, 0.6f);
    // Edges of the opening in a 1080 x 1920 layout. Guide0, centred at {425, 325} with size {230,
    // 190}, gives l = 310, r = 540, b = 230 and t = 420.
    const float l = centre.x - size.x / 2, r = centre.x + size.x / 2, b = centre.y - size.y / 2, t = centre.y + size.y / 2;
    // Four strips leave the opening bare and do not overlap, since an overlap of translucent
    // strips would show darker. For Guide0 they cover y 0 to 230, y 420 to 1920, and between those
    // x 0 to 310 and x 540 to 1080.
    Fill(Rect("Below", go->transform(), {540, b / 2}, {1080, b}), dim);
    Fill(Rect("Above", go->transform(), {540, (t + 1920) / 2}, {1080, 1920 - t}), dim);
    Fill(Rect("Left", go->transform(), {l / 2, centre.y}, {l, size.y}), dim);
    Fill(Rect("Right", go->transform(), {(r + 1080) / 2, centre.y}, {1080 - r, size.y}), dim);
    // A gold frame around the rectangle, the button itself left in plain sight.
    constexpr float k = 12;
    // The frame lies outside the opening, 12 wide on each side: for a 230 x 190 guide the
    // highlight is 254 x 214.
    const float w = size.x + 2 * k, h = size.y + 2 * k;
    auto* highlight = Rect("Highlight", go->transform(), centre, {w, h});
    // Bars are placed from the highlight's own lower left corner. With h = 214 the top bar is
    // centred at 208 and fills 202 to 214.
    Fill(Rect("Top", highlight->transform(), {w / 2, h - k / 2}, {w, k}), Palette::Gold());
    Fill(Rect("Bottom", highlight->transform(), {w / 2, k / 2}, {w, k}), Palette::Gold());
    Fill(Rect("Left", highlight->transform(), {k / 2, h / 2}, {k, h}), Palette::Gold());
    Fill(Rect("Right", highlight->transform(), {w - k / 2, h / 2}, {k, h}), Palette::Gold());
    // ShowGuide fades this group and uses it without a null check, so each "Highlight" must carry
    // one.
    highlight->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    go->SetActive(false);
    return go;
}

}  // namespace

// Keeps the tour invisible until RunCoreAsync fades it in. The checks allow for a call that comes
// before Register's builder has filled the fields.
void ActionButtonTutorial::OnEnable() {
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    if (_typeWriter) _typeWriter->Cleanup();
}

// Ends a running tour. Cancelling may already settle a pending click through its registration,
// hence the second look at _buttonClickTcs and the Try form.
void ActionButtonTutorial::OnDestroy() {
    _cts->Cancel();
    if (_buttonClickTcs) _buttonClickTcs->TrySetCanceled();
}

// A tap on Next or Done completes the pending wait. A fullscreen tap, or a button tap while
// nothing waits, goes to the typewriter instead, so tapping beside the buttons does not move the
// tour to its next step.
void ActionButtonTutorial::Submit(GameObject* sender) {
    if (sender != _fullscreenButton && _buttonClickTcs) {
        _buttonClickTcs->TrySetResult();
        return;
    }
    if (_typeWriter) _typeWriter->Proceed();
}

void ActionButtonTutorial::ShowGuide(int index) {
    // Each guide brings its own dimming; with the plain background left on, the screen would be
    // darkened twice and the opening covered.
    if (_bg) _bg->SetActive(false);
    for (int i = 0; i < static_cast<int>(_guides.size()); ++i) _guides[static_cast<std::size_t>(i)]->SetActive(i == index);
    // An index outside the list has by now switched all guides off and has nothing to light up.
    if (index < 0 || index >= static_cast<int>(_guides.size())) return;
    if (Engine::Transform* highlight = _guides[static_cast<std::size_t>(index)]->transform()->Find("Highlight")) {
        auto* group = highlight->gameObject()->GetComponent<Engine::CanvasGroup>();
        // Hidden at once, then faded in after 0.5 s over 0.3 s, so the frame is fully there 0.8 s
        // after the guide appears.
        group->SetAlpha(0);
        (void)Engine::DOFade(*group, 1, 0.3f).SetDelay(0.5f);
    }
}

void ActionButtonTutorial::HideGuide() {
    if (_bg) _bg->SetActive(true);
    for (GameObject* g : _guides) g->SetActive(false);
}

Engine::Task<void> ActionButtonTutorial::TypeTextAsync(std::string text, Engine::CancellationToken token) {
    auto type = _typeWriter->TypeTextAsync(std::move(text), true, token);
    co_await type;
}

Engine::Task<void> ActionButtonTutorial::WaitForButtonClickAsync(GameObject* button, Engine::CancellationToken token) {
    button->SetActive(true);
    // Arms a new wait. There is one source, so only one wait may run at a time; while it exists
    // IsWaitingForButton is true and Submit routes button taps here.
    _buttonClickTcs.emplace();
    auto registration = token.Register([this] {
        if (_buttonClickTcs) _buttonClickTcs->TrySetCanceled();
    });
    auto wait = _buttonClickTcs->Task();
    // The exception is kept instead of passing straight through, so that the source is cleared on
    // success and on cancellation alike.
    std::exception_ptr failure;
    try {
        co_await wait;
    } catch (...) {
        failure = std::current_exception();
    }
    _buttonClickTcs.reset();
    // Leaves before the button is touched: a cancellation can come from OnDestroy, when the tour's
    // objects are going away.
    if (failure) std::rethrow_exception(failure);
    button->SetActive(false);
}

// Only cancellation becomes false. Other failures, such as the missing touch control, reach the
// caller as exceptions.
Engine::Task<bool> ActionButtonTutorial::RunAsync(float delay) {
    const Engine::CancellationToken token = _cts->Token();
    try {
        auto run = RunCoreAsync(delay, token);
        co_await run;
    } catch (const Engine::OperationCanceledException&) {
        co_return false;
    }
    co_return true;
}

Engine::Task<void> ActionButtonTutorial::RunCoreAsync(float delay, Engine::CancellationToken token) {
    // Refs are used from here on because the tour, the control, the hint button or the cat may be
    // destroyed while a step is waiting.
    const Engine::Ref<ActionButtonTutorial> self(this);
    auto* provider = FindInLevel<NonogramGame::ControlProvider>(transform());
    auto* touch = provider ? dynamic_cast<NonogramGame::TouchControl*>(provider->GetControl()) : nullptr;
    // Thrown before the cat is hidden, so there is nothing to restore on this path.
    if (!touch) throw Core::InvalidOperationException("The tour shows the touch control, which is not in use.");
    const Engine::Ref<NonogramGame::TouchControl> touchRef(touch);
    const Engine::Ref<NonogramGame::HintButtonControl> hint(FindInLevel<NonogramGame::HintButtonControl>(transform()));
    Engine::Ref<GameObject> cat;
    if (auto* spawner = FindInLevel<NonogramGame::NonogramGameCatAnimationSpawner>(transform())) {
        cat = Engine::Ref<GameObject>(spawner->gameObject());
        spawner->gameObject()->SetActive(false);
    }
    auto press = [touchRef] {
        if (touchRef) touchRef->HandleClickToggleButton();
    };
    try {
        _canvasGroup->SetAlpha(0);
        _messageBox->SetAlpha(0);
        _bg->SetActive(true);
        for (GameObject* g : _guides) g->SetActive(false);
        _nextButton->SetActive(false);
        _doneButton->SetActive(false);

        co_await Engine::Delay(delay, Engine::DelayType::Scaled, token);
        // Held back until the start delay is over. Both ways out of the steps call RenewFocusTimer
        // to undo it.
        if (hint) hint->ForceDisableFocus();
        (void)Engine::DOFade(*_canvasGroup, 1, 0.2f);
        (void)Engine::DOFade(*_messageBox, 1, 0.2f);
        // The box grows from 0.7 to full size in 0.3 s, and the delay below lasts as long, so
        // typing starts on a box at rest.
        _messageBox->transform()->SetLocalScale({0.7f, 0.7f, 1});
        (void)Engine::DOScale(*_messageBox->transform(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack);
        co_await Engine::Delay(0.3, Engine::DelayType::Scaled, token);

        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_Start), token);
        co_await WaitForButtonClickAsync(_nextButton, token);

        ShowGuide(0);
        co_await Engine::Delay(0.2, Engine::DelayType::Scaled, token);
        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_1_1), token);
        // The presses come 0.4 s apart, and Next appears only after the third, so the player sees
        // them all before moving on.
        for (int i = 0; i < 3; ++i) {
            co_await Engine::Delay(0.4, Engine::DelayType::Scaled, token);
            press();
        }
        co_await WaitForButtonClickAsync(_nextButton, token);

        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_1_2), token);
        co_await WaitForButtonClickAsync(_nextButton, token);

        press();  // the fourth press: the stroke mode is back where it started
        ShowGuide(1);
        co_await Engine::Delay(0.2, Engine::DelayType::Scaled, token);
        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_2), token);
        co_await WaitForButtonClickAsync(_nextButton, token);

        // Guide 2 spans x 310 to 770, which is the two halves of guides 0 and 1 (310 to 540 and
        // 540 to 770) together.
        ShowGuide(2);
        co_await Engine::Delay(0.2, Engine::DelayType::Scaled, token);
        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_3), token);
        co_await WaitForButtonClickAsync(_nextButton, token);

        HideGuide();
        co_await TypeTextAsync(Text(GuideKeys::ButtonGuide_End), token);
        // Next and Done occupy the same place on the box, so only one of them may be active.
        _nextButton->SetActive(false);
        co_await WaitForButtonClickAsync(_doneButton, token);
    } catch (...) {
        // Cancelled or failed: the cat comes back, the hint button's attention resumes.
        if (cat) cat->SetActive(true);
        if (hint) hint->RenewFocusTimer();
        throw;
    }
    if (cat) cat->SetActive(true);
    if (hint) hint->RenewFocusTimer();
    Framework::SfxPlayer::SafePlay(NonogramGame::NonogramSoundCatalog::Applause);
    (void)Engine::DOFade(*_canvasGroup, 0, 0.3f);
    (void)Engine::DOScale(*_messageBox->transform(), 0.5f, 0.3f).SetEase(Engine::Ease::InBack);
    // Matches the 0.3 s of the closing tweens. Leaving the level during this wait still makes
    // RunAsync return false, although every step has been shown; the cat and the hint button are
    // already restored.
    co_await Engine::Delay(0.3, Engine::DelayType::Scaled, token);
    if (self) Engine::Destroy(gameObject());
}

void ActionButtonTutorial::Register() {
    // A repeated call changes nothing. The builder below runs later, when the template is asked
    // for.
    if (Engine::Addressables::IsRegistered(Address)) return;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] {
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI(Address, [](GameObject& root) {
            UiKit::Stretch(&root);
            auto* tour = root.AddComponent<ActionButtonTutorial>();
            tour->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
            // The button listeners keep this Ref and test it, so a tap that arrives after the tour
            // is destroyed is dropped.
            const Engine::Ref<ActionButtonTutorial> ref(tour);

            auto* bg = GameObject::CreateUI("Bg", root.transform());
            UiKit::Stretch(bg);
            Fill(bg, Palette::Hex(0x2A2230, 0.6f));
            tour->_bg = bg;
            // Where the touch control's halves sit on the level screen.
            tour->_guides = {Guide("Guide0", root.transform(), {425, 325}, {230, 190}),
                             Guide("Guide1", root.transform(), {655, 325}, {230, 190}),
                             Guide("Guide2", root.transform(), {540, 325}, {460, 190})};

            auto* full = GameObject::CreateUI("FullscreenButton", root.transform());
            UiKit::Stretch(full);
            // Fully transparent, yet it still receives taps because Fill, which turns that off, is
            // not used. It is created after the guides and before the message box, which leaves
            // the box's buttons on top of it.
            auto* catcher = full->AddComponent<Engine::Image>();
            catcher->SetColor(Palette::Hex(0xFFFFFF, 0));
            auto* fullButton = full->AddComponent<Engine::Button>();
            fullButton->onClick.AddListener([ref, full] {
                if (ref) ref->Submit(full);
            });
            tour->_fullscreenButton = full;

            auto* box = Rect("MessageBox", root.transform(), {540, 760}, {900, 330});
            tour->_messageBox = box->AddComponent<Engine::CanvasGroup>();
            // Six larger than the face on each side (912 against 900, 342 against 330), so it
            // shows as a border around the face drawn over it.
            auto* stroke = Rect("Stroke", box->transform(), {450, 165}, {912, 342});
            tour->_messageBoxStroke = UiKit::Panel(stroke, Palette::Rose(), 52);
            tour->_messageBoxStroke->SetRaycastTarget(false);
            auto* face = Rect("Face", box->transform(), {450, 165}, {900, 330});
            UiKit::Panel(face, Palette::Cream(), 48)->SetRaycastTarget(false);
            auto* textGo = GameObject::CreateUI("TypeWriter", box->transform());
            UiKit::Stretch(textGo, {54, 50});
            auto* text = textGo->AddComponent<Engine::Text>();
            text->SetFontSize(46);
            text->SetColor(Palette::Dark());
            text->SetAlignment(Engine::TextAnchor::UpperLeft);
            text->SetWrap(true);
            text->SetRaycastTarget(false);
            auto* typer = textGo->AddComponent<ScenarioPlayer::TextTyper>();
            typer->_textComp = text;
            auto* writer = textGo->AddComponent<ScenarioPlayer::TypeWriter>();
            writer->_textTyper = typer;
            tour->_typeWriter = writer;

            auto* next = UiKit::MakeButton("NextButton", box->transform(), {1, 0}, {-150, -70}, {240, 100}, Palette::Sage(),
                                           Text(GuideKeys::ButtonGuide_Next), nullptr, GameUIBase::ButtonSize::Small);
            // Added once the button exists, because the listener hands the button's own object to
            // Submit as the sender.
            next->onClick.AddListener([ref, go = next->gameObject()] {
                if (ref) ref->Submit(go);
            });
            tour->_nextButton = next->gameObject();
            auto* done = UiKit::MakeButton("DoneButton", box->transform(), {1, 0}, {-150, -70}, {240, 100}, Palette::Rose(),
                                           Text(GuideKeys::ButtonGuide_Done), nullptr, GameUIBase::ButtonSize::Small);
            done->onClick.AddListener([ref, go = done->gameObject()] {
                if (ref) ref->Submit(go);
            });
            tour->_doneButton = done->gameObject();
            // Both start hidden; WaitForButtonClickAsync shows the one it waits for.
            next->gameObject()->SetActive(false);
            done->gameObject()->SetActive(false);
        }));
    });
}

}  // namespace GameFeature::NonogramTutorial
