/*
 * Builds the album popup's object tree and registers its prefab under a key. The prefab's callback
 * adds the presenter to the root first, then the titled panel, then the list page and the cat page
 * inside it, and last the behaviours of a closable popup. The page builders store the objects they
 * create in the presenter's public fields and connect the buttons to its handlers. Handlers reach
 * the presenter through a Ref that is tested before each call, and the system container is held
 * weakly.
 */
#include "GameFeature.Album/AlbumTemplates.h"

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupSfxPlayBehaviour.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "FrameworkScene/SharedPopupBgManager.h"
#include "GameData/Texts.h"
#include "GameFeature.Album/AlbumPresenter.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::Album {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::AlbumPopup;

// The named box carries anchor, position and size, and the label sits inside it. Callers get the
// text component, not the box, so later calls such as SetAlignment act on the label. The text
// takes no taps itself.
Engine::Text* BoxText(Engine::Transform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                      float fontSize, Engine::Color color, const std::string& text = "") {
    auto* box = UiKit::Box(name, parent, anchor, position, size);
    auto* t = UiKit::Label(box->transform(), text, fontSize, color, {0, 0});
    t->SetRaycastTarget(false);
    return t;
}

// Makes a plain object tappable. The callers put a panel on the same object first, which gives the
// button an area to be hit.
Engine::Button* Tap(GameObject* go, std::function<void()> action) {
    auto* button = go->AddComponent<Engine::Button>();
    button->onClick.AddListener(std::move(action));
    return button;
}

// Creates a hidden message bubble and hands its label back through text. The label box is 40
// narrower and 20 lower than the bubble, so 820 by 130 leaves 780 by 110 for the words.
GameObject* Bubble(const char* name, Engine::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   Engine::Ref<Engine::Text>& text) {
    auto* bubble = UiKit::Box(name, parent, anchor, position, size);
    // With no raycast target on panel or text, a bubble that is showing does not swallow taps
    // meant for what lies under it.
    UiKit::Panel(bubble, Palette::Dark(), 36)->SetRaycastTarget(false);
    text = BoxText(bubble->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y - 20}, 34, Palette::Cream());
    bubble->SetActive(false);
    return bubble;
}

