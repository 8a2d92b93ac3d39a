/*
 * Builds the settings popup and the language popup in code and registers a builder for each under
 * its address. A builder makes a prefab whose callback fills an empty root: a shared shell with
 * frame, title and close button, then the popup's own rows and buttons. Labels are created empty
 * and handed with their text keys to the root's LocalizedTexts, which therefore has to be added
 * before the shell and the rows. The component of each popup receives references to the parts it
 * drives and is listed as an injection target.
 */
#include "GameFeature.Settings/SettingsTemplates.h"

#include "GameData/Texts.h"
#include "GameFeature.Settings/LanguagePopup.h"
#include "GameFeature.Settings/LocalizedTexts.h"
#include "GameFeature.Settings/SettingsPopup.h"
#include "GameFeature.Settings/ToggleButton.h"
#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/GameLanguage.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::Settings {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::ButtonSize;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::SettingsPopup;

// The card, the ribbon with its title, the close button and the popup's behaviours.
Engine::Transform* PopupShell(GameObject& root, const std::shared_ptr<Framework::SystemContainer>& system, float seconds,
                              Vector2 size, LocalizedTexts* texts, Localization::TextKey title) {
    // The root fills its parent while the panel has a fixed size, and only the panel is passed on
    // as the animated part. Callers put their content under the returned panel, not under the
    // root.
    UiKit::Stretch(&root);
    auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, size);
    UiKit::PopupFrame(panel);
    auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {660, 150});
    UiKit::Ribbon(ribbon);
    auto* titleText = UiKit::Label(ribbon->transform(), "", 54, Palette::Cream(), {70, 28});
    titleText->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
    titleText->SetFontStyle(Engine::FontStyle::Bold);
    // The title goes through the same LocalizedTexts as the rows, so the label can be built empty
    // here.
    texts->Add(titleText, title);

    auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
    close->gameObject()->AddComponent<Framework::PopupCloseButton>();

    auto* config = root.AddComponent<Framework::PopupConfigProvider>();
    config->IsTouchBlockVisible = false;  // the shared background dims
    config->CloseOnBackKey = true;
    // With destroyOnExit set, a closed popup is destroyed, so callbacks that may run later hold a
    // Ref to their target and test it.
    GameUIBase::FrameworkTemplates::AddPopupBehaviours(root, panel->transform(), system, seconds, /*destroyOnExit=*/true);
    return panel->transform();
}

// One settings line: an icon, a label and (returned) its switch on the right.
ToggleButton* SwitchRow(const char* name, Engine::Transform* panel, float y, const char* icon, Keys label,
                        Keys onText, Keys offText, LocalizedTexts* texts) {
    // Rows hang from the panel's top centre, so y is negative downwards. The callers step by 140
    // for a height of 120, which leaves a gap of 20 between rows.
    auto* row = UiKit::Box(name, panel, {0.5f, 1}, {0, y}, {820, 120});
    // The backing is decoration and must not catch touches; the switch on the right is the part
    // that reacts.
    UiKit::Panel(row, Palette::Hex(0xFFFFFF, 0.6f), 32)->SetRaycastTarget(false);
    auto* iconBox = UiKit::Box("Icon", row->transform(), {0, 0.5f}, {70, 0}, {88, 88});
    UiKit::Icon(iconBox, icon)->SetRaycastTarget(false);
    auto* labelBox = UiKit::Box("Label", row->transform(), {0, 0.5f}, {290, 0}, {330, 110});
    auto* labelText = UiKit::Label(labelBox->transform(), "", 42, Palette::Dark(), {0, 6});
    labelText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // Long names shrink a little before they break.
    labelText->SetResizeTextForBestFit(true);
    labelText->SetResizeTextMinSize(34);
    labelText->SetResizeTextMaxSize(42);
    labelText->SetFontStyle(Engine::FontStyle::Bold);
    texts->Add(labelText, label);
    auto* toggle = ToggleButton::Make("Toggle", row->transform(), {1, 0.5f}, {-110, 0});
    const Engine::Ref<ToggleButton> ref(toggle);
    // The two state words belong to the switch rather than to a plain label, so they need a
    // refresher of their own. Assigning the strings changes nothing on screen, hence the
    // RefreshLook after them.
    texts->AddRefresher([ref, onText, offText] {
        if (!ref) return;
        ref->OnText = GameData::Texts::Get(onText);
        ref->OffText = GameData::Texts::Get(offText);
        ref->RefreshLook();
    });
    // The switch is returned without an OnClick handler, and until one is set a tap on it does
    // nothing.
    return toggle;
}

