/*
 * Builds one lane object per row and per column, each with a background panel and a group of
 * number texts, then restyles them as the puzzle goes on. InstantiateClues must run first: it
 * creates the lanes, fills in their numbers and marks the layout dirty, and LayoutIfDirty places
 * the texts later. ClueLayer picks the lane and ClueLane does the drawing work, with a run index
 * being the child index under the lane's text root. Lane completion, highlighting and blinking all
 * write the alpha of the same text group, so the latest write decides what shows.
 */
#include "GameFeature.NonogramGame/ClueLayer.h"

#include "GameFeature.NonogramGame/NonogramBoardContainerMaterialSetter.h"

#include <cmath>

#include "Core/SmallNumberUtils.h"
#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "GameFeature.NonogramGame/ClueNumbers.h"
#include "GameUIBase/UiKit.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Text.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

using namespace GameBase::Nonogram;
using Engine::Color;

// The values are matched to the struct's fields by position. Five of them share one type, so a
// changed order on either side would swap colours and still compile.
ClueLaneColorSet ClueLaneColorSet::From(const ColorChipset& c) {
    return {c[ColorChip::Clue_BgNormal], c[ColorChip::Clue_BgDimmed], c[ColorChip::Clue_BgEffect],
            c[ColorChip::Clue_Normal],   c[ColorChip::Clue_Dimmed],   c.Clue_CompleteLaneClueAlpha};
}

// --- ClueLane ------------------------------------------------------------------

void ClueLane::Initialize(const ClueSizeConfig& sizeConfig, const ClueLaneColorSet& colorSet) {
    // The configuration is kept because SetClue and Layout read sizes and colours from it, so this
    // has to run before either of them.
    _sizeConfig = sizeConfig;
    _colorSet = colorSet;
    gameObject()->rectTransform()->SetSizeDelta(sizeConfig.Size);
    _background->SetPixelsPerUnitMultiplier(sizeConfig.PPUMultiplier);
    _background->SetColor(colorSet.BgNormal);
}

// Each number is appended as a new child, which makes child order the run order. Existing children
// stay, so a lane is filled once. The font size set here is provisional until Layout replaces it.
void ClueLane::SetClue(const std::vector<int>& numbers) {
    for (int n : numbers) {
        auto* go = Engine::GameObject::CreateUI("Clue", _textRoot);
        auto* t = go->AddComponent<Engine::Text>();
        t->SetText(Core::SmallNumberUtils::ToStringSmallNumber(n));
        t->SetFontSize(_sizeConfig.FontSize);
        t->SetFontStyle(Engine::FontStyle::Bold);
        t->SetAlignment(Engine::TextAnchor::MiddleCenter);
        t->SetWrap(false);
        t->SetRaycastTarget(false);
        // A zero starts in the colour a finished number gets.
        t->SetColor(n == 0 ? _colorSet.ClueDimmed : _colorSet.ClueNormal);
    }
}

int ClueLane::ClueCount() const { return static_cast<int>(_textRoot->childCount()); }

// The index must be below ClueCount. The text root may hold nothing but clue texts, since another
// child would shift the indices.
Engine::Text* ClueLane::GetClueText(int runIndex) const {
    return _textRoot->GetChild(runIndex)->gameObject()->GetComponent<Engine::Text>();
}

// With font size 40, spacing 10, right padding 10 and lengths {1, 2}, the widths are 24.808 and
// 46.408 and the total is 95.216. In a lane 200 wide nothing shrinks: the last number sits at -10
// and the first at -10 - 10 - 46.408 = -66.408.
std::vector<ClueLayoutItem> ClueLane::LayoutRow(const ClueSizeConfig& c, const std::vector<int>& textLengths) {
    const int n = static_cast<int>(textLengths.size());
    std::vector<float> widths(static_cast<std::size_t>(n));
    // The 4 is extra room beyond the padding. The max keeps an empty lane from counting a negative
    // gap.
    float total = static_cast<float>(c.PaddingRight) + static_cast<float>(std::max(n - 1, 0)) * c.Spacing + 4;
    for (int k = n - 1; k >= 0; --k) {
        // Widths are estimated from the font size, not measured. One character takes the narrow
        // factor and every other length the wide one.
        widths[static_cast<std::size_t>(k)] = c.FontSize * (textLengths[static_cast<std::size_t>(k)] == 1 ? 0.6202f : 1.1602f);
        total += widths[static_cast<std::size_t>(k)];
    }
    // The factor only shrinks. It scales padding, gaps, widths and font alike, so a crowded lane
    // keeps its proportions.
    const float f = c.Size.x < total ? c.Size.x / total : 1.0f;
    std::vector<ClueLayoutItem> items(static_cast<std::size_t>(n));
    // Positions are negative offsets from the lane's right edge. The walk goes leftwards from the
    // last number, but each item is stored under its own run index.
    float x = -f * c.PaddingRight;
    for (int k = n - 1; k >= 0; --k) {
        const float w = widths[static_cast<std::size_t>(k)];
        items[static_cast<std::size_t>(k)] = {x, f * w, f * c.FontSize};
        x -= f * c.Spacing + f * w;
    }
    return items;
}

