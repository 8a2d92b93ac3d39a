/*
 * Builds the pouch popup and its reward views in code and registers the whole as a prefab under
 * the opener's address. Register stores a builder; when it runs, BuildPopup draws the card and
 * fills the references of PouchRewardPopup, and MakeCatalog supplies the icons and the reward view
 * template. The pouches themselves are not made here: PouchRewardPopup::LayOut makes them later
 * from the pouch template and the slot positions.
 */
#include "GameFeature.GiftGive/PouchRewardTemplates.h"

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "GameFeature.GiftGive/GiftGive.h"
#include "GameFeature.GiftGive/PouchRewardViews.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

std::shared_ptr<PouchRewardCatalog> PouchRewardTemplates::MakeCatalog() {
    // PouchRewardCatalog::Create uses the currency's value as the index into this list, so the
    // order here must follow the enum. A currency past the end gets a null icon.
    auto catalog = std::make_shared<PouchRewardCatalog>();
    // By CurrencyType value: Gold, GachaToken, Pencil.
    catalog->_currencyIcons = {UiKit::Sprite("icon_gold"), UiKit::Sprite("icon_star_full"), UiKit::Sprite("icon_pencil")};
    catalog->_puzzlePieceIcon = UiKit::Sprite("icon_tips");
    catalog->_rewardViewTemplate = Engine::Prefab::UI("PouchReward", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({150, 150});
        auto* view = root.AddComponent<PouchRewardPresenter>();
        auto* icon = UiKit::Box("Icon", root.transform(), {0.5f, 0.5f}, {0, 10}, {90, 90});
        view->_icon = UiKit::Icon(icon, "icon_gold");
        view->_icon->SetRaycastTarget(false);
        auto* amount = UiKit::Box("Amount", root.transform(), {0.5f, 0}, {0, 10}, {140, 50});
        // The label starts empty because SetAmount writes or hides it once the reward is known.
        view->_amountText = UiKit::Label(amount->transform(), "", 36, Palette::Dark(), {0, 0});
        view->_amountText->SetFontStyle(Engine::FontStyle::Bold);
    });
    return catalog;
}

PouchRewardPopup* PouchRewardTemplates::BuildPopup(Engine::Transform* parent) {
    auto* go = UiKit::Box("PouchRewardPopup", parent, {0.5f, 0.5f}, {0, 0}, {900, 1100});
    UiKit::PopupFrame(go);
    auto* popup = go->AddComponent<PouchRewardPopup>();
    popup->_catalog = MakeCatalog();
    Engine::Transform* t = go->transform();
    auto* title = UiKit::Box("Title", t, {0.5f, 1}, {0, -90}, {700, 80});
    popup->_title = UiKit::Label(title->transform(), "", 48, Palette::Dark(), {0, 0});
    popup->_title->SetFontStyle(Engine::FontStyle::Bold);

    // The slots of each layout: one row of 2, two rows of 2, two rows of 3.
    auto layout = [&](const char* name, std::initializer_list<Engine::Vector2> slots) {
        auto* l = UiKit::Box(name, t, {0.5f, 0.5f}, {0, 30}, {800, 700});
        // A slot is a bare marker: LayOut reads its position and not its size. The slots are
        // filled in the order given here, so the order of the points decides where the first
        // reward goes.
        for (const Engine::Vector2& p : slots) UiKit::Box("Slot", l->transform(), {0.5f, 0.5f}, p, {10, 10});
        return l->transform();
    };
    popup->_layout2 = layout("Layout2", {{-160, 0}, {160, 0}});
    // Also serves three rewards, which take the top two slots and the lower left one.
    popup->_layout4 = layout("Layout4", {{-160, 150}, {160, 150}, {-160, -150}, {160, -150}});
    popup->_layout6 = layout("Layout6", {{-250, 150}, {0, 150}, {250, 150}, {-250, -150}, {0, -150}, {250, -150}});
    // The pouches get a parent of their own instead of the layout, so the layouts' children stay
    // the slots alone and LayOut can use the child count as the number of places.
    auto* container = UiKit::Box("Pouches", t, {0.5f, 0.5f}, {0, 0}, {900, 1100});
    popup->_transformContainer = container->transform();
    popup->_pouchTemplate = Engine::Prefab::UI("Pouch", [](GameObject& root) {
        root.rectTransform()->SetSizeDelta({200, 240});
        // The pouch's panels are no raycast targets, so they do not take pointer hits.
        UiKit::Panel(&root, Palette::Peach(), 70)->SetRaycastTarget(false);
        auto* tie = UiKit::Box("Tie", root.transform(), {0.5f, 1}, {0, -40}, {120, 26});
        UiKit::Panel(tie, Palette::Rose(), 13)->SetRaycastTarget(false);
    });

    // Icon buttons: the popup has no texts of its own yet.
    auto iconButton = [&](const char* name, float x, Engine::Color color, const char* icon) {
        auto* button = UiKit::MakeButton(name, t, {0.5f, 0}, {x, 130}, {320, 120}, color, "");
        // The button's own text is empty, so the icon is a child of it and leaves the pointer to
        // the button.
        auto* box = UiKit::Box("Icon", button->transform(), {0.5f, 0.5f}, {0, 4}, {70, 70});
        UiKit::Icon(box, icon)->SetRaycastTarget(false);
        return button->gameObject();
    };
    popup->_openAllButton = iconButton("OpenAll", -190, Palette::Sky(), "icon_heart");
    popup->_okButton = iconButton("Ok", 190, Palette::Sage(), "icon_check");
    return popup;
}

void PouchRewardTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    // The registered builder can outlive the system, so it holds a weak pointer and does not keep
    // the system alive. The pointer is locked when the popup is built; if the system is gone by
    // then, AddPopupBehaviours gets null.
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(PouchRewardPopupOpener::Address, [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(
            Engine::Prefab::UI(PouchRewardPopupOpener::Address, [weakSystem, popupAnimationSeconds](GameObject& root) {
                // The root fills its parent and the card is a child of it, so the popup behaviours
                // below can be given the two separately.
                UiKit::Stretch(&root);
                PouchRewardPopup* popup = BuildPopup(root.transform());
                popup->_okButton->AddComponent<Framework::PopupCloseButton>();
                // Names the popup as a target for injection; its Inject is where it looks up the
                // servant that BeginEffect needs.
                root.AddComponent<Framework::InjectTargetList>()->Targets = {popup};
                auto* config = root.AddComponent<Framework::PopupConfigProvider>();
                config->CloseOnBackKey = true;
                GameUIBase::FrameworkTemplates::AddPopupBehaviours(root, popup->transform(), weakSystem.lock(), popupAnimationSeconds,
                                                                   /*destroyOnExit=*/true);
            }));
    });
}
