// The two skin selector popups drawn with the UI kit: a card with the kind's title, a
// scrolling grid of skin cells (icon, selected check mark, select or price button,
// locked lock and ribbon, badge) and the locked bubble.
#include <memory>
#include <string>

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupOpener.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameBase/TowerSkinKey.h"
#include "GameData/Texts.h"
#include "GameFeature.SkinSelector/SkinSelector.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Render/SpriteAtlas.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Mask.h"
#include "engine/UI/ScrollRect.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::SkinSelector {

using Keys = ::Localization::SkinSelector;
using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// Text drawn here never takes a tap itself, since its raycast target is switched off. Labels are
// bold unless the caller passes false.
Engine::Text* Label(Engine::Transform* parent, const std::string& text, float size, Engine::Color color, bool bold = true) {
    auto* t = UiKit::Label(parent, text, size, color, {6, 4});
    if (bold) t->SetFontStyle(Engine::FontStyle::Bold);
    t->SetRaycastTarget(false);
    return t;
}

// Builds a table indexed by the skin key's integer value. A slot with no picture stays null, which
// is also what At() returns for a key outside the table.
std::shared_ptr<SkinIconCollection> Icons(bool towerSkins) {
    auto icons = std::make_shared<SkinIconCollection>();
    // Must come before the loops, which write by key without a bounds check: each key's value has
    // to lie in 0 to 31. A key of 32 would write past the end, so raise this size before adding
    // one.
    icons->_icons.resize(32);
    if (towerSkins) {
        // Each tower skin has an atlas of its own, so one that isn't found leaves just its own
        // slot null.
        for (auto key : GameBase::TowerSkinKeyUtils::All)
            if (auto atlas = Engine::SpriteAtlas::Get("TowerSkin_" + GameBase::TowerSkinKeyUtils::ToStringFast(key)))
                icons->_icons[static_cast<int>(key)] = atlas->FindSprite("bg_sky");
    } else if (auto atlas = Engine::SpriteAtlas::Get("BoardSkins")) {
        // All board skins share one atlas. Without it this loop is skipped and the whole table
        // stays null.
        for (auto key : GameBase::NonogramSkinKeyUtils::All)
            icons->_icons[static_cast<int>(key)] = atlas->FindSprite("board_bg_" + GameBase::NonogramSkinKeyUtils::ToStringFast(key));
    }
    return icons;
}

