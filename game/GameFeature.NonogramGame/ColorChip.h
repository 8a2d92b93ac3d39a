#pragma once
// The colours of the puzzle screen, one per role ("chip"), carried by the board skin's
// chipset, and the binders that pair screen graphics with chips. Colours are applied
// once, when a screen part is made.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Graphic;
}

namespace GameFeature::NonogramGame {

enum class ColorChip : std::uint8_t {
    Ribbon_ThemeTitle = 0, Ribbon_RibbonTitle = 1, Ribbon_Normal = 2, Ribbon_Shade1 = 3, Ribbon_Shade2 = 4,
    Mistake_Bg = 5, Mistake_Label = 6, Mistake_Value = 7,
    Board_Container = 8, Board_Board = 9, Board_GridNormal = 10, Board_GridBold = 11, Board_CellO = 12,
    Board_CellX = 13, Board_CellError = 14, Board_CellFocus = 15, Board_LineIndicator = 16,
    Clue_BgNormal = 17, Clue_BgEffect = 18, Clue_Normal = 19, Clue_Dimmed = 20,
    Hint_Cell = 21, Hint_Icon = 22,
    Control_ControlO = 23, Control_ControlX = 24, Control_ToggleContainer = 25, Control_ToggleSlotIcon = 26,
    Control_ToggleControl = 27, Control_ToggleShade = 28, Control_ToggleShadow = 29, Control_CrossNormal = 30,
    Control_CrossPressed = 31, Control_CrossStroke = 32, Control_PushControl = 33, Control_PushControlShade = 34,
    Control_PushControlO = 35, Control_PushControlX = 36,
    Reward_Container = 37, Reward_Slot = 38, Reward_Tada = 39,
    Action_HintButtonText = 40,
    Board_LaneCompleteEffect_Positive = 41, Board_LaneCompleteEffect_Negative = 42,
    Clue_BgDimmed = 43, Board_CellFocusIdle = 44,
};

// Marks the parts of the screen that take their colours from the chipset.
class IColorChipsetChangeListener {
public:
    virtual ~IColorChipsetChangeListener() = default;
};

class ColorChipset {
public:
    static constexpr int ChipCount = 45;

    // A new chipset: Board_CellFocusIdle, Clue_BgDimmed and Clue_Dimmed magenta, every
    // other colour (0, 0, 0, 0), the completed-lane clue alpha 0.3.
    ColorChipset();

    // The colour of the chip; a value outside the chips throws
    // Core::ArgumentOutOfRangeException ("colorChip").
    const Engine::Color& operator[](ColorChip chip) const;
    void Set(ColorChip chip, Engine::Color color);

    bool Board_Container_UseMultiply = false;
    float Clue_CompleteLaneClueAlpha = 0.3f;

private:
    std::array<Engine::Color, ChipCount> _colors;
};

struct ColorChipBinding {
    ColorChip Chip = ColorChip::Ribbon_ThemeTitle;
    Engine::Graphic* Graphic = nullptr;
};

// Colours its graphics from a chipset, in binding order, through each graphic's own
// colour setter.
class ColorChipBinder : public Engine::Component {
public:
    std::vector<ColorChipBinding> Bindings;
    void Apply(const ColorChipset& chipset) const;
};

}  // namespace GameFeature::NonogramGame
