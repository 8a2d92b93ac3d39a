/*
 * Animates and fills the toast card. The pose is a pure function of time: Update adds the frame's
 * time to the stored one and passes it to Evaluate, which places the card, sets its alpha and
 * marks the end. LoadContents fills the texts and colours separately and needs both tables, which
 * the registered template sets on the component. Whoever shows the toast watches IsFinished and
 * destroys it, since nothing here does.
 */
#include "GameFeature.Achievement/AchievementToast.h"

#include <algorithm>

#include "CoreScene/LayerIndex.h"
#include "GameData/Tables.h"
#include "GameFeature.Achievement/AchievementCardThemeTable.h"
#include "GameFeature.Achievement/AchievementUtils.h"
#include "GameUIBase/UiKit.h"
#include "engine/Assets/Addressables.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"

namespace GameFeature::Achievement {

using GameUIBase::Palette;
using GameUIBase::UiKit;

namespace {
// Heights are measured from the top edge of the screen, where negative is down. With a centred
// pivot the card is 95 units to each side of its position, so 130 puts it wholly above the edge.
constexpr float CardHeight = 190, RestY = -150, HiddenY = 130;
}

void AchievementToast::LoadContents(GameBase::AchievementKey key, GameBase::AchievementStage stage) {
    const GameData::AchievementInfo& row = (*_achievementTable)[key];
    const AchievementCardTheme& theme = (*_achievementCardThemeTable)[row.CardThemeKey];
    if (_titleText) _titleText->SetText(AchievementUtils::FormatTitleText(key, stage));
    if (_conditionDescText) {
        _conditionDescText->SetText(AchievementUtils::FormatConditionText(row, stage));
        _conditionDescText->SetColor(theme.ConditionDescColor);
    }
    if (_iconBG) _iconBG->SetColor(theme.CellColor);
    if (_icon) {
        // A theme icon that gives no sprite leaves the template's trophy in place.
        if (auto sprite = UiKit::Sprite(theme.CellIcon)) _icon->SetSprite(sprite);
    }
}

// Also moves the stored time, so Update carries on from whatever time was posed last. At 0.15 s, k
// is 0.5 and eased is 0.75, so y is 130 - 280 * 0.75 = -80. At 2.85 s the fade is half done and
// alpha is 0.5. From 3.0 s on the toast is finished.
void AchievementToast::Evaluate(float t) {
    _time = t;
    float y = RestY, alpha = 1;
    if (t < SlideSeconds) {
        const float k = t / SlideSeconds;
        const float eased = 1 - (1 - k) * (1 - k);  // out-quad
        y = HiddenY + (RestY - HiddenY) * eased;
    } else if (t > SlideSeconds + StaySeconds) {
        alpha = std::clamp(1 - (t - SlideSeconds - StaySeconds) / FadeSeconds, 0.0f, 1.0f);
    }
    if (_card) _card->SetAnchoredPosition({0, y});
    if (_group) _group->SetAlpha(alpha);
    if (t >= SlideSeconds + StaySeconds + FadeSeconds) SetOnComplete();
}

// Unscaled time keeps the toast moving when game time is slowed or stopped. Each step asks for the
// next frame, and the requests end once the toast is finished.
void AchievementToast::Update() {
    if (IsFinished) return;
    Evaluate(_time + Engine::Time::unscaledDeltaTime());
    Engine::FrameLoop::Main().RequestFrame();
}

void AchievementToast::RegisterTemplate() {
    Engine::Addressables::RegisterBuilder<Engine::Prefab>("AchievementToast", [] {
        auto themes = std::make_shared<const AchievementCardThemeTable>();
        return std::make_shared<Engine::Prefab>(Engine::Prefab::UI("AchievementToast", [themes](Engine::GameObject& root) {
            Core::LayerIndexUtils::SetLayer(root, Core::LayerIndex::UI);
            root.AddComponent<Engine::Canvas>()->SetSortingOrder(55);  // over popups, under effects
            root.AddComponent<Engine::CanvasScaler>();
            auto* toast = root.AddComponent<AchievementToast>();
            // A plain pointer, so the table must outlive the toasts; the theme table is shared and
            // needs no such care.
            toast->_achievementTable = &GameData::Tables::Achievement();
            toast->_achievementCardThemeTable = themes;

            // Starts at the hidden height, the same pose as Evaluate(0), so the card is off screen
            // before its first update.
            auto* card = UiKit::Box("Card", root.transform(), {0.5f, 1}, {0, HiddenY}, {940, CardHeight});
            toast->_card = card->rectTransform();
            toast->_group = card->AddComponent<Engine::CanvasGroup>();
            toast->_group->SetBlocksRaycasts(false);
            UiKit::SlicedImage(card, "panel_inner", Palette::Cream(), Palette::Cream(), GameUIBase::Radii::Toast);
            auto* iconBG = UiKit::Box("IconBG", card->transform(), {0, 0.5f}, {110, 0}, {130, 130});
            toast->_iconBG = UiKit::Panel(iconBG, Palette::Rose(), 65);
            auto* icon = UiKit::Box("Icon", iconBG->transform(), {0.5f, 0.5f}, {0, 0}, {88, 88});
            toast->_icon = UiKit::Icon(icon, "icon_trophy");
            auto* title = UiKit::Box("Title", card->transform(), {0, 0.5f}, {540, 32}, {720, 70});
            toast->_titleText = UiKit::Label(title->transform(), "", 44, Palette::Dark(), {0, 0});
            toast->_titleText->SetFontStyle(Engine::FontStyle::Bold);
            toast->_titleText->SetAlignment(Engine::TextAnchor::MiddleLeft);
            auto* desc = UiKit::Box("Desc", card->transform(), {0, 0.5f}, {540, -36}, {720, 60});
            toast->_conditionDescText = UiKit::Label(desc->transform(), "", 36, Palette::Outline(), {0, 0});
            toast->_conditionDescText->SetAlignment(Engine::TextAnchor::MiddleLeft);
        }));
    });
}

}  // namespace GameFeature::Achievement