// The builder captures the icon table by value, so the prefab keeps it alive and its cells share
// one copy instead of looking sprites up again.
Engine::Prefab CellPrefab(std::shared_ptr<SkinIconCollection> icons) {
    return Engine::Prefab::UI("SkinCell", [icons](GameObject& root) {
        // The Unlocked and Locked groups below repeat this size and sit centred on the root, so
        // both cover the whole cell and the state is shown by switching between them.
        root.rectTransform()->SetSizeDelta({280, 330});
        auto* bg = UiKit::Panel(&root, Palette::Hex(0xFFF1DC), 36);
        auto* cell = root.AddComponent<SkinCell>();
        cell->_cellButton = root.AddComponent<Engine::Button>();
        cell->_cellButton->SetTargetGraphic(bg);
        cell->_skinIconCollection = icons;
        cell->_config = std::make_shared<SkinCellConfig>();
        // Both schemes use the same lock picture. Only the ribbon flag differs:
        // GetCellScheme(true) turns it on, GetCellScheme(false) leaves it off.
        cell->_config->Normal = {UiKit::Sprite("icon_lock"), false};
        cell->_config->Premium = {UiKit::Sprite("icon_lock"), true};
        cell->_purchaseButtonBrown = UiKit::Sprite("button_small_disabled");

        // Unlocked: the skin's picture, its check mark when selected, its button.
        auto* unlocked = UiKit::Box("Unlocked", root.transform(), {0.5f, 0.5f}, {0, 0}, {280, 330});
        auto* iconBox = UiKit::Box("SkinIcon", unlocked->transform(), {0.5f, 1}, {0, -110}, {220, 190});
        cell->_skinIcon = UiKit::Panel(iconBox, Engine::Color::white(), 24);
        cell->_skinIcon->SetRaycastTarget(false);
        // The select button, the purchase button and the Selected plate share one anchor, offset
        // and size. They lie exactly on top of each other, so a change to one position has to be
        // made to all three.
        auto* select = UiKit::MakeButton("SelectButton", unlocked->transform(), {0.5f, 0}, {0, 52}, {230, 80}, Palette::Sky(),
                                         GameData::Texts::Get(Keys::SkinCell_Select), nullptr, GameUIBase::ButtonSize::Small);
        cell->_selectButton = select;
        Engine::Text* priceLabel = nullptr;
        auto* purchase = UiKit::MakeButton("PurchaseButton", unlocked->transform(), {0.5f, 0}, {0, 52}, {230, 80}, Palette::Gold(), "",
                                           &priceLabel, GameUIBase::ButtonSize::Small);
        // The button's built-in label is hidden because the price and the free text are separate
        // labels, placed to suit the gold icon.
        if (priceLabel) priceLabel->gameObject()->SetActive(false);
        auto* goldIcon = UiKit::Box("GoldIcon", purchase->transform(), {0, 0.5f}, {45, 3}, {52, 52});
        UiKit::Icon(goldIcon, "icon_gold")->SetRaycastTarget(false);
        // Moved right to make room for the icon. On a button 230 wide, the icon is placed 45 from
        // the left edge, which is 70 left of the centre, and the price 25 right of it.
        auto* priceBox = UiKit::Box("Price", purchase->transform(), {0.5f, 0.5f}, {25, 3}, {150, 70});
        cell->_priceText = Label(priceBox->transform(), "0", 40, Palette::Dark());
        // Centred and wider than the price, so it overlaps it; showing both would print one text
        // over the other.
        auto* freeBox = UiKit::Box("Free", purchase->transform(), {0.5f, 0.5f}, {0, 3}, {220, 70});
        cell->_freeText = Label(freeBox->transform(), "FREE", 40, Palette::Dark());
        cell->_purchaseButton = purchase;
        auto* selected = UiKit::Box("Selected", unlocked->transform(), {0.5f, 0}, {0, 52}, {230, 80});
        UiKit::Panel(selected, Palette::Sage(), 30)->SetRaycastTarget(false);
        Label(selected->transform(), GameData::Texts::Get(Keys::SkinCell_Selected), 36, Palette::Cream());
        // A child of the Selected plate, so it appears and vanishes with it, yet raised 150 above
        // the plate's top edge to land on the picture.
        auto* check = UiKit::Box("@CheckMark", selected->transform(), {0.5f, 1}, {0, 150}, {90, 90});
        UiKit::Icon(check, "icon_check")->SetRaycastTarget(false);
        cell->_selectedGroup = selected;
        cell->_unlockedGroup = unlocked;

        // Locked: a lock, the locked label and, for the premium skin, a ribbon.
        auto* locked = UiKit::Box("Locked", root.transform(), {0.5f, 0.5f}, {0, 0}, {280, 330});
        // Same anchor, offset and size as SkinIcon, so a locked cell keeps the layout of an
        // unlocked one.
        auto* shade = UiKit::Box("Shade", locked->transform(), {0.5f, 1}, {0, -110}, {220, 190});
        UiKit::Panel(shade, Palette::Hex(0xC9BFB4), 24)->SetRaycastTarget(false);
        auto* lockBox = UiKit::Box("LockIcon", shade->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
        cell->_lockedIcon = UiKit::Icon(lockBox, "icon_lock");
        cell->_lockedIcon->SetRaycastTarget(false);
        auto* lockedLabel = UiKit::Box("Label", locked->transform(), {0.5f, 0}, {0, 52}, {230, 80});
        Label(lockedLabel->transform(), GameData::Texts::Get(Keys::SkinCell_Locked), 36, Palette::Outline());
        auto* ribbon = UiKit::Box("Ribbon", locked->transform(), {0.5f, 1}, {0, -30}, {240, 50});
        UiKit::Panel(ribbon, Palette::Lilac(), 20)->SetRaycastTarget(false);
        // Starts hidden, matching the Normal scheme.
        ribbon->SetActive(false);
        cell->_lockedRibbon = ribbon;
        cell->_lockedGroup = locked;

        // Attached to the root and not to either group, so switching between locked and unlocked
        // doesn't hide it.
        auto* badge = UiKit::Box("Badge", root.transform(), {1, 1}, {-22, -22}, {48, 48});
        UiKit::Panel(badge, Palette::Rose(), 24)->SetRaycastTarget(false);
        badge->SetActive(false);
        cell->_notiBadge = badge;
    });
}

}  // namespace