// Makes one of the wide buttons in the lower part of the settings popup. Two columns at x -215 and
// 215 with a width of 400 leave 30 between them, and rows at -980 and -1140 with a height of 130
// leave 30 as well.
Engine::Button* KitButton(const char* name, Engine::Transform* panel, Vector2 position, Color color, Keys label,
                          LocalizedTexts* texts) {
    Engine::Text* text = nullptr;
    // The button is made with an empty caption and hands its label back through the last pointer
    // argument, so that the label can be registered with its key.
    auto* button = UiKit::MakeButton(name, panel, {0.5f, 1}, position, {400, 130}, color, "", &text, ButtonSize::Medium);
    texts->Add(text, label);
    return button;
}

Engine::Prefab SettingsPopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("SettingsPopup", [weakSystem, seconds](GameObject& root) {
        // Locked each time a popup is built, so the template itself never keeps the system
        // container alive.
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* texts = root.AddComponent<LocalizedTexts>();
        auto* popup = root.AddComponent<SettingsPopup>();
        // The button callbacks below capture this Ref instead of the raw pointer, so a click that
        // arrives after the popup is gone is ignored.
        const Engine::Ref<SettingsPopup> ref(popup);
        Engine::Transform* panel = PopupShell(root, system, seconds, {940, 1440}, texts, Keys::Title);

        // The language: its label and a button with the current language's own name.
        auto* langRow = UiKit::Box("LanguageRow", panel, {0.5f, 1}, {0, -250}, {820, 120});
        UiKit::Panel(langRow, Palette::Hex(0xFFFFFF, 0.6f), 32)->SetRaycastTarget(false);
        auto* globe = UiKit::Box("Icon", langRow->transform(), {0, 0.5f}, {70, 0}, {88, 88});
        UiKit::Icon(globe, "icon_globe")->SetRaycastTarget(false);
        auto* langLabelBox = UiKit::Box("Label", langRow->transform(), {0, 0.5f}, {265, 0}, {280, 100});
        auto* langLabel = UiKit::Label(langLabelBox->transform(), "", 42, Palette::Dark(), {0, 6});
        langLabel->SetAlignment(Engine::TextAnchor::MiddleLeft);
        langLabel->SetFontStyle(Engine::FontStyle::Bold);
        texts->Add(langLabel, Keys::Language_Label);
        // Filled by MakeButton. This label is not added under a text key: it shows the language's
        // own name, which RefreshLanguageText writes.
        Engine::Text* langName = nullptr;
        auto* langButton = UiKit::MakeButton("LanguageButton", langRow->transform(), {1, 0.5f}, {-200, 0}, {360, 104},
                                             Palette::Sky(), "", &langName, ButtonSize::Small);
        popup->_languageText = langName;
        auto* opener = langButton->gameObject()->AddComponent<Framework::PopupOpenButton>();
        opener->_button = langButton;
        // Has to match the address under which Register puts the language popup.
        opener->_address = "LanguagePopup";
        opener->_system = system;

        popup->_bgmButton = SwitchRow("BgmRow", panel, -390, "icon_music_on", Keys::Sound_Bgm_Label, Keys::Sound_OnState,
                                      Keys::Sound_OffState, texts);
        popup->_sfxButton = SwitchRow("SfxRow", panel, -530, "icon_sound_on", Keys::Sound_Sfx_Label, Keys::Sound_OnState,
                                      Keys::Sound_OffState, texts);
        popup->_hapticButton = SwitchRow("HapticRow", panel, -670, "icon_vibration", Keys::Haptic_Label,
                                         Keys::Sound_OnState, Keys::Sound_OffState, texts);
        popup->_connectToGPGS = SwitchRow("CloudRow", panel, -810, "icon_cloud", Keys::Connect_GPGS, Keys::Sound_OnState,
                                          Keys::Sound_OffState, texts);

        auto* community = KitButton("CommunityButton", panel, {-215, -980}, Palette::Rose(), Keys::VisitCommunity_Button, texts);
        community->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickVisitCommunity();
        });
        popup->_visitCommunityButton = community->gameObject();
        // The bubble that announces the waiting reward: a pencil and "+3".
        auto* bubble = UiKit::Box("RewardBubble", community->transform(), {1, 1}, {-80, 4}, {150, 76});
        // The bubble lies over a corner of the community button, so its panel, icon and amount all
        // let touches through to the button.
        UiKit::Panel(bubble, Palette::Gold(), 38)->SetRaycastTarget(false);
        auto* pencil = UiKit::Box("Icon", bubble->transform(), {0, 0.5f}, {40, 0}, {60, 60});
        UiKit::Icon(pencil, "icon_pencil")->SetRaycastTarget(false);
        auto* amountBox = UiKit::Box("Amount", bubble->transform(), {1, 0.5f}, {-45, 0}, {80, 70});
        // The amount is fixed text, while the servant's earn effect counts
        // GameBase::Config::VisitCommunityReward. A change of the reward has to be repeated here.
        auto* amount = UiKit::Label(amountBox->transform(), "+3", 38, Palette::Dark(), {0, 4});
        amount->SetFontStyle(Engine::FontStyle::Bold);
        amount->SetRaycastTarget(false);
        // Hidden from the start; the popup gets the reference so that it can show the bubble when
        // a reward is waiting.
        bubble->SetActive(false);
        popup->_visitCommunityRewardBubble = bubble;

        auto* history = KitButton("SaveHistoryButton", panel, {215, -980}, Palette::Lilac(), Keys::SaveHistory_Button, texts);
        history->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickSaveHistory();
        });
        auto* help = KitButton("HelpButton", panel, {-215, -1140}, Palette::Sky(), Keys::Help_Button, texts);
        help->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickHelp();
        });
        auto* license = KitButton("LicenseButton", panel, {215, -1140}, Palette::Sage(), Keys::License_Button, texts);
        license->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickLicense();
        });

        auto* version = UiKit::Box("Version", panel, {0.5f, 0}, {0, 150}, {820, 56});
        // This line and the ID line below stay empty and outside LocalizedTexts, since the popup
        // composes their contents itself.
        popup->_versionText = UiKit::Label(version->transform(), "", 32, Palette::Outline(), {0, 0});
        auto* id = UiKit::Box("Id", panel, {0.5f, 0}, {0, 95}, {820, 56});
        popup->_idText = UiKit::Label(id->transform(), "", 32, Palette::Outline(), {0, 0});

        const Engine::Ref<SettingsPopup> self(popup);
        // The language button has no key to look up, so its name is renewed by a callback
        // alongside the keyed labels.
        texts->AddRefresher([self] {
            if (self) self->RefreshLanguageText();
        });
        // Lists the popup as the component on this root that takes injected services.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