// With font size 40, spacing 5, bottom padding 10 and two numbers, h is 44.2 and the total 107.4.
// In a lane 53.7 high the factor is 0.5, giving positions 5 and 29.6, extents of 22.1 and font
// size 20.
std::vector<ClueLayoutItem> ClueLane::LayoutColumn(const ClueSizeConfig& c, int n) {
    const float h = c.FontSize * 1.105f;
    const float total = c.Spacing * static_cast<float>(std::max(n - 1, 0)) + h * n + c.PaddingBottom + 4;
    const float f = c.Size.y < total ? c.Size.y / total : 1.0f;
    std::vector<ClueLayoutItem> items(static_cast<std::size_t>(n));
    float y = f * c.PaddingBottom;
    for (int k = 0; k < n; ++k) {
        items[static_cast<std::size_t>(k)] = {y, h * f, f * c.FontSize};
        y += (h + c.Spacing) * f;
    }
    return items;
}

// Sizes come from the stored configuration and not from the texts' current state, so repeating the
// call does not shrink them again.
void ClueLane::Layout(bool horizontal) {
    const int n = ClueCount();
    std::vector<ClueLayoutItem> items;
    if (horizontal) {
        std::vector<int> lengths;
        for (int k = 0; k < n; ++k) lengths.push_back(static_cast<int>(GetClueText(k)->text().size()));
        items = LayoutRow(_sizeConfig, lengths);
    } else {
        items = LayoutColumn(_sizeConfig, n);
    }
    for (int k = 0; k < n; ++k) {
        auto* rt = _textRoot->GetChild(k)->gameObject()->rectTransform();
        const ClueLayoutItem& it = items[static_cast<std::size_t>(k)];
        if (horizontal) {
            // Anchor and pivot share the right edge, so Position is the offset of the number's own
            // right side. Columns do the same with the bottom edge.
            rt->SetAnchorMin({1, 0.5f});
            rt->SetAnchorMax({1, 0.5f});
            rt->SetPivot({1, 0.5f});
            rt->SetAnchoredPosition({it.Position, 0});
            rt->SetSizeDelta({it.Extent, _sizeConfig.Size.y});
        } else {
            rt->SetAnchorMin({0.5f, 0});
            rt->SetAnchorMax({0.5f, 0});
            rt->SetPivot({0.5f, 0});
            rt->SetAnchoredPosition({0, it.Position});
            rt->SetSizeDelta({_sizeConfig.Size.x, it.Extent});
        }
        GetClueText(k)->SetFontSize(it.FontSize);
    }
}

void ClueLane::SetClueAlpha(float alpha) { _textCanvasGroup->SetAlpha(alpha); }

void ClueLane::SetClueCompleted(int runIndex) { GetClueText(runIndex)->SetColor(_colorSet.ClueDimmed); }

// Ends in the same colour as SetClueCompleted, reached over 0.3 s.
void ClueLane::PlayClueCompleted(int runIndex) {
    Engine::Text* t = GetClueText(runIndex);
    Engine::DOColor(*t, _colorSet.ClueDimmed, 0.3f);
}

void ClueLane::SetLaneCompleted() {
    _background->SetColor(_colorSet.BgDimmed);
    _textCanvasGroup->SetAlpha(_colorSet.CompletedLaneClueAlpha);
}

// The lane jumps to its flash look, holds it for 0.3 s and fades for 0.6 s, so after 0.9 s it
// matches what SetLaneCompleted sets at once.
void ClueLane::PlayLaneCompleted() {
    _background->SetColor(_colorSet.BgEffect);
    Engine::DOColor(*_background, _colorSet.BgDimmed, 0.6f).SetDelay(0.3f);
    _textCanvasGroup->SetAlpha(1);
    Engine::DOFade(*_textCanvasGroup, _colorSet.CompletedLaneClueAlpha, 0.6f).SetDelay(0.3f).SetEase(Engine::Ease::Linear);
    for (int k = 0; k < ClueCount(); ++k) {
        Engine::Text* t = GetClueText(k);
        // The number that finished the lane may still be running its tween from PlayClueCompleted,
        // and two tweens would then write the same colour.
        Engine::Tweens::Kill(t);
        t->SetColor(Color(1, 1, 1, 1));
        Engine::DOColor(*t, _colorSet.ClueDimmed, 0.6f).SetDelay(0.3f);
    }
}