// Builds the list page and fills the presenter's list fields. The button actions outlive this
// call, so they capture ref by value and never the album reference.
void BuildList(AlbumPresenter& album, const Engine::Ref<AlbumPresenter>& ref, Engine::Transform* panel) {
    auto* page = UiKit::Box("ListPage", panel, {0.5f, 0.5f}, {0, -40}, {940, 1500});
    album._listPage = page;
    album._progressText = BoxText(page->transform(), "Progress", {0.5f, 1}, {0, -40}, {400, 70}, 46, Palette::Dark());
    album._progressText->SetFontStyle(Engine::FontStyle::Bold);
    auto* grid = UiKit::Box("Cells", page->transform(), {0.5f, 0.5f}, {0, -30}, {900, 1240});
    // Each round adds one entry to _cells and one to _comingSoonCells, so a slot number is a valid
    // index into both and names the same place on the page.
    for (int slot = 0; slot < AlbumPresenter::CellsPerPage; ++slot) {
        // Three columns and four rows, filled left to right from the top. Slot 7 is column 1 of
        // row 2: x is 0 and y is 465 - 620 = -155. The steps of 290 and 310 leave gaps of 30 and
        // 20 between cells of 260 by 290.
        const Vector2 position{(static_cast<float>(slot % 3) - 1) * 290, 465 - static_cast<float>(slot / 3) * 310};
        auto* cellGo = UiKit::Box("Cell", grid->transform(), {0.5f, 0.5f}, position, {260, 290});
        UiKit::Panel(cellGo, Palette::Hex(0xFFFFFF, 0.75f), 36);
        // Only the slot is captured, not a cat: the same twelve cells serve both pages, so which
        // cat a tap means depends on the page loaded at that moment.
        Tap(cellGo, [ref, slot] {
            if (ref) ref->HandleOnClickCatCell(slot);
        });
        AlbumCellView cell;
        cell.Root = cellGo;
        auto* thumb = UiKit::Box("Thumbnail", cellGo->transform(), {0.5f, 1}, {0, -110}, {180, 180});
        cell.Thumbnail = UiKit::Panel(thumb, Palette::Peach(), 90);
        cell.Thumbnail->SetRaycastTarget(false);
        auto* icon = UiKit::Box("Icon", thumb->transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
        UiKit::Icon(icon, "icon_album")->SetRaycastTarget(false);
        cell.Name = BoxText(cellGo->transform(), "Name", {0.5f, 0}, {0, 45}, {240, 60}, 34, Palette::Dark());
        auto* complete = UiKit::Box("Complete", cellGo->transform(), {0, 1}, {40, -40}, {60, 60});
        UiKit::Icon(complete, "heart_gold")->SetRaycastTarget(false);
        cell.CompleteBadge = complete;
        auto* noti = UiKit::Box("NotiBadge", cellGo->transform(), {1, 1}, {-30, -30}, {40, 40});
        UiKit::Panel(noti, Palette::Rose(), 20)->SetRaycastTarget(false);
        cell.NotiBadge = noti;
        // The discover mark: a glowing veil over the cell, tapped to meet the cat.
        auto* discover = GameObject::CreateUI("DiscoverEffect", cellGo->transform());
        UiKit::Stretch(discover);
        UiKit::Panel(discover, Palette::Hex(0xF2C14E, 0.55f), 36);
        // The veil has its own button and is the last child added to the cell, so while it is
        // active it lies over the cell and a tap discovers the cat in place of opening it.
        Tap(discover, [ref, slot] {
            if (ref) ref->HandleOnClickDiscover(slot);
        });
        auto* spark = UiKit::Box("Spark", discover->transform(), {0.5f, 0.5f}, {0, 20}, {120, 120});
        UiKit::Icon(spark, "icon_star_full")->SetRaycastTarget(false);
        cell.DiscoverEffect = discover;
        // The vector stores a copy, so the cell is added only after all its references are set.
        album._cells.push_back(cell);

        // Shares its position and size with the cell of the same slot. The two stand in for each
        // other, so only one of them should be active; this one starts hidden.
        auto* soon = UiKit::Box("ComingSoon", grid->transform(), {0.5f, 0.5f}, position, {260, 290});
        UiKit::Panel(soon, Palette::Hex(0xFFFFFF, 0.35f), 36);
        Tap(soon, [ref, slot] {
            if (ref) ref->HandleOnClickComingSoonCell(slot);
        });
        BoxText(soon->transform(), "Mark", {0.5f, 0.5f}, {0, 0}, {200, 120}, 80, Palette::Hex(0xB8ADB3), "?");
        soon->SetActive(false);
        album._comingSoonCells.emplace_back(soon);
    }
    auto* left = UiKit::MakeButton("PrevPage", page->transform(), {0, 0}, {110, 50}, {160, 100}, Palette::Sky(), "<", nullptr,
                                   GameUIBase::ButtonSize::Small);
    // Both arrows call the same handler: with two pages, the page on either side is the same one.
    // A third page would need separate handlers for the two directions.
    left->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickNextPage();
    });
    auto* right = UiKit::MakeButton("NextPage", page->transform(), {1, 0}, {-110, 50}, {160, 100}, Palette::Sky(), ">", nullptr,
                                    GameUIBase::ButtonSize::Small);
    right->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickNextPage();
    });
    album._buttonLeft = left->gameObject();
    album._buttonRight = right->gameObject();
    // Each button is paired with the address of the presenter field for its badge, so the loop can
    // fill both fields. Badges start hidden.
    for (auto [button, slot] : {std::pair{left, &album._badgeLeft}, std::pair{right, &album._badgeRight}}) {
        auto* badge = UiKit::Box("Badge", button->transform(), {1, 1}, {-10, -10}, {36, 36});
        UiKit::Panel(badge, Palette::Rose(), 18)->SetRaycastTarget(false);
        badge->SetActive(false);
        *slot = badge;
    }
    // Added after the cells, so the bubble is drawn over them.
    album._bubble = Bubble("Bubble", page->transform(), {0.5f, 0}, {0, 170}, {820, 130}, album._bubbleText);
}

