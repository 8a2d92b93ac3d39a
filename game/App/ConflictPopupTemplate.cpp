/*
 * Builds the conflict popup's object tree in code and registers it so that it can be asked for by
 * address. Register stores a builder; when run, it makes a prefab whose own builder creates the
 * panel, the two cells and the buttons, and stores the parts in the public fields of ConflictPopup
 * and ConflictCell. Those classes then write texts and switch parts through the fields, while
 * clicks come back to them through listeners that hold a Ref to the popup.
 */
#include "App/ConflictPopupTemplate.h"

#include "App/ConflictPopup.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "GameData/Texts.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace App {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::ConflictPopup;

std::string T(Keys key) { return GameData::Texts::Get(key); }

// A label in a box of its own at a position of the parent.
Engine::Text* BoxLabel(Engine::Transform* parent, const std::string& text, Vector2 position, Vector2 size, float fontSize,
                       Color color) {
    auto* box = UiKit::Box("Label", parent, {0.5f, 1}, position, size);
    return UiKit::Label(box->transform(), text, fontSize, color, {0, 0});
}

// A layer over the whole cell, tinted, with a caption in its middle.
GameObject* CellLayer(const char* name, Engine::Transform* cell, Color tint, const std::string& caption, Color captionColor) {
    auto* layer = GameObject::CreateUI(name, cell);
    UiKit::Stretch(layer);
    // Raycasts are off on the tint and on the band, so neither takes taps while the layer is
    // shown.
    UiKit::Panel(layer, tint, 36)->SetRaycastTarget(false);
    // Bottom centre and 95 up is also the spot of the select button. ConflictCell hides that
    // button whenever a layer is shown, so the caption stands in its place; move the two together.
    auto* band = UiKit::Box("Band", layer->transform(), {0.5f, 0}, {0, 95}, {340, 110});
    auto* image = UiKit::Panel(band, Palette::Cream(), 30);
    image->SetRaycastTarget(false);
    auto* text = UiKit::Label(band->transform(), caption, 50, captionColor, {10, 6});
    text->SetFontStyle(Engine::FontStyle::Bold);
    return layer;
}

// Makes one side of the comparison. isLocal picks the header text, the last save label and the
// handler of the select button; position and header colour come from the caller.
ConflictCell* Cell(const char* name, Engine::Transform* parent, float x, bool isLocal, Color headerColor,
                   const Engine::Ref<ConflictPopup>& popup) {
    auto* go = UiKit::Box(name, parent, {0.5f, 0.5f}, {x, -40}, {400, 640});
    UiKit::Panel(go, Palette::Hex(0xFFFFFF, 0.75f), 36);
    auto* cell = go->AddComponent<ConflictCell>();
    auto* header = UiKit::Box("Header", go->transform(), {0.5f, 1}, {0, -55}, {370, 90});
    UiKit::Panel(header, headerColor, 30);
    auto* headerText = UiKit::Label(header->transform(), T(isLocal ? Keys::NowPlaying : Keys::PreviousPlayData), 36,
                                    Palette::Dark(), {8, 4});
    headerText->SetFontStyle(Engine::FontStyle::Bold);

    Engine::Transform* t = go->transform();
    BoxLabel(t, T(Keys::CollectedCatCount), {0, -140}, {360, 56}, 36, Palette::Outline());
    cell->CollectedCatCount = BoxLabel(t, "0", {0, -200}, {360, 70}, 60, Palette::Dark());
    cell->CollectedCatCount->SetFontStyle(Engine::FontStyle::Bold);
    BoxLabel(t, T(Keys::CompletedMissionCount), {0, -270}, {360, 56}, 36, Palette::Outline());
    cell->CompletedMissionCount = BoxLabel(t, "0", {0, -330}, {360, 70}, 60, Palette::Dark());
    cell->CompletedMissionCount->SetFontStyle(Engine::FontStyle::Bold);
    // The device side always reads as "now"; the cloud side shows its save date.
    cell->LastSaveTime = BoxLabel(t, isLocal ? T(Keys::PlayDateNow) : "", {0, -405}, {360, 60}, 40, Palette::Outline());

    // The rows above hang from the cell's top edge, the last at -405, while the button is measured
    // from the bottom: 95 up is 545 below the top of a cell 640 tall. A change of the height moves
    // the button but not the rows.
    auto* select = UiKit::MakeButton("SelectButton", t, {0.5f, 0}, {0, 95}, {320, 120}, Palette::Sky(), T(Keys::Select),
                                     nullptr, GameUIBase::ButtonSize::Medium);
    select->onClick.AddListener([popup, isLocal] {
        if (!popup) return;
        if (isLocal) popup->HandleOnSelectLocalUserData();
        else popup->HandleOnSelectRemoteUserData();
    });
    cell->SelectButton = select->gameObject();
    cell->KeepLayer = CellLayer("KeepLayer", t, Palette::Hex(0xA8C69F, 0.35f), T(Keys::Selected), Palette::Dark());
    cell->DiscardLayer = CellLayer("DiscardLayer", t, Palette::Hex(0x3A2F3A, 0.35f), T(Keys::Discarded), Palette::Outline());
    // Has to come after the three fields above are set: it reaches the layers through them and
    // skips unset ones, so an earlier call would hide nothing.
    cell->HideLayers();
    return cell;
}

