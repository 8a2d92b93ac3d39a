/*
 * Keeps one colour per chip in a fixed array indexed by the enum value, and paints bound graphics
 * from it. Reads and writes both check the index first, and binders go through the same checked
 * read.
 */
#include "GameFeature.NonogramGame/ColorChip.h"

#include "Core/Exceptions.h"
#include "engine/UI/Graphic.h"

namespace GameFeature::NonogramGame {

ColorChipset::ColorChipset() {
    _colors.fill(Engine::Color(0, 0, 0, 0));
    const Engine::Color magenta(1, 0, 1, 1);
    Set(ColorChip::Board_CellFocusIdle, magenta);
    Set(ColorChip::Clue_BgDimmed, magenta);
    Set(ColorChip::Clue_Dimmed, magenta);
}

const Engine::Color& ColorChipset::operator[](ColorChip chip) const {
    const auto i = static_cast<unsigned>(chip);
    if (i >= static_cast<unsigned>(ChipCount)) throw Core::ArgumentOutOfRangeException("colorChip", static_cast<int>(i));
    return _colors[i];
}

void ColorChipset::Set(ColorChip chip, Engine::Color color) {
    const auto i = static_cast<unsigned>(chip);
    if (i >= static_cast<unsigned>(ChipCount)) throw Core::ArgumentOutOfRangeException("colorChip", static_cast<int>(i));
    _colors[i] = color;
}

void ColorChipBinder::Apply(const ColorChipset& chipset) const {
    for (const ColorChipBinding& b : Bindings) {
        // The lookup comes before the null test, so a chip out of range throws even when its
        // binding has no graphic.
        const Engine::Color& c = chipset[b.Chip];
        if (b.Graphic) b.Graphic->SetColor(c);
    }
}

}  // namespace GameFeature::NonogramGame