// Alpha swings between 1 and 0.5, a quarter second each way, until StopBlinkClue ends it. Killing
// earlier tweens first keeps repeated calls from stacking.
void ClueLane::PlayBlinkClue() {
    Engine::Tweens::Kill(_textCanvasGroup);
    _textCanvasGroup->SetAlpha(1);
    Engine::DOFade(*_textCanvasGroup, 0.5f, 0.25f).SetEase(Engine::Ease::InOutExpo).SetLoops(-1, Engine::LoopType::Yoyo);
}

// Alpha ends at 1, not at the value it had before the blink.
void ClueLane::StopBlinkClue() {
    Engine::Tweens::Kill(_textCanvasGroup);
    _textCanvasGroup->SetAlpha(1);
}

void ClueLane::SetBackgroundMaterial(const GameAsset::Material* material) {
    if (_background) NonogramBoardContainerMaterialSetter::ApplyMaterial(*_background, material);
}

// --- ClueLayer -----------------------------------------------------------------

namespace {

ClueLane* MakeLane(Engine::Transform* parent, bool horizontal, const std::string& name) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    // A row hangs by its right edge and grows leftwards from the board; a column stands on its
    // bottom edge and grows upwards.
    rt->SetPivot(horizontal ? Engine::Vector2(1, 0.5f) : Engine::Vector2(0.5f, 0));
    auto* lane = go->AddComponent<ClueLane>();
    auto* bgGo = Engine::GameObject::CreateUI("Background", go->transform());
    GameUIBase::UiKit::Stretch(bgGo, {3, 3});
    lane->_background = GameUIBase::UiKit::Panel(bgGo, Color(1, 1, 1, 1), 18);
    lane->_background->SetRaycastTarget(false);
    // Created after the background so that the numbers draw over it. The canvas group sits here,
    // not on the lane, so fading the numbers leaves the background alone.
    auto* textGo = Engine::GameObject::CreateUI("Texts", go->transform());
    GameUIBase::UiKit::Stretch(textGo);
    lane->_textRoot = textGo->rectTransform();
    lane->_textCanvasGroup = textGo->AddComponent<Engine::CanvasGroup>();
    return lane;
}

}  // namespace

void ClueLayer::InstantiateClues(const LevelData& levelData, const BoardLayout& layout, const ColorChipset& chipset) {
    _layout = layout;
    const int size = levelData.Size;
    const float c = layout.GetCellSize();
    const ClueLaneColorSet colors = ClueLaneColorSet::From(chipset);
    const BoardSizeConfig& config = layout.GetBoardSizeConfig();
    for (int i = 0; i < size; ++i) {
        ClueLane* row = MakeLane(transform(), true, "Row" + std::to_string(i));
        // Lanes are centred on their cells: with cells of 100 and size 5, row 2 is at y 250, and
        // column 2 at x 250, y 500, the board's top edge.
        row->transform()->SetLocalPosition({0, c * (i + 0.5f), 0});
        row->Initialize(config.HorizontalClueSizeConfig, colors);
        row->SetClue(ClueNumbers::ForLane(levelData, Lane::Horizontal(i)));
        _horizontalClues.push_back(row);
        ClueLane* column = MakeLane(transform(), false, "Column" + std::to_string(i));
        column->transform()->SetLocalPosition({c * (i + 0.5f), c * size, 0});
        column->Initialize(config.VerticalClueSizeConfig, colors);
        column->SetClue(ClueNumbers::ForLane(levelData, Lane::Vertical(i)));
        _verticalClues.push_back(column);
    }
    auto setupStroke = [this, &chipset](Engine::Image*& image, const char* name, const ClueSizeConfig& cfg, Engine::Vector2 size,
                              Engine::Vector2 pivot) {
        // The frame is created once, hidden, and reused by later calls, which only refresh its
        // sprite, size and place.
        if (!image) {
            auto* go = Engine::GameObject::CreateUI(name, transform());
            image = go->AddComponent<Engine::Image>();
            image->SetRaycastTarget(false);
            image->SetType(Engine::Image::Type::Sliced);
            image->SetColor(chipset[ColorChip::Control_CrossStroke]);
            go->SetActive(false);
        }
        image->SetSprite(cfg.StrokeSprite ? cfg.StrokeSprite : BoardArt::RingSprite());
        image->SetPixelsPerUnitMultiplier(cfg.StrokePPUMultiplier);
        auto* rt = image->gameObject()->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        // Lanes added by this call come after an existing frame, so it is moved back on top of
        // them.
        image->transform()->SetAsLastSibling();
    };
    const auto& h = config.HorizontalClueSizeConfig;
    const auto& v = config.VerticalClueSizeConfig;
    // The margin counts twice across the lane but once along it, because the edge at the board
    // stays put. A 200 by 90 row with margin 4 gets a 204 by 98 frame.
    setupStroke(_horizontalStroke, "RowFocus", h, {h.Size.x + h.StrokeMargin, h.Size.y + 2.0f * h.StrokeMargin}, {1, 0.5f});
    setupStroke(_verticalStroke, "ColumnFocus", v, {v.Size.x + 2.0f * v.StrokeMargin, v.Size.y + v.StrokeMargin}, {0.5f, 0});
    _layoutDirty = true;
}

