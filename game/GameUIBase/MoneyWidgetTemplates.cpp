/*
 * Builds the currency widgets in code: a shared drawing step makes an inactive pill with icon and
 * number, then each creator adds the widget and registration components, fills their fields and
 * activates the result. Activation comes last because the components read those fields as they
 * wake. The fallback pair is held under one inactive parent, so both widgets and their
 * registration start together.
 */
#include "GameUIBase/MoneyWidgetTemplates.h"

#include "GameUIBase/MoneyWidgets.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Text.h"

namespace GameUIBase {

namespace {

// Hands the creators the parts they must connect: the icon becomes the effect anchor and the
// number becomes the widget's text.
struct Drawn {
    Engine::GameObject* Root = nullptr;
    Engine::Transform* Icon = nullptr;
    Engine::Text* Number = nullptr;
};

// Built inactive so the caller sets the widget's fields before it wakes.
Drawn Draw(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position,
           const char* icon) {
    Drawn d;
    d.Root = UiKit::Box(name, parent, anchor, position, {300, 96});
    d.Root->SetActive(false);
    UiKit::Panel(d.Root, Palette::Cream(), 48);
    auto* iconBox = UiKit::Box("Icon", d.Root->transform(), {0, 0.5f}, {24, 0}, {112, 112});
    UiKit::Icon(iconBox, icon);
    d.Icon = iconBox->transform();
    auto* textBox = UiKit::Box("Number", d.Root->transform(), {0.5f, 0.5f}, {36, 0}, {200, 80});
    d.Number = UiKit::Label(textBox->transform(), "", 52, Palette::Dark(), {0, 0});
    return d;
}

}  // namespace

GoldWidget* MoneyWidgetTemplates::CreateGoldWidget(Engine::Transform* parent, Engine::Vector2 anchor,
                                                   Engine::Vector2 position,
                                                   std::shared_ptr<GameModels::DisplayValues> values) {
    Drawn d = Draw("GoldWidget", parent, anchor, position, "icon_gold");
    auto* widget = d.Root->AddComponent<GoldWidget>();
    widget->_effectAnchor = d.Icon;
    widget->Text = d.Number;
    widget->_displayValues = std::move(values);
    auto* reg = d.Root->AddComponent<MoneyWidgetRegisterBehaviour>();
    reg->_targetGoldWidget = widget;
    // GoldWidget::OnEnable returns without subscribing when it has no display values, and the
    // register behaviour skips a null target, so both must be set by now.
    d.Root->SetActive(true);
    return widget;
}

PencilWidget* MoneyWidgetTemplates::CreatePencilWidget(Engine::Transform* parent, Engine::Vector2 anchor,
                                                       Engine::Vector2 position,
                                                       std::shared_ptr<GameModels::DisplayValues> values,
                                                       std::shared_ptr<const GameModels::PencilState> pencilState) {
    Drawn d = Draw("PencilWidget", parent, anchor, position, "icon_pencil");
    // Raises the count inside its box to leave room for the timer at the pill's bottom edge.
    d.Number->rectTransform()->SetAnchoredPosition({0, 12});
    auto* timerBox = UiKit::Box("Timer", d.Root->transform(), {0.5f, 0}, {36, 18}, {200, 36});
    Engine::Text* timer = UiKit::Label(timerBox->transform(), "", 28, Palette::Outline(), {0, 0});
    auto* widget = d.Root->AddComponent<PencilWidget>();
    widget->_effectAnchor = d.Icon;
    widget->Count = d.Number;
    widget->Timer = timer;
    widget->_displayValues = std::move(values);
    widget->_pencilState = std::move(pencilState);
    auto* reg = d.Root->AddComponent<MoneyWidgetRegisterBehaviour>();
    reg->_targetPencilWidget = widget;
    d.Root->SetActive(true);
    return widget;
}

void MoneyWidgetTemplates::CreateFallbackWidgets(Engine::Transform* parent, std::shared_ptr<GameModels::DisplayValues> values,
                                                 std::shared_ptr<const GameModels::PencilState> pencilState) {
    auto* holder = Engine::GameObject::CreateUI("FallbackMoneyWidgets", parent);
    UiKit::Stretch(holder);
    // Keeps the pair asleep even after their own roots are activated below.
    holder->SetActive(false);
    auto makeFallback = [&](Drawn d) {
        auto* group = d.Root->AddComponent<Engine::CanvasGroup>();
        // Hidden by alpha rather than by deactivation, so the widgets stay enabled and keep
        // following the display values while unseen.
        group->SetAlpha(0);
        auto* controller = d.Root->AddComponent<FallbackMoneyWidgetController>();
        controller->_canvasGroup = group;
    };
    Drawn gold = Draw("FallbackGoldWidget", holder->transform(), {1, 1}, {-190, -80}, "icon_gold");
    auto* goldWidget = gold.Root->AddComponent<GoldWidget>();
    goldWidget->_effectAnchor = gold.Icon;
    goldWidget->Text = gold.Number;
    goldWidget->_displayValues = values;
    makeFallback(gold);
    // Placed 110 below the gold pill; with pills 96 high, that leaves a gap of 14.
    Drawn pencil = Draw("FallbackPencilWidget", holder->transform(), {1, 1}, {-190, -190}, "icon_pencil");
    auto* pencilWidget = pencil.Root->AddComponent<PencilWidget>();
    pencilWidget->_effectAnchor = pencil.Icon;
    pencilWidget->Count = pencil.Number;
    pencilWidget->_displayValues = values;
    // Timer stays null here, so RefreshTimer returns at once and this widget shows only its count.
    pencilWidget->_pencilState = std::move(pencilState);
    makeFallback(pencil);
    gold.Root->SetActive(true);
    pencil.Root->SetActive(true);
    // RegisterFallback finds the controllers with GetComponent on the widgets' objects, so
    // makeFallback must have run on both before the holder wakes.
    auto* reg = holder->AddComponent<FallbackMoneyWidgetRegisterBehaviour>();
    reg->_fallbackGoldWidget = goldWidget;
    reg->_fallbackPencilWidget = pencilWidget;
    holder->SetActive(true);
}

}  // namespace GameUIBase
