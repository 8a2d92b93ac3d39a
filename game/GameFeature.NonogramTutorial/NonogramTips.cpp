/*
 * Builds and drives a paged popup: CreatePrefab lays out the widgets and stores pointers to them
 * in the component, and Start then fills them for page 0. The next and previous buttons work out a
 * wrapped index and pass it to TurnTo, which loads the page, logs the change and plays a short
 * bounce. The page count at run time is the child count of the pictures container, so pictures and
 * indicator agree. Register must have run before the popup can be loaded by its address.
 */
#include "GameFeature.NonogramTutorial/NonogramTips.h"

#include <string>

#include "FrameworkScene/FA.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "FrameworkScene/PopupTweenExit.h"
#include "GameData/Texts.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramTutorial {

using Engine::GameObject;
using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {

// The page number's digit: the popup holds at most nine pages.
std::string Digit(int n) {
    static constexpr const char* Digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Numbers outside 0 to 9 don't index the table but go through to_string.
    return (n >= 0 && n <= 9) ? Digits[n] : std::to_string(n);
}

// A small board of 5 x 5 cells, those of mask filled: each page's picture.
void MiniBoard(Engine::Transform* parent, const char* mask, Engine::Color fill) {
    // Cells repeat every 64 + 6 = 70 units, so the board is 5 * 64 + 4 * 6 = 344 wide and fits the
    // 400 wide picture box.
    constexpr float cell = 64, gap = 6;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The mask is read row by row and must hold at least 25 characters. '#' is a filled
            // cell, 'x' a crossed one, and other characters leave the cell empty.
            const bool on = mask[y * 5 + x] == '#';
            const bool cross = mask[y * 5 + x] == 'x';
            // Offsets are taken from the middle cell, and y is flipped so that the mask's first
            // row is on top: x = 0, y = 0 lands at (-140, 140).
            auto* go = UiKit::Box("Cell", parent, {0.5f, 0.5f}, {(x - 2) * (cell + gap), (2 - y) * (cell + gap)}, {cell, cell});
            UiKit::Panel(go, on ? fill : Palette::Hex(0xFFF8EE), 12)->SetRaycastTarget(false);
            if (cross) UiKit::Label(go->transform(), "x", 48, Palette::Outline(), {0, 0});
        }
}

}  // namespace

void NonogramTips::Start() {
    Framework::FA::Begin("NonogramTips_PopupOpen").Log();
    // Calls LoadPage and not TurnTo, so opening the popup logs no page change and plays no bounce.
    // Until this runs the texts are empty.
    LoadPage(0);
}

// Expects a page from 0 to count - 1: with another index no picture would match and all would be
// hidden. Each widget is optional and skipped when null.
void NonogramTips::LoadPage(int page) {
    _currentPage = page;
    if (_title) _title->SetText(GameData::Texts::GetNonogramTipTitle(page));
    if (_description) _description->SetText(GameData::Texts::GetNonogramTipDesc(page));
    if (_message) _message->SetText(GameData::Texts::GetNonogramTipMessage(page));
    const int count = _gameObjectsContainer ? _gameObjectsContainer->childCount() : 0;
    for (int i = 0; i < count; ++i) _gameObjectsContainer->GetChild(i)->gameObject()->SetActive(i == page);
    // The index is zero-based but shown from one: page 1 of four pictures reads "2/4".
    if (_pageIndicator) _pageIndicator->SetText(Digit(page + 1) + "/" + std::to_string(count));
}

void NonogramTips::TurnTo(int page) {
    // Read before LoadPage overwrites _currentPage, as the log needs both indices.
    const int old = _currentPage;
    LoadPage(page);
    Framework::FA::Begin("NonogramTips_PageChanged").Add("NewPageIndex", page).Add("OldPageIndex", old).Log();
    PlayPageTurnOverEffect();
}

void NonogramTips::HandleOnClickNextButton() {
    const int count = _gameObjectsContainer ? _gameObjectsContainer->childCount() : 0;
    // Without pictures there is nothing to turn to, and the remainder below would divide by zero.
    if (count == 0) return;
    TurnTo((_currentPage + 1) % count);
}

void NonogramTips::HandleOnClickPrevButton() {
    const int count = _gameObjectsContainer ? _gameObjectsContainer->childCount() : 0;
    if (count == 0) return;
    // Adding count first keeps the dividend from going negative, since % in C++ keeps its sign:
    // from page 0 of 4, (0 + 4 - 1) % 4 = 3, whereas -1 % 4 would give -1.
    TurnTo((_currentPage + count - 1) % count);
}