// The template reaches the system weakly: the popup opener keeps loaded templates,
// which must not keep the system alive in turn.
Engine::Prefab ConflictPopupPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("ConflictPopup", [weakSystem, seconds](GameObject& root) {
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        UiKit::Stretch(&root);
        auto* popup = root.AddComponent<ConflictPopup>();
        // Made before the cells and buttons because their listeners each capture a copy of it.
        const Engine::Ref<ConflictPopup> ref(popup);

        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {980, 1340});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {700, 150});
        UiKit::Ribbon(ribbon);
        auto* title = UiKit::Label(ribbon->transform(), T(Keys::Title), 50, Palette::Cream(), {60, 26});
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        title->SetFontStyle(Engine::FontStyle::Bold);

        auto* desc = UiKit::Box("Desc", panel->transform(), {0.5f, 1}, {0, -230}, {860, 140});
        popup->_descText = UiKit::Label(desc->transform(), T(Keys::Desc_BeforeSelect), 42, Palette::Dark(), {0, 0});
        popup->_descText->SetLineSpacing(1.15f);

        // The cells are 400 wide with centres 440 apart, which leaves a gap of 40: they span -420
        // to -20 and 20 to 420, inside a panel that reaches 490 to each side.
        popup->_localUserDataCell = Cell("LocalUserDataCell", panel->transform(), -220, true, Palette::Peach(), ref);
        popup->_remoteUserDataCell = Cell("RemoteUserDataCell", panel->transform(), 220, false, Palette::Lilac(), ref);

        auto* group = UiKit::Box("ButtonGroup", panel->transform(), {0.5f, 0}, {0, 150}, {860, 150});
        // 400 wide at -215 and 215 leaves a gap of 30 between the two buttons, and their outer
        // edges at 415 stay within the group's 430.
        auto* reselect = UiKit::MakeButton("ReselectButton", group->transform(), {0.5f, 0.5f}, {-215, 0}, {400, 140},
                                           Palette::Peach(), T(Keys::Reselect), nullptr, GameUIBase::ButtonSize::Medium);
        auto* confirm = UiKit::MakeButton("ConfirmButton", group->transform(), {0.5f, 0.5f}, {215, 0}, {400, 140},
                                          Palette::Sage(), T(Keys::Confirm), nullptr, GameUIBase::ButtonSize::Medium);
        reselect->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickReselect();
        });
        confirm->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickConfirm();
        });
        popup->_buttonGroup = group;
        // Hidden until a select handler of ConflictPopup activates the group, so confirm is not on
        // offer before a choice.
        group->SetActive(false);

        auto* close = UiKit::MakeCloseButton("CloseButton", panel->transform(), {1, 1}, {-75, -75}, {96, 96});
        // Closing this way does not go through HandleOnClickConfirm, so the task gets no result
        // and ends cancelled when the instance is destroyed.
        close->gameObject()->AddComponent<Framework::PopupCloseButton>();

        auto* config = root.AddComponent<Framework::PopupConfigProvider>();
        config->IsTouchBlockVisible = false;  // the shared background dims
        config->CloseOnBackKey = true;        // closing without a choice keeps the device record

        GameUIBase::FrameworkTemplates::AddPopupBehaviours(root, panel->transform(), system, seconds, /*destroyOnExit=*/true); // each opening makes its own instance; its task ends with it
    });
}

}  // namespace

// Registering does not extend the system's life: the shared pointer passed in ends with this call,
// so its owner has to keep the system for as long as the popup is in use.
void ConflictPopupTemplate::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    // No object is built here; that waits until the builder is run. The animation time is copied
    // into it, so it is fixed at registration.
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("ConflictPopup", [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(ConflictPopupPrefab(weakSystem, popupAnimationSeconds));
    });
}

}  // namespace App
