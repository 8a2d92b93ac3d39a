/*
 * Builds the letter popup as a prefab in code and registers it under an address. Register stores a
 * builder, and each build calls LetterPrefab, which lays out the titled card, both pages, the
 * reward box and the two buttons. Small helpers make the ruled stroke, the paragraphs and the
 * pages. While building, it fills the presenter's public fields with the objects it makes, and the
 * button handlers call back into that presenter. Sibling order follows creation order, so the
 * order of the calls decides what is drawn in front.
 */
#include "GameFeature.DevelopersLetter/DevelopersLetterTemplates.h"

#include <string>

#include "FrameworkScene/InjectTargetList.h"
#include "FrameworkScene/PopupConfig.h"
#include "FrameworkScene/PopupExits.h"
#include "GameData/Texts.h"
#include "GameFeature.DevelopersLetter/DevelopersLetterPresenter.h"
#include "GameUIBase/FrameworkTemplates.h"
#include "GameUIBase/UiKit.h"
#include "Localization/TextKeys.h"
#include "engine/Assets/Addressables.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace GameFeature::DevelopersLetter {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using GameUIBase::ButtonSize;
using GameUIBase::Palette;
using GameUIBase::UiKit;
using Keys = Localization::DevelopersLetter;

// The 700 of text width leaves a margin of 60 on either side of the 820 page.
constexpr float PageWidth = 820, PageHeight = 1240;
constexpr float TextWidth = 700;

// The ruled line: a thin stroke across the page's writing width.
std::shared_ptr<Engine::Prefab> LineTemplate() {
    return std::make_shared<Engine::Prefab>(Engine::Prefab::UI("Line", [](GameObject& root) {
        auto* rt = root.rectTransform();
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetPivot({0.5f, 0.5f});
        // At 720 wide, the stroke reaches 10 past the text on both sides.
        rt->SetSizeDelta({TextWidth + 20, 3});
        UiKit::Panel(&root, Palette::Hex(0x9EC5E6, 0.8f), 0)->SetRaycastTarget(false);
    }));
}

// A paragraph on the page: its own object holds the text, top-aligned and wrapped.
Engine::Text* Paragraph(Engine::Transform* page, float y, float height, Localization::TextKey key, float size,
                        Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft) {
    GameObject* box = UiKit::Box("Paragraph", page, {0.5f, 1}, {0, y}, {TextWidth, height});
    // With the pivot on the top edge, y places the top of the box and the height extends
    // downwards. The first paragraph of page one starts at -70 and is 230 high, so it ends at
    // -300, 20 above the next one at -320.
    box->rectTransform()->SetPivot({0.5f, 1});
    auto* text = box->AddComponent<Engine::Text>();
    text->SetText(GameData::Texts::Get(key));
    text->SetFontSize(size);
    text->SetColor(Palette::Dark());
    text->SetAlignment(alignment);
    text->SetWrap(true);
    text->SetLineSpacing(1.35f);
    // Text takes no pointer hits, so it can't block a button it overlaps.
    text->SetRaycastTarget(false);
    return text;
}

// Both pages get the same anchor, offset and size, so they cover each other exactly and sibling
// order alone decides which one is seen.
Engine::RectTransform* Page(const char* name, Engine::Transform* parent, Engine::Color paper) {
    GameObject* page = UiKit::Box(name, parent, {0.5f, 0.5f}, {0, -40}, {PageWidth, PageHeight});
    UiKit::Panel(page, paper, 28);
    return page->rectTransform();
}