// Builds the cat page at the same position and size as the list page, so that one can take the
// other's place inside the panel. It fills the presenter's remaining view fields and the cover
// template.
void BuildDetail(AlbumPresenter& album, const Engine::Ref<AlbumPresenter>& ref, Engine::Transform* panel) {
    auto* page = UiKit::Box("CatPage", panel, {0.5f, 0.5f}, {0, -40}, {940, 1500});
    album._detailPage = page;
    Engine::Transform* t = page->transform();
    // This panel is on the page object itself, so a colour set through _detailColor tints the
    // background of the whole page.
    album._detailColor = UiKit::Panel(page, Palette::Hex(0xFFFFFF, 0.7f), 40);
    auto* thumb = UiKit::Box("Thumbnail", t, {0, 1}, {170, -160}, {220, 220});
    album._thumbnailImage = UiKit::Panel(thumb, Palette::Peach(), 110);
    auto* icon = UiKit::Box("Icon", thumb->transform(), {0.5f, 0.5f}, {0, 0}, {140, 140});
    UiKit::Icon(icon, "icon_album")->SetRaycastTarget(false);
    album._numberText = BoxText(t, "Number", {0, 1}, {580, -90}, {500, 50}, 34, Palette::Outline());
    // Number, name and first-met date have the same x and width, so left alignment starts all
    // three on one edge whatever their lengths.
    album._numberText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    album._nameText = BoxText(t, "Name", {0, 1}, {580, -150}, {500, 70}, 52, Palette::Dark());
    album._nameText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    album._nameText->SetFontStyle(Engine::FontStyle::Bold);
    album._firstMetDateText = BoxText(t, "FirstMet", {0, 1}, {580, -215}, {500, 50}, 32, Palette::Outline());
    album._firstMetDateText->SetAlignment(Engine::TextAnchor::MiddleLeft);

    auto* hearts = UiKit::Box("Hearts", t, {0.5f, 1}, {0, -340}, {600, 90});
    for (int i = 0; i < 5; ++i) {
        // Centres the row of five: x runs from -200 to 200 in steps of 100, and hearts 84 wide
        // leave gaps of 16. Index 0 in _heartImages is the leftmost.
        auto* heart = UiKit::Box("Heart", hearts->transform(), {0.5f, 0.5f}, {(static_cast<float>(i) - 2) * 100, 0}, {84, 84});
        album._heartImages.emplace_back(UiKit::Icon(heart, "heart_empty"));
    }
    auto* help = UiKit::MakeButton("RelationshipHelp", t, {1, 1}, {-90, -340}, {90, 90}, Palette::Sky(), "?", nullptr,
                                   GameUIBase::ButtonSize::Small);
    help->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickRelationshipHelp();
    });
    album._relationshipText = BoxText(t, "Relationship", {0.5f, 1}, {0, -420}, {820, 60}, 38, Palette::Dark());

    // Tags: one line of text on a chip; covers are laid over its hidden characters.
    auto* tags = UiKit::Box("Tags", t, {0.5f, 1}, {0, -510}, {880, 90});
    UiKit::Panel(tags, Palette::Cream(), 24)->SetRaycastTarget(false);
    album._tagsText = BoxText(tags->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {840, 80}, 32, Palette::Dark());
    // The line from AlbumTexts::BuildTagText carries colour markup, which would show as plain
    // characters without rich text.
    album._tagsText->SetSupportRichText(true);

    BoxText(t, "SecretLabel", {0.5f, 1}, {0, -600}, {820, 50}, 32, Palette::Outline(), GameData::Texts::Get(Keys::Secret_Label));
    auto* secret = UiKit::Box("Secret", t, {0.5f, 1}, {0, -690}, {840, 120});
    UiKit::Panel(secret, Palette::Cream(), 28)->SetRaycastTarget(false);
    album._secretText = BoxText(secret->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {800, 110}, 32, Palette::Dark());
    // Needed for the colour tags that take the place of the quotes. CatDetailHelper counts those
    // tags as characters when it looks for the parts to cover.
    album._secretText->SetSupportRichText(true);

    // A cover: a soft grey patch with a "?" mark; the album whitens the ones that open.
    album._spoilerBlockerTemplate = Engine::Prefab::UI("SpoilerBlocker", [](GameObject& root) {
        UiKit::Panel(&root, Palette::Hex(0xB8ADB3), 12);
        // Lets the patch and its mark fade together through one alpha.
        root.AddComponent<Engine::CanvasGroup>();
        root.AddComponent<Engine::Button>();
        // The presenter expects the mark to be the first child of a cover, so anything added to
        // this template has to come after it.
        auto* mark = GameObject::CreateUI("Mark", root.transform());
        UiKit::Stretch(mark);
        auto* text = UiKit::Label(mark->transform(), "?", 28, Palette::Outline(), {0, 0});
        text->SetRaycastTarget(false);
    });

    // The diary: not found, waiting to be unlocked (tap) or found.
    auto* diary = UiKit::Box("Diary", t, {0.5f, 1}, {0, -1010}, {840, 420});
    UiKit::Panel(diary, Palette::Hex(0xFFF1D6), 32)->SetRaycastTarget(false);
    // The three diary states each fill the same box, so they would overlap if shown together. None
    // is switched off here; one has to be chosen before the page is shown.
    auto* notFound = GameObject::CreateUI("NotFound", diary->transform());
    UiKit::Stretch(notFound);
    BoxText(notFound->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {760, 200}, 34, Palette::Outline(),
            GameData::Texts::Get(Keys::Diary_TeaserDesc));
    album._diaryNotFound = notFound;
    auto* unlock = GameObject::CreateUI("Unlock", diary->transform());
    UiKit::Stretch(unlock);
    UiKit::Panel(unlock, Palette::Hex(0xF2C14E, 0.45f), 32);
    // The unlock state is stretched over the diary box, so a tap anywhere on the diary counts.
    Tap(unlock, [ref] {
        if (ref) ref->HandleOnClickDiaryUnlock();
    });
    BoxText(unlock->transform(), "Text", {0.5f, 0.5f}, {0, 0}, {760, 200}, 40, Palette::Dark(),
            GameData::Texts::Get(Keys::Diary_TapToReveal));
    album._diaryUnlock = unlock;
    auto* found = GameObject::CreateUI("Found", diary->transform());
    UiKit::Stretch(found);
    album._diaryTitleText = BoxText(found->transform(), "Title", {0.5f, 1}, {0, -50}, {760, 60}, 38, Palette::Dark());
    album._diaryTitleText->SetFontStyle(Engine::FontStyle::Bold);
    album._diaryDescriptionText = BoxText(found->transform(), "Description", {0.5f, 0.5f}, {0, -30}, {760, 300}, 30, Palette::Dark());
    // The description is running text of several lines in a box 760 wide, so it has to break at
    // the box's edge.
    album._diaryDescriptionText->SetWrap(true);
    album._diaryFound = found;

    auto* prev = UiKit::MakeButton("Prev", t, {0, 0}, {110, 60}, {160, 100}, Palette::Sky(), "<", nullptr, GameUIBase::ButtonSize::Small);
    prev->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickPrev();
    });
    auto* next = UiKit::MakeButton("Next", t, {1, 0}, {-110, 60}, {160, 100}, Palette::Sky(), ">", nullptr, GameUIBase::ButtonSize::Small);
    next->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickNext();
    });
    Engine::Text* listLabel = nullptr;
    // The button is made with an empty caption and returns its label through listLabel, which then
    // receives the localized text.
    auto* list = UiKit::MakeButton("ListButton", t, {0.5f, 0}, {0, 60}, {360, 100}, Palette::Peach(), "", &listLabel,
                                   GameUIBase::ButtonSize::Small);
    listLabel->SetText(GameData::Texts::Get(Keys::GotoList_Button));
    list->onClick.AddListener([ref] {
        if (ref) ref->HandleOnClickListButton();
    });
    album._messageBubble = Bubble("MessageBubble", t, {0.5f, 1}, {0, -880}, {820, 130}, album._messageBubbleText);
    // With the pivot at the top centre, the bubble's position means its top edge, so a bubble
    // moved to a point hangs below it.
    album._messageBubble->rectTransform()->SetPivot({0.5f, 1});
    // A local reference is enough here: this message never changes, so its text is set once below
    // and the presenter keeps only the bubble.
    Engine::Ref<Engine::Text> revealText;
    album._secretRevealMessageBubble = Bubble("SecretRevealBubble", t, {0.5f, 1}, {0, -880}, {620, 100}, revealText);
    album._secretRevealMessageBubble->rectTransform()->SetPivot({0.5f, 1});
    revealText->SetText(GameData::Texts::Get(Keys::Bubble_SecretCanBeRevealed));
    // The page starts hidden, which leaves the list as the first thing shown.
    page->SetActive(false);
}