// Needs the lanes built already. For each lane, k counts its runs and doubles as the clue index,
// while done counts the filled ones.
void ClueLayer::MarkCompletedBlocks(const LevelData& levelData, const BoardModel& board) {
    for (int a = 0; a < 2; ++a)
        for (int i = 0; i < levelData.Size; ++i) {
            const Lane lane = a == 0 ? Lane::Horizontal(i) : Lane::Vertical(i);
            int k = 0, done = 0;
            for (LaneSpan span : levelData.EachBlocksOfLane(lane)) {
                if (BoardModelExtension::IsPositive(board, lane, span)) {
                    SetClueCompleted(lane, k);
                    ++done;
                }
                ++k;
            }
            // With two runs and one filled, 1 differs from 2 and the lane stays open. A lane that
            // yields no runs compares 0 with 0 and is complete from the start.
            if (done == k) Complete(lane, false);
        }
}

ClueLane* ClueLayer::GetClueLane(Lane lane) const {
    const auto& list = lane.IsHorizontal() ? _horizontalClues : _verticalClues;
    // An index outside the built lanes throws std::out_of_range.
    return list.at(static_cast<std::size_t>(lane.Index));
}

void ClueLayer::Complete(Lane lane, bool playAnimation) {
    if (playAnimation) GetClueLane(lane)->PlayLaneCompleted();
    else GetClueLane(lane)->SetLaneCompleted();
}

// Both frames must exist, so InstantiateClues has to come first. The positions use the same centre
// formulas as the lanes.
void ClueLayer::ShowStrokesForCoord(Coord coord) {
    const float c = _layout.GetCellSize();
    _horizontalStroke->gameObject()->SetActive(true);
    _verticalStroke->gameObject()->SetActive(true);
    _horizontalStroke->transform()->SetLocalPosition({0, (coord.Y + 0.5f) * c, 0});
    _verticalStroke->transform()->SetLocalPosition({(coord.X + 0.5f) * c, c * _layout.Size(), 0});
}

void ClueLayer::HideStrokes() {
    // The null checks allow this call before any frame has been created.
    if (_horizontalStroke) _horizontalStroke->gameObject()->SetActive(false);
    if (_verticalStroke) _verticalStroke->gameObject()->SetActive(false);
}

void ClueLayer::StartHighlightLane(Lane lane) {
    for (ClueLane* l : _horizontalClues) l->SetClueAlpha(0.3f);
    for (ClueLane* l : _verticalClues) l->SetClueAlpha(0.3f);
    // Comes last because the loops above have dimmed this lane too.
    GetClueLane(lane)->SetClueAlpha(1);
}

// Every lane goes to full alpha, whatever it had before the highlight.
void ClueLayer::StopHighlightLane() {
    for (ClueLane* l : _horizontalClues) l->SetClueAlpha(1);
    for (ClueLane* l : _verticalClues) l->SetClueAlpha(1);
}

void ClueLayer::PlayBlink() {
    for (ClueLane* l : _horizontalClues) l->PlayBlinkClue();
    for (ClueLane* l : _verticalClues) l->PlayBlinkClue();
}

void ClueLayer::StopBlink() {
    for (ClueLane* l : _horizontalClues) l->StopBlinkClue();
    for (ClueLane* l : _verticalClues) l->StopBlinkClue();
}

void ClueLayer::SetBackgroundMaterial(const GameAsset::Material* material) {
    for (ClueLane* l : _horizontalClues) l->SetBackgroundMaterial(material);
    for (ClueLane* l : _verticalClues) l->SetBackgroundMaterial(material);
}

void ClueLayer::LayoutIfDirty() {
    // Runs at each late update, so the flag limits the work to once per build. A direct call
    // places the numbers sooner, and the next update then does nothing.
    if (!_layoutDirty) return;
    _layoutDirty = false;
    for (ClueLane* l : _horizontalClues) l->Layout(true);
    for (ClueLane* l : _verticalClues) l->Layout(false);
}

}  // namespace GameFeature::NonogramGame