// The flag picks the address, the title and the icon table; the layout is common to both kinds.
// Nothing here sets the selector's servant, wallet or other services: those arrive through Inject.
Engine::Prefab SkinSelectorTemplates::CreatePopupPrefab(bool towerSkins) {
    const char* address = towerSkins ? TowerSkinSelectorAddress : NonogramSkinSelectorAddress;
    return Engine::Prefab::UI(address, [towerSkins](GameObject& root) {
        UiKit::Stretch(&root);
        auto* selector = root.AddComponent<SkinSelector>();
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, -20}, {980, 1500});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -20}, {780, 150});
        UiKit::Ribbon(ribbon);
        auto* title = Label(ribbon->transform(), GameData::Texts::Get(towerSkins ? Keys::Title_TowerSkin : Keys::Title_NonogramSkin), 48,
                            Palette::Cream());
        title->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});

        auto* scrollGo = UiKit::Box("Scroll", panel->transform(), {0.5f, 0}, {0, 660}, {920, 1240});
        auto* scroll = scrollGo->AddComponent<Engine::ScrollRect>();
        auto* viewport = GameObject::CreateUI("Viewport", scrollGo->transform());
        UiKit::Stretch(viewport);
        viewport->AddComponent<Engine::RectMask2D>();
        // Almost transparent, and its raycast target is left as created, so the viewport has a
        // graphic to receive drags that start between cells.
        UiKit::Panel(viewport, Palette::Hex(0xFFFFFF, 0.01f), 0);
        auto* content = GameObject::CreateUI("Content", viewport->transform());
        auto* contentRect = content->rectTransform();
        // Anchors and pivot at the top centre make the content grow downwards, keeping the first
        // row in place. The height starts at 0 because the number of cells isn't known yet.
        contentRect->SetAnchorMin({0.5f, 1});
        contentRect->SetAnchorMax({0.5f, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({900, 0});
        scroll->SetViewport(viewport->rectTransform());
        scroll->SetContent(contentRect);
        scroll->horizontal = false;
        scroll->vertical = true;
        selector->_scrollRect = scroll;
        // The scrolling content, not the popup's own root object.
        selector->_root = contentRect;
        selector->_cellPrefab = std::make_shared<Engine::Prefab>(CellPrefab(Icons(towerSkins)));

        // Lives inside the content, so it scrolls along with the cells. Code that walks the
        // content's children will meet it too.
        auto* bubble = UiKit::Box("LockedBubble", contentRect, {0.5f, 1}, {0, 0}, {420, 120});
        UiKit::Panel(bubble, Palette::Dark(), 36)->SetRaycastTarget(false);
        auto* bubbleText = UiKit::Label(bubble->transform(), "", 32, Palette::Cream(), {16, 8});
        bubbleText->SetWrap(true);
        bubbleText->SetRaycastTarget(false);
        selector->_lockedBubble = bubble;

        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform(), true, {-60, -60});
        // Lists the selector as a target for injection; left out, its service pointers would stay
        // null.
        root.AddComponent<Framework::InjectTargetList>()->Targets = {selector};
    });
}

void SkinSelectorTemplates::Register() {
    for (bool tower : {true, false}) {
        const char* address = tower ? TowerSkinSelectorAddress : NonogramSkinSelectorAddress;
        // Dropping the old entry first lets Register run again without leaving two builders for
        // one address.
        Engine::Addressables::Unregister(address);
        // The flag is captured by value because the builder can run after the loop variable is
        // gone.
        Engine::Addressables::RegisterBuilder<Engine::Prefab>(address, [tower] { return std::make_shared<Engine::Prefab>(CreatePopupPrefab(tower)); });
    }
}

// Templates are registered even when the container has no popup opener; only the providers are
// then skipped.
void SkinSelectorTemplates::Install(Engine::DiContainer& container) {
    Register();
    auto opener = container.TryResolve<Framework::PopupOpener>();
    if (!opener) return;
    // The address is the only link between a look and its servant. Pairing it with the other
    // servant would show tower titles and icons over board skin data.
    opener->RegisterCustomPopupProvider(TowerSkinSelectorAddress,
                                        SkinSelectorPopupProvider::For<SkinSelectorServant_TowerSkin>(TowerSkinSelectorAddress));
    opener->RegisterCustomPopupProvider(NonogramSkinSelectorAddress,
                                        SkinSelectorPopupProvider::For<SkinSelectorServant_NonogramSkin>(NonogramSkinSelectorAddress));
}

}  // namespace GameFeature::SkinSelector