// Stretched over the whole page, so the zero size given to the box doesn't matter. Call it before
// adding the page's paragraphs: as an earlier sibling, it keeps the ruled lines behind the text.
Engine::Transform* LineParent(Engine::Transform* page) {
    GameObject* lines = UiKit::Box("Lines", page, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiKit::Stretch(lines);
    return lines->transform();
}

Engine::Prefab LetterPrefab(std::weak_ptr<Framework::SystemContainer> weakSystem, float seconds) {
    return Engine::Prefab::UI(DevelopersLetterTemplates::Address, [weakSystem, seconds](GameObject& root) {
        // The lambda holds the container weakly, so a registered prefab doesn't keep it alive. The
        // result is null once the container is gone, and is passed on below as it is.
        const std::shared_ptr<Framework::SystemContainer> system = weakSystem.lock();
        const auto titled = GameUIBase::FrameworkTemplates::AddTitledPanel(root, {940, 1560}, GameData::Texts::Get(Keys::Title));
        GameObject* panel = titled.Panel;
        Engine::Text* title = titled.Title;
        // Long titles shrink to one line.
        title->SetResizeTextForBestFit(true);
        // The size is fitted between 30 and 54.
        title->SetResizeTextMinSize(30);
        title->SetResizeTextMaxSize(54);

        auto* presenter = root.AddComponent<DevelopersLetterPresenter>();
        // The click handlers below capture this reference instead of the raw pointer and test it
        // before each call.
        const Engine::Ref<DevelopersLetterPresenter> ref(presenter);
        presenter->_lineTemplate = LineTemplate();

        // The second page lies behind the first (lower in sibling order).
        auto* pages = UiKit::Box("Pages", panel->transform(), {0.5f, 0.5f}, {0, -20}, {PageWidth, PageHeight});
        Engine::RectTransform* back = Page("Page2", pages->transform(), Palette::Hex(0xFFFDF6));
        Engine::RectTransform* front = Page("Page1", pages->transform(), Palette::Hex(0xFFFDF6));
        presenter->_pageFront = front;
        presenter->_pageBack = back;

        // Page one: the greeting, the picture and its caption.
        presenter->_page1LineParent = LineParent(front);
        presenter->_page1Paragraphs = {Paragraph(front, -70, 230, Keys::Page1_1, 46),
                                       Paragraph(front, -320, 230, Keys::Page1_2, 46)};
        auto* picture = UiKit::Box("Picture", front, {0.5f, 1}, {0, -790}, {520, 360});
        UiKit::Panel(picture, Palette::Peach(), 36)->SetRaycastTarget(false);
        // The icons sit at x -150, 0 and 150. The middle one is the letter, raised to 30, while
        // the hearts beside it lie at -10.
        for (int i = 0; i < 3; ++i) {
            auto* heart = UiKit::Box("Heart", picture->transform(), {0.5f, 0.5f}, {-150.0f + 150.0f * i, i == 1 ? 30.0f : -10.0f},
                                     {120, 120});
            UiKit::Icon(heart, i == 1 ? "icon_letter" : "icon_heart")->SetRaycastTarget(false);
        }
        // The caption is not added to _page1Paragraphs, so the presenter isn't given it as a
        // paragraph to rule. The signature on page two is left out of its list in the same way.
        Paragraph(front, -990, 70, Keys::PictureCaption, 36, Engine::TextAnchor::UpperCenter)->SetColor(Palette::Outline());

        // Page two: the closing words, the signature and the reward.
        presenter->_page2LineParent = LineParent(back);
        presenter->_page2Paragraphs = {Paragraph(back, -70, 320, Keys::Page2_1, 46)};
        Paragraph(back, -420, 80, Keys::From, 42, Engine::TextAnchor::UpperRight)->SetFontStyle(Engine::FontStyle::Italic);

        auto* reward = UiKit::Box("Reward", back, {0.5f, 0}, {0, 400}, {640, 180});
        UiKit::Panel(reward, Palette::Hex(0xF2C14E, 0.35f), 40)->SetRaycastTarget(false);
        // Lays out one reward as a pair around x, with the icon 60 to the left and the figure 60
        // to the right. For gold at -150 that gives -210 and -90, for pencils at 150 it gives 90
        // and 210. The label starts empty, and the pair is returned so that the presenter can be
        // given both parts.
        auto amount = [&](const char* name, float x, const char* icon) {
            auto* iconBox = UiKit::Box(std::string(name) + "Icon", reward->transform(), {0.5f, 0.5f}, {x - 60, 0}, {110, 110});
            UiKit::Icon(iconBox, icon)->SetRaycastTarget(false);
            auto* textBox = UiKit::Box(std::string(name) + "Amount", reward->transform(), {0.5f, 0.5f}, {x + 60, 0}, {130, 90});
            auto* text = UiKit::Label(textBox->transform(), "", 56, Palette::Dark(), {0, 0});
            text->SetFontStyle(Engine::FontStyle::Bold);
            return std::make_pair(iconBox, text);
        };
        auto [goldIcon, goldText] = amount("Gold", -150, "icon_gold");
        auto [pencilIcon, pencilText] = amount("Pencil", 150, "icon_pencil");
        presenter->_goldRewardText = goldText;
        presenter->_pencilRewardText = pencilText;
        // The icons themselves serve as the anchors for the earn effect.
        presenter->_goldEarnEffectAnchor = goldIcon->transform();
        presenter->_pencilEarnEffectAnchor = pencilIcon->transform();
        auto* received = UiKit::Box("ReceivedGroup", reward->transform(), {1, 1}, {-40, -30}, {90, 90});
        UiKit::Icon(received, "icon_check")->SetRaycastTarget(false);
        // Whether the check mark shows is left to the presenter, which gets the group here.
        presenter->_rewardReceivedGroup = received;

        // MakeButton fills this pointer through its out parameter, so it can be stored in the
        // presenter only after the call. The caption passed in is empty.
        Engine::Text* claimText = nullptr;
        auto* claim = UiKit::MakeButton("ClaimRewardButton", back, {0.5f, 0}, {0, 190}, {460, 140}, Palette::Sage(), "",
                                        &claimText, ButtonSize::Large);
        claim->onClick.AddListener([ref] {
            if (ref) ref->HandleOnClickClaimReward();
        });
        presenter->_rewardClaimButton = claim;
        presenter->_rewardClaimText = claimText;
        presenter->_lockedSprite = UiKit::Sprite("button_large_disabled");

        // The page turn, at the foot of the card.
        Engine::Text* turnText = nullptr;
        // The button belongs to the panel, not to a page, so it keeps its place when the pages
        // change order.
        auto* turn = UiKit::MakeButton("SwitchPageButton", panel->transform(), {0.5f, 0}, {0, 40}, {200, 96}, Palette::Sky(),
                                       "1 / 2", &turnText, ButtonSize::Small);
        // This sets the final offset, so move the button here and not in the call above.
        turn->gameObject()->rectTransform()->SetAnchoredPosition({0, 52});
        const Engine::Ref<Engine::Text> turnRef(turnText);
        turn->onClick.AddListener([ref, turnRef] {
            if (!ref) return;
            ref->SwitchPage();
            // The label is its own state: "1 / 2" becomes "2 / 2", and any other text goes back to
            // "1 / 2". The strings must match the caption the button starts with.
            if (turnRef) turnRef->SetText(turnRef->text() == "1 / 2" ? "2 / 2" : "1 / 2");
        });

        // Comes last, when the presenter handed over in the list has its template fields filled.
        GameUIBase::FrameworkTemplates::AddClosableHudPopupBehaviours(root, panel->transform(), system, seconds, {presenter});
    });
}

}  // namespace

// Only a weak reference and the animation time are captured, so the registration doesn't extend
// the container's life. Each run of the builder makes a new prefab.
void DevelopersLetterTemplates::Register(std::shared_ptr<Framework::SystemContainer> system, float popupAnimationSeconds) {
    const std::weak_ptr<Framework::SystemContainer> weakSystem = system;
    Engine::Addressables::RegisterBuilder<Engine::Prefab>(Address, [weakSystem, popupAnimationSeconds] {
        return std::make_shared<Engine::Prefab>(LetterPrefab(weakSystem, popupAnimationSeconds));
    });
}

}  // namespace GameFeature::DevelopersLetter
