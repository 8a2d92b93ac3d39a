/*
 * Builds board skins in code from one accent colour each and hands them out through a cache. Get
 * turns a key into an accent and a day or night flag, Make blends that accent with cream, dark and
 * white into the background and the chips, and the result goes into the key's slot. The cache
 * belongs to the current Engine::Runtime, so later calls there return the same object. Callers
 * receive it as const because they share it.
 */
#include "GameFeature.NonogramGame/NonogramSkin.h"

#include <array>

#include "GameUIBase/UiKit.h"
#include "engine/Core/Runtime.h"

namespace GameFeature::NonogramGame {

namespace {

using GameUIBase::Palette;
using Engine::Color;

// Blends each channel linearly, alpha included: t = 0 gives a and t = 1 gives b. A channel going
// from 0.2 to 1.0 at t = 0.15 comes out as 0.2 + 0.8 * 0.15 = 0.32. t is not clamped.
Color Mix(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

// The night flag changes just the background and the board container; the other chips follow from
// the accent and the palette alike for day and night.
std::shared_ptr<NonogramSkin> Make(GameBase::NonogramSkinKey key, Color accent, bool night) {
    auto s = std::make_shared<NonogramSkin>();
    s->Key = key;
    const Color cream = Palette::Cream(), dark = Palette::Dark(), white(1, 1, 1, 1);
    // At night the top is pulled further towards dark (55%) than the bottom (25%). By day the top
    // stays near the accent with 15% white, and the bottom is mostly cream at 70%.
    s->BgTop = night ? Mix(accent, dark, 0.55f) : Mix(accent, white, 0.15f);
    s->BgBottom = night ? Mix(accent, dark, 0.25f) : Mix(accent, cream, 0.7f);
    ColorChipset& c = s->ColorChipset;
    // c refers to the chipset inside the new skin, so each call writes straight into the object
    // that is returned.
    auto set = [&c](ColorChip chip, Color color) { c.Set(chip, color); };
    set(ColorChip::Ribbon_ThemeTitle, dark);
    set(ColorChip::Ribbon_RibbonTitle, white);
    set(ColorChip::Ribbon_Normal, Mix(accent, dark, 0.15f));
    set(ColorChip::Ribbon_Shade1, Mix(accent, dark, 0.35f));
    set(ColorChip::Ribbon_Shade2, Mix(accent, dark, 0.5f));
    set(ColorChip::Mistake_Bg, WithAlpha(cream, 0.92f));
    set(ColorChip::Mistake_Label, dark);
    set(ColorChip::Mistake_Value, Palette::Rose());
    set(ColorChip::Board_Container, WithAlpha(Mix(cream, accent, 0.25f), 0.96f));
    set(ColorChip::Board_Board, Mix(cream, white, 0.4f));
    set(ColorChip::Board_GridNormal, Mix(cream, dark, 0.18f));
    set(ColorChip::Board_GridBold, Mix(cream, dark, 0.45f));
    set(ColorChip::Board_CellO, Mix(Palette::Outline(), accent, 0.12f));
    set(ColorChip::Board_CellX, Mix(accent, dark, 0.35f));
    set(ColorChip::Board_CellError, Palette::Rose());
    set(ColorChip::Board_CellFocus, Palette::Rose());
    set(ColorChip::Board_CellFocusIdle, Palette::Gold());
    set(ColorChip::Board_LineIndicator, WithAlpha(accent, 0.28f));
    set(ColorChip::Board_LaneCompleteEffect_Positive, WithAlpha(Palette::Gold(), 0.8f));
    set(ColorChip::Board_LaneCompleteEffect_Negative, WithAlpha(white, 0.8f));
    set(ColorChip::Clue_BgNormal, WithAlpha(Mix(cream, white, 0.3f), 0.95f));
    set(ColorChip::Clue_BgDimmed, WithAlpha(Mix(cream, accent, 0.2f), 0.7f));
    set(ColorChip::Clue_BgEffect, Mix(accent, white, 0.35f));
    set(ColorChip::Clue_Normal, dark);
    set(ColorChip::Clue_Dimmed, Mix(dark, cream, 0.6f));
    set(ColorChip::Hint_Cell, WithAlpha(Palette::Sage(), 0.8f));
    set(ColorChip::Hint_Icon, Palette::Gold());
    set(ColorChip::Control_ControlO, Mix(Palette::Outline(), accent, 0.12f));
    set(ColorChip::Control_ControlX, Mix(accent, dark, 0.35f));
    set(ColorChip::Control_ToggleContainer, WithAlpha(cream, 0.95f));
    set(ColorChip::Control_ToggleSlotIcon, Mix(dark, cream, 0.55f));
    set(ColorChip::Control_ToggleControl, white);
    set(ColorChip::Control_ToggleShade, Mix(cream, dark, 0.15f));
    set(ColorChip::Control_ToggleShadow, WithAlpha(dark, 0.18f));
    set(ColorChip::Control_CrossNormal, WithAlpha(cream, 0.95f));
    set(ColorChip::Control_CrossPressed, Mix(accent, dark, 0.25f));
    set(ColorChip::Control_CrossStroke, Palette::Gold());
    set(ColorChip::Control_PushControl, WithAlpha(cream, 0.95f));
    set(ColorChip::Control_PushControlShade, Mix(cream, dark, 0.15f));
    set(ColorChip::Control_PushControlO, Mix(Palette::Outline(), accent, 0.12f));
    set(ColorChip::Control_PushControlX, Mix(accent, dark, 0.35f));
    set(ColorChip::Reward_Container, WithAlpha(cream, 0.95f));
    set(ColorChip::Reward_Slot, Mix(cream, accent, 0.3f));
    set(ColorChip::Reward_Tada, Palette::Gold());
    set(ColorChip::Action_HintButtonText, dark);
    c.Clue_CompleteLaneClueAlpha = 0.45f;
    // Has to come after the general list, because it sets Board_Container a second time. An accent
    // channel of 0.5 gives 1 - 0.5 * 0.3 = 0.85 here.
    if (!night) {
        // Day skins glaze the background behind the board instead of covering it: the
        // container multiplies, so its colour is a light tint of the accent.
        c.Board_Container_UseMultiply = true;
        set(ColorChip::Board_Container, Mix(white, accent, 0.3f));
    }
    return s;
}

// The skins made in the current runtime.
struct SkinCache {
    // Indexed by ToIndex of the key; a null entry means that skin has not been made yet.
    std::array<std::shared_ptr<const NonogramSkin>, GameBase::NonogramSkinKeyUtils::Count> Skins;
};

}  // namespace

std::shared_ptr<const NonogramSkin> NonogramSkinCatalog::Get(GameBase::NonogramSkinKey key) {
    using K = GameBase::NonogramSkinKey;
    // Taken by reference, as is the slot below: with copies the new skin would be lost and made
    // again on every call.
    auto& cache = Engine::Runtime::Current().Get<SkinCache>().Skins;
    const int i = GameBase::NonogramSkinKeyUtils::ToIndex(key);
    // ToIndex must give 0 to Count - 1, since operator[] does not check its bounds.
    auto& slot = cache[static_cast<std::size_t>(i)];
    if (slot) return slot;
    // A key without a case below keeps these values and becomes a sky-coloured day skin.
    Color accent = Palette::Sky();
    bool night = false;
    // Keys in one case get equal colours but separate objects, each with its own Key. Premium has
    // the same lilac accent as SkyNight, yet stays a day skin and so takes the light gradient and
    // the multiplying container.
    switch (key) {
        case K::SkyDay: case K::Pool: case K::LaceBlue: case K::GinghamCheck_Blue: accent = Palette::Sky(); break;
        case K::SkyNight: accent = Palette::Lilac(); night = true; break;
        case K::SkyDawn: case K::Tropical: accent = Palette::Peach(); break;
        case K::CheckGreen: case K::Jungle: accent = Palette::Sage(); break;
        case K::CheckRed: case K::FruitApple: case K::LacePink: case K::GinghamCheck_Pink: accent = Palette::Rose(); break;
        case K::CheckYellow: case K::FruitPineapple: case K::GinghamCheck_Yellow: accent = Palette::Gold(); break;
        case K::Premium: accent = Palette::Lilac(); break;
    }
    slot = Make(key, accent, night);
    return slot;
}

}  // namespace GameFeature::NonogramGame
