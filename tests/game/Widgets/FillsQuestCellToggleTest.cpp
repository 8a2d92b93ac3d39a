// The info fills, the quest cell's looks and message bubble, and the toggle button that
// changes only when its owner confirms.
#include "CurrencyFixture.h"

#include "Core/Exceptions.h"
#include "GameAsset/Catalogs.h"
#include "GameData/Texts.h"
#include "GameUIBase/InfoFills.h"
#include "GameUIBase/MoneyWidgets.h"
#include "GameUIBase/QuestCell.h"
#include "GameUIBase/ToggleButton.h"
#include "GameUIBase/UiKit.h"
#include "Localization/Formatter.h"
#include "Localization/TextKeys.h"
#include "engine/Core/PlayerPrefs.h"
#include "engine/Platform/SystemLanguage.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

using namespace GameUIBase;

namespace CurrencyTest {
namespace {

// Each test wires a widget by hand: it puts the component on a UI object under the fixture's
// Canvas, fills its reference fields, calls a load or state method, and reads back colours,
// sprites, texts and active flags. Most results are there as soon as the call returns. The quest
// cell's message bubble is different: a pop is only reserved by the call and appears on a later
// frame, so that test steps Frames before it looks. The toggle hands each click to its owner and
// changes its look only through the receiver it passes along.
class FillsTest : public CurrencyFixture {
protected:
    void SetUp() override {
        CurrencyFixture::SetUp();
        // A new preference store for every test keeps values saved by one test from reaching the
        // next, and the fixed language keeps the texts independent of the machine.
        Engine::PlayerPrefs::Use(std::make_shared<Engine::PreferenceStore>());
        Engine::SystemLocale::SetLanguageOverride(Engine::SystemLanguage::English);
    }
    // Passing false for active lets a test add a component and fill its fields before the object
    // first becomes active.
    Engine::GameObject* Object(const char* name, bool active = true) {
        auto* go = Engine::GameObject::CreateUI(name, Canvas);
        go->SetActive(active);
        return go;
    }
    Engine::Text* TextOn(const char* name) { return Object(name)->AddComponent<Engine::Text>(); }
};

TEST_F(FillsTest, CatColoursMoneyAndOwnershipSwitches) {
    GameData::CatColorScheme scheme;
    scheme.InteriorWall = Engine::Color(0.1f, 0.2f, 0.3f, 1);
    scheme.RibbonFront = Engine::Color(0.9f, 0.5f, 0.4f, 1);
    auto* wall = Object("Wall")->AddComponent<Engine::Image>();
    auto* ribbon = Object("Ribbon")->AddComponent<Engine::Image>();
    auto* colors = Object("Colors")->AddComponent<CatColorSchemeFill>();
    // Each link ties a colour key to the image that takes that colour. The two scheme colours
    // differ, so swapped links would fail.
    colors->ColorLinks = {{GameData::CatColorKey::InteriorWall, wall}, {GameData::CatColorKey::RibbonFront, ribbon}};
    colors->LoadContents(scheme);
    EXPECT_EQ(wall->color(), scheme.InteriorWall);
    EXPECT_EQ(ribbon->color(), scheme.RibbonFront);

    auto catalog = std::make_shared<GameAsset::CurrencyIconCatalog>();
    catalog->_goldIcon = UiKit::Sprite("icon_gold");
    catalog->_pencilIcon = UiKit::Sprite("icon_pencil");
    auto* money = Object("Money")->AddComponent<MoneyFill>();
    money->_currencyIcon = Object("Icon")->AddComponent<Engine::Image>();
    money->_amountText = TextOn("Amount");
    money->_currencyIconCatalog = catalog;
    // The catalog holds a gold and a pencil icon, so the pencil icon can only come from the
    // currency of the Money value.
    money->LoadContents(GameBase::Money(GameBase::Pencil(12)));
    EXPECT_EQ(money->_currencyIcon->sprite(), catalog->_pencilIcon);
    EXPECT_EQ(money->_amountText->text(), "12");

    Engine::GameObject* thumbObject = Object("Thumb");
    // The Image goes on before the fill because the fill picks up the image of its own object;
    // nothing assigns _image here.
    thumbObject->AddComponent<Engine::Image>();
    auto* thumb = thumbObject->AddComponent<InteriorThumbnailFill>();
    ASSERT_NE(thumb->_image, nullptr) << "takes the image of its own object";
    thumb->SetState(InteriorOwnState::Locked);
    EXPECT_EQ(thumb->_image->color(), Engine::Color(218 / 255.0f, 136 / 255.0f, 87 / 255.0f, 1.0f));
    thumb->SetState(InteriorOwnState::Owned);
    EXPECT_EQ(thumb->_image->color(), Engine::Color::white());
    // A value outside the handled states throws instead of leaving the previous tint in place.
    EXPECT_THROW(thumb->SetState(static_cast<InteriorOwnState>(5)), Core::ArgumentOutOfRangeException);

    auto* switcher = Object("Switcher")->AddComponent<InteriorOwnStateSwitcher>();
    Engine::GameObject* notOwned = Object("NotOwned");
    Engine::GameObject* unlocked = Object("Unlocked");
    // The last member inverts the condition. The first object shows for every state but Owned, the
    // second only for Unlocked, so Unlocked shows both and Owned shows neither.
    switcher->_objectAndConditions = {{notOwned, nullptr, InteriorOwnState::Owned, true},
                                      {unlocked, nullptr, InteriorOwnState::Unlocked, false}};
    const struct {
        InteriorOwnState State;
        bool NotOwned, Unlocked;
    } cases[] = {{InteriorOwnState::Locked, true, false}, {InteriorOwnState::Unlocked, true, true}, {InteriorOwnState::Owned, false, false}};
    for (const auto& c : cases) {
        switcher->LoadContents(c.State);
        EXPECT_EQ(notOwned->activeSelf(), c.NotOwned) << static_cast<int>(c.State);
        EXPECT_EQ(unlocked->activeSelf(), c.Unlocked) << static_cast<int>(c.State);
    }
}

TEST_F(FillsTest, QuestCellLooksAndItsMessageBubble) {
    // The root starts inactive so that the cell's references are set before SetActive(true) runs
    // its start-up. The bubble object is made active, so finding it hidden afterwards shows that
    // the start-up hid it.
    Engine::GameObject* root = Object("QuestCell", false);
    auto* cell = root->AddComponent<QuestCell>();
    cell->_messageBubble = Object("Bubble");
    cell->_messageText = TextOn("Message");
    cell->_progressContainer = Object("Progress");
    cell->_progressText = TextOn("ProgressText");
    cell->_highlightEffect = Object("Highlight");
    cell->_fulfilledBadge = Object("Badge");
    cell->_iconMission = Object("IconMission");
    cell->_iconMissionAccept = Object("IconAccept");
    cell->_iconNewCat = Object("IconNewCat");
    cell->_inner = Object("Inner")->AddComponent<Engine::Image>();
    root->SetActive(true);
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "hidden when the cell is made";

    const auto cat = GameBase::CatType::Rock;
    const std::string name = GameData::Texts::GetCatName(cat);
    // The progress text changes within the call, but a bubble would need a frame, so one is
    // stepped before checking that none came.
    cell->ShowMission(cat, {2, 3}, false);
    Frames(1);
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "2 / 3 without force pops nothing";
    EXPECT_EQ(cell->_progressText->text(), "2 / 3");
    EXPECT_FALSE(cell->_fulfilledBadge->activeSelf());
    EXPECT_TRUE(cell->_iconMission->activeSelf());
    EXPECT_FALSE(cell->_iconNewCat->activeSelf());

    cell->ShowMission(cat, {2, 3}, true);
    Frames(1);
    EXPECT_TRUE(cell->_messageBubble->activeSelf());
    EXPECT_EQ(cell->_messageText->text(),
              Localization::Formatter::Format(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_Mission_InProgress), name));
    // The comparison above would still hold if the format had no place for the name, so the name
    // is looked for separately.
    EXPECT_NE(cell->_messageText->text().find(name), std::string::npos);