Engine::Prefab AlbumPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI("AlbumPopup", [weakSystem, seconds](GameObject& root) {
        // Locked on each run of the callback, so the prefab itself does not keep the container
        // alive between popups.
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        auto* album = root.AddComponent<AlbumPresenter>();
        // Made before the pages are built, because their button actions need it.
        const Engine::Ref<AlbumPresenter> ref(album);
        const auto titled = GameUIBase::FrameworkTemplates::AddTitledPanel(root, {1000, 1760}, GameData::Texts::Get(Keys::Title));
        GameObject* panel = titled.Panel;
        GameObject* ribbon = titled.Ribbon;
        album->_titleRibbon = ribbon->AddComponent<Engine::CanvasGroup>();
        // The two page fields differ in reach: _pageTweener is the whole panel with both pages in
        // it, while _pageTransform below is the cat page alone.
        album->_pageTweener = panel->transform();
        BuildList(*album, ref, panel->transform());
        BuildDetail(*album, ref, panel->transform());
        // Has to follow BuildDetail, which sets _detailPage.
        album->_pageTransform = album->_detailPage->transform();

        // The presenter goes in twice, as a target for injection and as the receiver of the back
        // key.
        GameUIBase::FrameworkTemplates::AddClosableHudPopupBehaviours(root, panel->transform(), system, seconds, {album}, album);
    });
}

}  // namespace

void AlbumTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    // The stored builder captures this weak pointer in place of the parameter, so registering the
    // album does not extend the container's life.
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("AlbumPopup", [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(AlbumPrefab(weakSystem, popupAnimationSeconds));
    });
}

}  // namespace GameFeature::Album
