// The result card's template: a cream card over the dimmed level, the level's name on a
// ribbon, the thumbnail frame the solved board flies into, the mistakes, three stars,
// the coin slots, the accept button, the action buttons and the share or replay button.
#include "GameFeature.NonogramGame/NonogramResult.h"

#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/NonogramTexts.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::NonogramGame {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using R = Localization::NonogramResult;

// Places every button by its centre relative to the parent's centre. The icon is drawn as a child
// lifted by 4 and kept out of raycasts, so the button's own image takes the touch.
template <class F>
Engine::Button* Button(const char* name, Engine::Transform* parent, Vector2 position, Vector2 size, Color color,
                       const std::string& label, F onClick, const char* icon = nullptr) {
    // An empty label is passed on as it is instead of as an empty pair of bold tags, which is what
    // the icon-only buttons rely on. MakeButton gets no handler, so the one added below is the
    // button's click action.
    auto* button = UiKit::MakeButton(name, parent, {0.5f, 0.5f}, position, size, color, label.empty() ? "" : "<b>" + label + "</b>",
                                     nullptr, GameUIBase::ButtonSize::Medium);
    if (icon) UiKit::Icon(UiKit::Box("Icon", button->transform(), {0.5f, 0.5f}, {0, 4}, {84, 84}), icon)->SetRaycastTarget(false);
    button->onClick.AddListener(onClick);
    return button;
}

// Builds two layers of the same size: the slot draws the empty star and its child the full one.
// Only the full star is returned, so switching it off leaves the empty star visible in its place.
GameObject* Star(Engine::Transform* parent, const char* name, float x, float y, float size) {
    auto* slot = UiKit::Box(std::string(name) + "Slot", parent, {0.5f, 0.5f}, {x, y}, {size, size});
    UiKit::Icon(slot, "icon_star_empty")->SetRaycastTarget(false);
    auto* star = UiKit::Box(name, slot->transform(), {0.5f, 0.5f}, {0, 0}, {size, size});
    UiKit::Icon(star, "icon_star_full")->SetRaycastTarget(false);
    return star;
}

}  // namespace