    // The block is set before the step from 2 / 3 to 3 / 3. Reaching the goal updates text, badge
    // and highlight at once, while the message stays reserved.
    cell->SetMessagePopBlock(true);
    cell->IncreaseMissionProgressWithAnimation();
    EXPECT_EQ(cell->_progressText->text(), "3 / 3");
    EXPECT_TRUE(cell->_fulfilledBadge->activeSelf());
    EXPECT_TRUE(cell->_highlightEffect->activeSelf());
    Frames(3);
    EXPECT_FALSE(cell->_messageBubble->activeSelf()) << "held while pops are blocked";
    EXPECT_TRUE(cell->MessagePopReserved());
    cell->SetMessagePopBlock(false);
    Frames(1);
    EXPECT_TRUE(cell->_messageBubble->activeSelf()) << "shown on the first frame after the block";
    EXPECT_EQ(cell->_messageText->text(),
              Localization::Formatter::Format(GameData::Texts::Get(Localization::TowerWidget::QuestWidget_Mission_Completable), name));

    int clicks = 0;
    cell->OnClickActionButton.AddListener([&] { ++clicks; });
    cell->HandleOnClickCell();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(cell->_messageBubble->activeSelf());

    // This replaces the mission look: the progress goes away, the icon changes, and the bubble
    // pops without a force flag.
    cell->ShowNewCat();
    Frames(1);
    EXPECT_TRUE(cell->_iconNewCat->activeSelf());
    EXPECT_FALSE(cell->_progressContainer->activeSelf());
    EXPECT_EQ(cell->_messageText->text(), GameData::Texts::Get(Localization::TowerWidget::QuestWidget_NewCat));
    EXPECT_EQ(cell->_inner->color(), Engine::Color(1.0f, 221 / 255.0f, 131 / 255.0f, 1.0f));
}

TEST_F(FillsTest, TheToggleChangesOnlyWhenItsOwnerConfirms) {
    Engine::GameObject* root = Object("Toggle");
    auto* toggle = root->AddComponent<ToggleButton>();
    toggle->_buttonImage = root->AddComponent<Engine::Image>();
    toggle->_onState.ButtonSprite = UiKit::Sprite("toggle_on");
    toggle->_offState.ButtonSprite = UiKit::Sprite("toggle_off");
    // With one sprite for both states, the sprite check at the end would prove nothing.
    ASSERT_NE(toggle->_onState.ButtonSprite, toggle->_offState.ButtonSprite);
    toggle->SetState(true);

    std::vector<bool> asked;
    IToggleConfirmReceiver* receiver = nullptr;
    // The handler only records the request and keeps the receiver, so the test can confirm later.
    // The receiver is null until the first click, and the ASSERT after that click stops the test
    // before a null one is used.
    toggle->SetOnClick([&](bool requested, IToggleConfirmReceiver& r) {
        asked.push_back(requested);
        receiver = &r;
    });
    toggle->HandleClick();
    ASSERT_EQ(asked, std::vector<bool>{false}) << "clicking an on toggle asks for off";
    EXPECT_TRUE(toggle->ShownState()) << "unconfirmed, it stays on";
    // Confirm takes the state to show, not a yes or no: true leaves an on toggle on, and false
    // turns it off.
    receiver->Confirm(true);
    EXPECT_TRUE(toggle->ShownState()) << "confirming the state shown does nothing";
    receiver->Confirm(false);
    EXPECT_FALSE(toggle->ShownState());
    EXPECT_EQ(toggle->_buttonImage->overrideSprite(), toggle->_offState.ButtonSprite);
    // The request is the opposite of the state shown, so the toggle, now off, asks for on.
    toggle->HandleClick();
    EXPECT_EQ(asked.back(), true);
}

}  // namespace
}  // namespace CurrencyTest
