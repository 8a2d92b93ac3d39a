/*
 * Builds the popup's object tree in code and makes it loadable by address. Registration stores
 * only a builder: loading the address makes a prefab, and instantiating that prefab runs the
 * lambda that lays out the tree. The lambda hands the parts that change at run time to the fields
 * of one popup component, which works on them from then on. The system container is held weakly
 * all the way and locked only while a tree is being built.
 */
#include "GameFeature.WaitForUpdates/WaitForUpdatesTemplates.h"

#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameData/Texts.h"
#include "GameFeature.WaitForUpdates/WaitForUpdatesPopup.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "ScenarioPlayer.Impl/TextTyper.h"
#include "ScenarioPlayer.Impl/TypeWriter.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::WaitForUpdates {

namespace {

using Engine::GameObject;
using GameUIBase::ButtonSize;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::WaitForUpdatesPopup;

// The captures are copies, since the lambda runs after this call has returned. The texts are
// looked up inside it too, so they are read when a popup is built and not at registration.
Engine::Prefab PopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI(WaitForUpdatesTemplates::Address, [weakSystem, seconds](GameObject& root) {
        // Null when the container has gone since registration; it is passed on below as it is.
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        GameObject* panel = GameUIBase::FrameworkTemplates::AddTitledPanel(root, {940, 1300}, GameData::Texts::Get(Keys::Title)).Panel;

        auto* popup = root.AddComponent<WaitForUpdatesPopup>();
        // The click listener below holds this reference instead of the raw pointer, so a click
        // after the popup is gone does nothing.
        const Engine::Ref<WaitForUpdatesPopup> ref(popup);

        // The speaker and its expressions.
        auto* speaker = UiKit::Box("Speaker", panel->transform(), {0.5f, 0}, {0, 380}, {360, 360});
        // With the pivot on its bottom edge the speaker stands at 380 and reaches up to 740 (380 +
        // 360) above the panel's bottom.
        speaker->rectTransform()->SetPivot({0.5f, 0});
        UiKit::Icon(speaker, "speaker_cat")->SetRaycastTarget(false);
        popup->_speaker = speaker->transform();
        // A group without a size of its own: both cheeks hang under it, so switching this one
        // object switches both.
        auto* blush = UiKit::Box("Blush", speaker->transform(), {0.5f, 0.5f}, {0, -52}, {0, 0});
        for (float x : {-95.0f, 95.0f}) {
            auto* cheek = UiKit::Box("Cheek", blush->transform(), {0.5f, 0.5f}, {x, 0}, {60, 30});
            UiKit::Panel(cheek, Palette::Hex(0xE88D97, 0.8f), 15)->SetRaycastTarget(false);
        }
        popup->_blush = blush;
        auto* tear = UiKit::Box("Tear", speaker->transform(), {0.5f, 0.5f}, {-62, -62}, {26, 44});
        UiKit::Panel(tear, Palette::Hex(0x6FB7D9, 0.9f), 13)->SetRaycastTarget(false);
        popup->_tear = tear;

        // The bubble: the typed line, and a tap anywhere on it proceeds.
        auto* bubble = UiKit::Box("SpeechBubble", panel->transform(), {0.5f, 1}, {0, -370}, {800, 300});
        UiKit::Panel(bubble, Palette::Cream(), 60);
        bubble->AddComponent<Framework::SubmitButton>();
        auto* tail = UiKit::Box("Tail", bubble->transform(), {0.5f, 0}, {0, -14}, {60, 60});
        // The turned 60-unit square is a diamond with a half diagonal of about 42, so before
        // rounding its tip reaches about 56 units (42 + 14) below the bubble's edge.
        tail->rectTransform()->SetLocalEulerAngles({0, 0, 45});
        UiKit::Panel(tail, Palette::Cream(), 8)->SetRaycastTarget(false);
        // 720 x 240 inside 800 x 300 leaves a margin of 40 at the sides and 30 above and below the
        // text.
        auto* lineBox = UiKit::Box("Line", bubble->transform(), {0.5f, 0.5f}, {0, 0}, {720, 240});
        auto* line = UiKit::Label(lineBox->transform(), "", 48, Palette::Dark(), {0, 0});
        line->SetWrap(true);
        // The writer holds the typer and the typer holds the label, so the popup needs only the
        // writer. The label starts empty because its text arrives through this chain.
        auto* typer = bubble->AddComponent<ScenarioPlayer::TextTyper>();
        typer->_textComp = line;
        auto* writer = bubble->AddComponent<ScenarioPlayer::TypeWriter>();
        writer->_textTyper = typer;
        popup->_typeWriter = writer;
        popup->_speechBubble = bubble;
        popup->_continueButton = bubble;

        // The single answer.
        Engine::Text* singleText = nullptr;
        // Stands at the same spot as the pair below (220 above the panel's bottom), so showing
        // both groups at once would overlap them. Its caption is empty here; the popup gets the
        // text object to fill it.
        auto* single = UiKit::MakeButton("ButtonSingle", panel->transform(), {0.5f, 0}, {0, 220}, {720, 140}, Palette::Sky(), "",
                                         &singleText, ButtonSize::Large);
        singleText->SetFontSize(46);
        // The upper limit goes with the font size, so a caption that resizes to fit does not grow
        // past 46.
        singleText->SetResizeTextMaxSize(46);
        single->gameObject()->AddComponent<Framework::SubmitButton>();
        popup->_buttonSingleGroup = single->gameObject();
        popup->_buttonSingleText = singleText;

        // The final pair.
        auto* pair = UiKit::Box("ButtonDouble", panel->transform(), {0.5f, 0}, {0, 220}, {860, 150});
        Engine::Text* t1 = nullptr;
        // Two 400-wide buttons centred at -215 and 215 leave a gap of 30 between them and 15 at
        // each end of the 860-wide group.
        auto* subscribe = UiKit::MakeButton("SubscribeButton", pair->transform(), {0.5f, 0.5f}, {-215, 0}, {400, 140},
                                            Palette::Rose(), GameData::Texts::Get(Keys::Answer_4_1), &t1, ButtonSize::Large);
        subscribe->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickSubscribe();
        });
        Engine::Text* t2 = nullptr;
        auto* bye = UiKit::MakeButton("CloseAnswerButton", pair->transform(), {0.5f, 0.5f}, {215, 0}, {400, 140}, Palette::Sage(),
                                      GameData::Texts::Get(Keys::Answer_4_2), &t2, ButtonSize::Large);
        // Closing comes from this component, so the button needs no click listener of its own.
        bye->gameObject()->AddComponent<Framework::PopupCloseButton>();
        popup->_buttonDoubleGroup = pair;

        auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
        close->gameObject()->AddComponent<Framework::PopupCloseButton>();

        // Over everything: swallows taps while shown.
        auto* block = UiKit::Box("TouchBlock", root.transform(), {0.5f, 0.5f}, {0, 0}, {0, 0});
        UiKit::Stretch(block);
        UiKit::Panel(block, Palette::Hex(0xFFFFFF, 0.0f), 0);
        popup->_touchBlock = block;

        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = false;
        config->CloseOnBackKey = true;
        GameUIBase::FrameworkTemplates::AddPopupBehaviours(root, panel->transform(), system, seconds, /*destroyOnExit=*/true);
    });
}

}  // namespace

// Only a weak reference goes into the registered builder, so the registration does not keep the
// container alive; the caller has to own it.
void WaitForUpdatesTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(PopupPrefab(weakSystem, popupAnimationSeconds));
    });
}

}  // namespace GameFeature::WaitForUpdates