void NonogramTips::PlayPageTurnOverEffect() {
    if (!_pageContainer) return;
    // Ends a bounce still running before the position is read. Otherwise quick clicks would take a
    // half-moved y as the resting place and the page would drift.
    Engine::Tweens::Kill(_pageContainer, true);
    // Two yoyo loops go down 30 units and back, so the page ends where it began: from y = -20 to
    // -50 and again to -20.
    const float y = _pageContainer->localPosition().y;
    (void)Engine::DOLocalMoveY(*_pageContainer, y - 30, 0.1f).SetEase(Engine::Ease::OutQuad).SetLoops(2, Engine::LoopType::Yoyo);
}

Engine::Prefab NonogramTips::CreatePrefab() {
    return Engine::Prefab::UI(Address, [](GameObject& root) {
        UiKit::Stretch(&root);
        auto* panel = UiKit::Box("Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {940, 1280});
        UiKit::PopupFrame(panel);
        auto* ribbon = UiKit::Box("Ribbon", panel->transform(), {0.5f, 1}, {0, -30}, {760, 150});
        UiKit::Ribbon(ribbon);
        auto* heading = UiKit::Label(ribbon->transform(), GameData::Texts::Get(::Localization::NonogramTips::Title), 50,
                                     Palette::Cream(), {60, 26});
        heading->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        heading->SetFontStyle(Engine::FontStyle::Bold);
        auto* tips = root.AddComponent<NonogramTips>();

        auto* page = UiKit::Box("Page", panel->transform(), {0.5f, 0.5f}, {0, -20}, {860, 1000});
        tips->_pageContainer = page->transform();
        auto* titleBox = UiKit::Box("Title", page->transform(), {0.5f, 1}, {0, -60}, {800, 90});
        tips->_title = UiKit::Label(titleBox->transform(), "", 58, Palette::Dark(), {0, 0});
        tips->_title->SetFontStyle(Engine::FontStyle::Bold);
        auto* pictures = UiKit::Box("Pictures", page->transform(), {0.5f, 1}, {0, -330}, {400, 400});
        // LoadPage takes this container's child count as the number of pages and the child index
        // as the page, so only pictures may be put in it, in page order.
        tips->_gameObjectsContainer = pictures->transform();
        // One mask and one fill colour per page, matched by index. PageCount sizes both arrays, so
        // a new page needs an entry in each as well as its texts.
        const char* masks[PageCount] = {"#####.....###..#.#.#.....", "..#....#...###..###.#####", "xx#xxx###x#####x###xxx#xx",
                                        "#.#.#.....#####.....#.#.#"};
        const Engine::Color fills[PageCount] = {Palette::Sage(), Palette::Sky(), Palette::Rose(), Palette::Lilac()};
        for (int i = 0; i < PageCount; ++i) {
            // The pictures lie on top of each other at the same spot; LoadPage leaves just one of
            // them active.
            auto* picture = UiKit::Box("Picture" + std::to_string(i), pictures->transform(), {0.5f, 0.5f}, {0, 0}, {400, 400});
            MiniBoard(picture->transform(), masks[i], fills[i]);
        }
        auto* descBox = UiKit::Box("Description", page->transform(), {0.5f, 0}, {0, 250}, {800, 170});
        tips->_description = UiKit::Label(descBox->transform(), "", 40, Palette::Dark(), {0, 0});
        tips->_description->SetWrap(true);
        auto* messageBox = UiKit::Box("Message", page->transform(), {0.5f, 0}, {0, 110}, {800, 110});
        UiKit::Panel(messageBox, Palette::Hex(0xFFEBD2), 30)->SetRaycastTarget(false);
        tips->_message = UiKit::Label(messageBox->transform(), "", 36, Palette::Outline(), {20, 8});
        tips->_message->SetWrap(true);

        auto* indicatorBox = UiKit::Box("PageIndicator", panel->transform(), {0.5f, 0}, {0, 80}, {200, 70});
        tips->_pageIndicator = UiKit::Label(indicatorBox->transform(), "", 42, Palette::Dark(), {0, 0});
        // The click handlers hold this Ref and test it, so a click that comes after the component
        // is gone does nothing.
        const Engine::Ref<NonogramTips> ref(tips);
        auto* prev = UiKit::MakeButton("PrevButton", panel->transform(), {0.5f, 0}, {-260, 80}, {180, 100}, Palette::Sky(), "<",
                                       nullptr, GameUIBase::ButtonSize::Small);
        prev->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickPrevButton();
        });
        auto* next = UiKit::MakeButton("NextButton", panel->transform(), {0.5f, 0}, {260, 80}, {180, 100}, Palette::Sky(), ">",
                                       nullptr, GameUIBase::ButtonSize::Small);
        next->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickNextButton();
        });
        GameUIBase::FrameworkTemplates::AddClosablePopupBehaviours(root, panel->transform());
    });
}

void NonogramTips::Register() {
    // Makes repeated calls harmless: the first registration stays.
    if (Engine::Addressables::IsRegistered(Address)) return;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::NonogramTutorial