// Builds the whole tree in code on the root it is given and wires the components to each other
// through their public fields. The builder captures nothing, so nothing is shared between two
// screens through it.
Engine::Prefab NonogramResultScreen::CreatePrefab() {
    return Engine::Prefab::UI("NonogramResultCanvas", [](GameObject& root) {
        UiKit::Stretch(&root);
        // Added first because the presenter, the reward container and both button controllers take
        // this same pointer. Level data written into it once therefore reaches all four, and each
        // of them needs the assignment below to work.
        auto* ctx = root.AddComponent<NonogramResultContext>();
        auto* presenter = root.AddComponent<NonogramResultPresenter>();
        presenter->_context = ctx;
        // Click handlers capture this reference by value and test it before the call, so a tap
        // does nothing when the presenter is gone.
        const Engine::Ref<NonogramResultPresenter> ref(presenter);

        // Made before the card, so it is drawn behind it. It is a child of the root and not of the
        // card, which lets sharing hide it while the card stays.
        auto* dim = GameObject::CreateUI("Dim", root.transform());
        UiKit::Stretch(dim);
        UiKit::Panel(dim, Palette::Hex(0x2A2130, 0.35f), 0);

        // Children with anchor {0.5, 0.5} count from the card's centre, so its edges lie at y =
        // 700 and -700. Anchors with y = 1 count from the top edge and those with y = 0 from the
        // bottom edge: the action buttons at 110 are centred at -590.
        auto* card = UiKit::Box("Card", root.transform(), {0.5f, 0.5f}, {0, -30}, {940, 1400});
        UiKit::PopupFrame(card);
        Engine::Transform* c = card->transform();
        auto* ribbon = UiKit::Box("Ribbon", c, {0.5f, 1}, {0, -20}, {760, 150});
        auto* ribbonImage = UiKit::Ribbon(ribbon);
        presenter->_levelName = UiKit::Label(ribbon->transform(), "", 54, Palette::Cream(), {70, 30});
        presenter->_levelName->gameObject()->rectTransform()->SetAnchoredPosition({0, 12});
        auto* progress = UiKit::Box("ThemeProgress", c, {0.5f, 1}, {0, -195}, {800, 70});
        presenter->_themeProgressText = UiKit::Label(progress->transform(), "", 40, Palette::Outline(), {0, 0});

        // The thumbnail: a frame the solved board flies into; the board's mesh shows here.
        auto* level = UiKit::Box("LevelContainer", c, {0.5f, 0.5f}, {0, 87}, {560, 560});
        presenter->_levelContainer = level->rectTransform();
        auto* frameBg = UiKit::Box("FrameBg", level->transform(), {0.5f, 0.5f}, {0, 0}, {560, 560});
        auto* frameImage = UiKit::Panel(frameBg, Palette::Hex(0xFFFFFF), 36);
        frameImage->SetRaycastTarget(false);
        // A sibling of LevelContainer and made after it, so the board is drawn over the white
        // panel. The 500 square sits 7 higher than the 560 one, which leaves a border of 30 at the
        // sides, 23 above and 37 below.
        auto* thumb = UiKit::Box("LevelThumbnailFrame", c, {0.5f, 0.5f}, {0, 94}, {500, 500});
        presenter->LevelThumbnailFrame = thumb->rectTransform();
        auto* proxyGo = GameObject::CreateUI("BoardFillProxy", thumb->transform());
        UiKit::Stretch(proxyGo);
        // Moves the local origin to the frame's lower-left corner, so coordinates inside the frame
        // run from zero upwards instead of around the centre.
        proxyGo->rectTransform()->SetPivot({0, 0});
        presenter->BoardFillProxy = proxyGo->AddComponent<::GameFeature::NonogramGame::BoardFillProxy>();
        presenter->BoardFillProxy->SetRaycastTarget(false);

        auto* wrong = UiKit::Box("WrongGuess", c, {0.5f, 0.5f}, {0, -238}, {420, 64});
        // The radius of 32 is half the height of 64, which gives fully round ends. Change the two
        // together.
        UiKit::Panel(wrong, Palette::Hex(0xE88D97, 0.25f), 32)->SetRaycastTarget(false);
        presenter->_wrongGuessContainer = wrong;
        presenter->_wrongGuessCount = UiKit::Label(wrong->transform(), "", 36, Palette::Dark(), {10, 4});

        auto* starsGo = UiKit::Box("Stars", c, {0.5f, 0.5f}, {0, -290}, {600, 170});
        auto* stars = starsGo->AddComponent<StarContainer>();
        // The outer stars are smaller and 20 lower than the middle one, which forms an arch. The
        // middle star reaches to x = 80 and the right one starts at 170 - 70 = 100, so 20 stays
        // free between them.
        stars->_starLeft = Star(starsGo->transform(), "StarLeft", -170, -10, 140);
        stars->_starCenter = Star(starsGo->transform(), "StarCenter", 0, 10, 160);
        stars->_starRight = Star(starsGo->transform(), "StarRight", 170, -10, 140);
        presenter->_starContainer = stars;

        // The reward: coin slots in rows, each with its mark for gold already earned.
        auto* rewardGo = UiKit::Box("Reward", c, {0.5f, 0}, {0, 300}, {820, 300});
        auto* rewardBg = UiKit::Panel(rewardGo, Palette::Hex(0xFFFFFF, 0.7f), 40);
        rewardBg->SetRaycastTarget(false);
        auto* reward = rewardGo->AddComponent<ResultRewardContainer>();
        reward->_context = ctx;
        // A canvas group's alpha covers its children too, so the panel, the coins and the marks
        // can fade together through one value.
        reward->_canvasGroup = rewardGo->AddComponent<Engine::CanvasGroup>();
        reward->_coinSprite = UiKit::Sprite("icon_gold");
        reward->_blankSprite = UiKit::RoundedSprite(46);
        // Twelve slots are the whole supply, and all start stacked at the panel's centre without a
        // sprite. Each pass adds one entry to both vectors, because index i has to name the same
        // slot in _goldImages and _marks.
        for (int i = 0; i < 12; ++i) {
            auto* slot = UiKit::Box("Slot" + std::to_string(i), rewardGo->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
            auto* image = slot->AddComponent<Engine::Image>();
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            reward->_goldImages.push_back(image);
            // Anchored to the slot's lower-right corner. With a centre 14 inside and a half width
            // of 23, the mark sticks out 9 past both edges.
            auto* mark = UiKit::Box("Mark", slot->transform(), {1, 0}, {-14, 14}, {46, 46});
            UiKit::Icon(mark, "icon_check")->SetRaycastTarget(false);
            reward->_marks.push_back(mark);
        }
        presenter->_rewardContainer = reward;
        // The stars stand on the reward panel's upper edge: drawn over it, not under it.
        starsGo->transform()->SetAsLastSibling();
        // Binds the ribbon and the reward panel to named chips, so these two can take the level's
        // colours. The other graphics are not bound and keep the palette colours given here.
        auto* binder = card->AddComponent<ColorChipBinder>();
        binder->Bindings = {{ColorChip::Ribbon_Normal, ribbonImage}, {ColorChip::Reward_Container, rewardBg}};
        presenter->_colorChipBinders = {binder};

        // Shares the lower part of the card with the action buttons: this one covers y = -635 to
        // -485, they cover -675 to -505. Only one of the two can be shown at a time.
        auto* accept = Button("AcceptRewardButton", c, {0, -560}, {560, 150}, Palette::Gold(),
                              NText(R::Result_ClaimPrize), [ref] {
                                  if (ref) ref->HandleAcceptReward();
                              });
        presenter->_acceptRewardButton = accept->gameObject();

        // The buttons that leave the level.
        auto* actions = UiKit::Box("ActionButtons", c, {0.5f, 0}, {0, 110}, {860, 170});
        // Lets all the groups of buttons below be faded or blocked at once, whichever of them is
        // active.
        presenter->_actionButtonCanvasGroup = actions->AddComponent<Engine::CanvasGroup>();
        auto* group = actions->AddComponent<ResultActionButtonGroupController>();
        group->_context = ctx;
        const Engine::Ref<ResultActionButtonGroupController> g(group);
        // These handlers are shared so that equal buttons act alike: next serves the normal and
        // the tutorial group, tower serves three buttons. A change in one reaches all of its
        // buttons.
        auto next = [g] {
            if (g) g->HandleClickPlayNextLevel();
        };
        auto tower = [g] {
            if (g) g->HandleClickGoToTower();
        };
        auto gallery = [g] {
            if (g) g->HandleClickGoBackToGallery();
        };
        Engine::Transform* a = actions->transform();
        // The normal, tutorial, tower-only and gallery groups fill the same box and none is
        // switched off here. The controller has to leave just one active, or they would be drawn
        // over each other.
        auto* normal = UiKit::Box("NormalGroup", a, {0.5f, 0.5f}, {0, 0}, {860, 170});
        // Spans x = -400 to -100, and the next-level button -80 to 400: a gap of 20, and 30 free
        // at both ends of the 860 wide group.
        auto* towerButton = Button("GoToTowerButton", normal->transform(), {-250, 0}, {300, 140}, Palette::Sky(), "", tower,
                                   "icon_tower");
        group->_gotoTowerButtonImage = towerButton->gameObject()->GetComponent<Engine::Image>();
        // Has to equal the colour the button was built with, so that returning from the highlight
        // restores its first look.
        group->_gotoTowerButtonColor = Palette::Sky();
        group->_gotoTowerButtonHighlightColor = Palette::Gold();
        auto* nextButton = Button("PlayNextLevelButton", normal->transform(), {160, 0}, {480, 140}, Palette::Sage(),
                                  NText(R::Result_TryNextLevel), next);
        // Hangs on the button's upper-right corner, 25 past the right edge and 21 above the top.
        // Its panel and pencil ignore raycasts, so they don't cover the button for touches.
        auto* cost = UiKit::Box("PencilCost", nextButton->transform(), {1, 1}, {-30, -10}, {110, 62});
        UiKit::Panel(cost, Palette::Cream(), 31)->SetRaycastTarget(false);
        UiKit::Icon(UiKit::Box("Pencil", cost->transform(), {0, 0.5f}, {28, 0}, {46, 46}), "icon_pencil")->SetRaycastTarget(false);
        auto* costBox = UiKit::Box("Value", cost->transform(), {1, 0.5f}, {-30, 0}, {50, 56});
        group->_pencilCost = UiKit::Label(costBox->transform(), "1", 36, Palette::Dark(), {0, 0});
        // A child of the normal group, so it disappears with it. It floats above the buttons, from
        // 38 to 102 over the group's top edge.
        auto* canProgress = UiKit::Box("CanMakeProgress", normal->transform(), {0.5f, 1}, {0, 70}, {820, 64});
        UiKit::Panel(canProgress, Palette::Gold(), 32)->SetRaycastTarget(false);
        group->_canMakeProgressText = UiKit::Label(canProgress->transform(), "", 34, Palette::Dark(), {10, 4});
        group->_canMakeProgressGroup = canProgress;
        group->_normalGroup = normal;

        auto* tutorial = UiKit::Box("TutorialGroup", a, {0.5f, 0.5f}, {0, 0}, {860, 170});
        // A second choice inside the tutorial group: Normal and Done lie on the same spot, so one
        // of them has to be off while the group is shown.
        auto* tutorialNormal = UiKit::Box("Normal", tutorial->transform(), {0.5f, 0.5f}, {0, 0}, {860, 170});
        Button("PlayNextLevelButton", tutorialNormal->transform(), {0, 0}, {560, 140}, Palette::Sage(),
               NText(R::Result_TryNextLevel), next);
        auto* tutorialDone = UiKit::Box("Done", tutorial->transform(), {0.5f, 0.5f}, {0, 0}, {860, 170});
        Button("GoToTowerButton", tutorialDone->transform(), {0, 0}, {560, 140}, Palette::Sky(), NText(R::Result_GoBackToTower),
               tower);
        group->_tutorialGroup = tutorial;
        group->_tutorialButtonNormalContainer = tutorialNormal;
        group->_tutorialButtonDoneContainer = tutorialDone;
        auto* towerOnly = UiKit::Box("GoToTowerGroup", a, {0.5f, 0.5f}, {0, 0}, {860, 170});
        Button("GoToTowerButton", towerOnly->transform(), {0, 0}, {560, 140}, Palette::Sky(), NText(R::Result_GoBackToTower),
               tower);
        group->_goToTowerGroup = towerOnly;
        auto* galleryOnly = UiKit::Box("GoBackToGalleryGroup", a, {0.5f, 0.5f}, {0, 0}, {860, 170});
        Button("GoBackToGalleryButton", galleryOnly->transform(), {0, 0}, {560, 140}, Palette::Lilac(),
               NText(R::Result_GoBackToGallery), gallery);
        group->_goBackToGalleryGroup = galleryOnly;
        presenter->_actionButtonGroupController = group;

        // Share (three stars) or replay, at the card's upper right.
        auto* shareGroup = UiKit::Box("ShareOrReplay", c, {1, 1}, {-90, -250}, {130, 130});
        auto* share = shareGroup->AddComponent<ShareOrReplayButtonGroupController>();
        share->_context = ctx;
        // What is shared: the card with its ribbon.
        share->_shareRect = UiKit::Box("ShareRect", c, {0.5f, 0.5f}, {0, 40}, {960, 1520})->rectTransform();
        const Engine::Ref<ShareOrReplayButtonGroupController> s(share);
        share->_replayButton = Button("ReplayButton", shareGroup->transform(), {0, 0}, {120, 120}, Palette::Peach(), "",
                                      [s] {
                                          if (s) s->HandleClickReplayLevel();
                                      },
                                      "icon_replay")
                                   ->gameObject();
        share->_shareButton = Button("ShareButton", shareGroup->transform(), {0, 0}, {120, 120}, Palette::Sky(), "",
                                     [s] {
                                         if (s) s->HandleClickShare();
                                     },
                                     "icon_share")
                                  ->gameObject();
        // The area to share is larger than the card, so the dim layer would show around the card's
        // edges if it stayed on.
        share->_hideOnShare = {dim};
        presenter->_shareOrReplayButtonGroupController = share;

        // When the win cannot be stored: a message and the way back.
        auto* failure = UiKit::Box("FailurePanel", c, {0.5f, 0}, {0, 138}, {840, 230});
        UiKit::Panel(failure, Palette::Hex(0xF2E9DA), 40);
        auto* message = UiKit::Box("Message", failure->transform(), {0.5f, 1}, {0, -55}, {780, 100});
        UiKit::Label(message->transform(), NText(Localization::Common::Noti_TryLater), 36, Palette::Dark(), {0, 0})
            ->SetLineSpacing(1.1f);
        Button("LeaveButton", failure->transform(), {0, -50}, {420, 104}, Palette::Sky(),
               NText(Localization::Common::Button_Confirm), [ref] {
                   if (ref) ref->HandleClickLeaveAfterFailure();
               });
        presenter->_failurePanel = failure;
        // Starts hidden, since it is meant only for a win that could not be stored.
        failure->SetActive(false);
    });
}

// Stores only a builder under the name; the prefab is made when the builder runs. It has to be
// called before the screen is requested by this name.
void NonogramResultScreen::Register() {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("NonogramResultCanvas",
                                                          [] { return std::make_shared<Engine::Prefab>(CreatePrefab()); });
}

}  // namespace GameFeature::NonogramGame
