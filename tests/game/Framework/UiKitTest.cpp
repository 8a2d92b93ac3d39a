// The UI kit takes its look from the built UI atlas: buttons in three sizes with their
// drawn pressed and disabled looks, and the popup card and ribbon of the global popups.
#include "FrameworkFixture.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"

namespace FrameworkTest {
namespace {

using GameUIBase::ButtonSize;
using GameUIBase::UiKit;

// Checks that buttons and global popups made through the UI kit show the expected sprites of the
// built atlas. The fixture runs Install after the base setup, and the tests compare image
// components with sprites looked up by name. The button test drives one button per size through
// normal, pressed, disabled and enabled again, with a Frame after each change so that the new look
// is applied before it is read. The popup test opens a yes/no popup and finds its parts by child
// name.
class UiKitTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Install();
    }
};

TEST_F(UiKitTest, ButtonsOfEachSizeShowTheirPressedAndDisabledLooks) {
    struct Case {
        ButtonSize Size;
        const char* Normal;
        const char* Pressed;
        const char* Disabled;
    };
    const Case cases[] = {{ButtonSize::Large, "button_large", "button_large_pressed", "button_large_disabled"},
                          {ButtonSize::Medium, "button_medium", "button_medium_pressed", "button_medium_disabled"},
                          {ButtonSize::Small, "button_small", "button_small_pressed", "button_small_disabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Normal);
        const Engine::Color sage = GameUIBase::Palette::Sage();
        Engine::Text* label = nullptr;
        auto* button = UiKit::MakeButton("Kit", PopupRoot, {0.5f, 0.5f}, {0, 0}, {400, 150}, sage, "Go", &label, c.Size);
        // The sprite, type and tint are read through Image, so the cast relies on the kit using an
        // Image as the button's target graphic.
        auto* image = static_cast<Engine::Image*>(button->targetGraphic());
        // Without this check a missing atlas could let the comparisons below pass, with two empty
        // sprites being equal.
        ASSERT_TRUE(UiKit::Sprite(c.Normal)) << "the build draws the UI atlas";
        EXPECT_EQ(image->sprite(), UiKit::Sprite(c.Normal));
        EXPECT_EQ(image->type(), Engine::Image::Type::Sliced);
        EXPECT_EQ(image->color(), sage);
        Frame();
        EXPECT_EQ(image->overrideSprite(), UiKit::Sprite(c.Normal));
        // The resting height is the reference for both the sunk label and its return after
        // release.
        const float labelY = label->gameObject()->rectTransform()->anchoredPosition().y;

        // Held down: the pressed face, the label sunk with it, no extra tint.
        Engine::Input::QueueMouseButton(0, true, {540, 960});
        Frame();
        ASSERT_TRUE(button->IsPressed());
        EXPECT_EQ(image->overrideSprite(), UiKit::Sprite(c.Pressed));
        EXPECT_LT(label->gameObject()->rectTransform()->anchoredPosition().y, labelY);
        // White multiplies without change, so the pressed look comes from the sprite and not from
        // a colour transition.
        EXPECT_EQ(image->tint(), Engine::Color::white());
        Engine::Input::QueueMouseButton(0, false, {540, 960});
        Frame();
        EXPECT_EQ(image->overrideSprite(), UiKit::Sprite(c.Normal));
        EXPECT_EQ(label->gameObject()->rectTransform()->anchoredPosition().y, labelY);

        // Disabled: the grey face drawn as it is, and the colour back when enabled again.
        button->SetInteractable(false);
        Frame();
        EXPECT_EQ(image->overrideSprite(), UiKit::Sprite(c.Disabled));
        // The image's own colour has to change as well: sage would otherwise tint the grey face.
        // The kit must remember sage to bring it back afterwards.
        EXPECT_EQ(image->color(), Engine::Color::white());
        button->SetInteractable(true);
        Frame();
        EXPECT_EQ(image->overrideSprite(), UiKit::Sprite(c.Normal));
        EXPECT_EQ(image->color(), sage);
        // Destruction takes effect with the following frame. The next size is placed at the same
        // point and must not share the press with this button.
        Engine::Destroy(button->gameObject());
        Frame();
    }
}

TEST_F(UiKitTest, TheGlobalPopupsAreDrawnWithTheKitsCardAndRibbon) {
    Framework::YesNoPopup& popup = System->GlobalPopupOpener->YesNo("Title", "Content");
    Frame();
    Engine::GameObject* root = popup.gameObject();
    auto* panel = root->transform()->Find("Panel");
    // The lookups go by child name and are fatal when they fail, because the next line
    // dereferences the result.
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->gameObject()->GetComponent<Engine::Image>()->sprite(), UiKit::Sprite("popup_frame"));
    auto* ribbon = panel->Find("Ribbon");
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->gameObject()->GetComponent<Engine::Image>()->sprite(), UiKit::Sprite("title_ribbon"));
    auto* yes = panel->Find("YesButton");
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->gameObject()->GetComponent<Engine::Image>()->sprite(), UiKit::Sprite("button_large"));
}

}  // namespace
}  // namespace FrameworkTest