Engine::Prefab LanguagePopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("LanguagePopup", [weakSystem, seconds](GameObject& root) {
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* texts = root.AddComponent<LocalizedTexts>();
        Engine::Transform* panel = PopupShell(root, system, seconds, {940, 1580}, texts, Keys::Language_Label);
        auto* popup = root.AddComponent<LanguagePopup>();
        // The cells' parent. Their offsets are measured from its centre, so its height has to
        // cover all seven rows.
        auto* container = UiKit::Box("Container", panel, {0.5f, 1}, {0, -860}, {840, 1300});
        popup->_container = container->rectTransform();
        // Two columns of seven rows.
        popup->_cellTemplate = [](Engine::Transform* parent, int index, Localization::GameLanguage language) {
            // Cells fill row by row: even indices go left and odd ones right. Index 5 lands in the
            // right column at y 570 - 2 * 190 = 190. The last of the seven rows sits at 570 - 6 *
            // 190 = -570, and with half a cell height of 70 the grid reaches 640 either way,
            // inside the container's 650. An index of 14 or more would fall below the container.
            const float x = index % 2 == 0 ? -210.0f : 210.0f;
            const float y = 570.0f - static_cast<float>(index / 2) * 190.0f;
            Engine::Text* label = nullptr;
            // The caption is the language's own name from GetName and not a text key, so it reads
            // the same whichever language is active.
            auto* button = UiKit::MakeButton("Cell", parent, {0.5f, 0.5f}, {x, y}, {390, 140}, Palette::Cream(),
                                             std::string(Localization::GameLanguageUtils::GetName(language)), &label,
                                             ButtonSize::Medium);
            return button;
        };
        root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
    });
}

}  // namespace

void SettingsTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    // The builders stay registered after this call, so they capture a weak pointer; a shared one
    // would hold the container for as long as they exist.
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    // Nothing is built here. The prefab is made when the address is asked for, with the animation
    // time given at registration.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("SettingsPopup", [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(SettingsPopupPrefab(weakSystem, popupAnimationSeconds));
    });
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("LanguagePopup", [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(LanguagePopupPrefab(weakSystem, popupAnimationSeconds));
    });
}

}  // namespace GameFeature::Settings
