#pragma once
// The clues beside each row and above each column: one ClueLane per lane, laid out at
// the first late update after building so that the numbers fit the space the board
// size allows; a number dims when its run is filled, a lane dims when it is complete,
// and the cross key's focus frames and the tutorials' highlights sit on top.
#include <array>
#include <memory>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameFeature.NonogramGame/BoardLayout.h"
#include "GameFeature.NonogramGame/ColorChip.h"
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"

namespace Engine {
class Image;
class Text;
class CanvasGroup;
class RectTransform;
}

namespace GameAsset {
class Material;
}

namespace GameFeature::NonogramGame {

class BoardModel;

struct ClueLaneColorSet {
    Engine::Color BgNormal, BgDimmed, BgEffect, ClueNormal, ClueDimmed;
    float CompletedLaneClueAlpha = 0.3f;
    static ClueLaneColorSet From(const ColorChipset& chipset);
};

// One placed number of a lane: anchored position along the lane, its extent across
// the lane's length (width of a row number, height of a column number) and font size.
struct ClueLayoutItem {
    float Position = 0;
    float Extent = 0;
    float FontSize = 0;
};

class ClueLane : public Engine::Component {
public:
    Engine::Image* _background = nullptr;
    Engine::RectTransform* _textRoot = nullptr;
    Engine::CanvasGroup* _textCanvasGroup = nullptr;

    void Initialize(const ClueSizeConfig& sizeConfig, const ClueLaneColorSet& colorSet);
    void SetClue(const std::vector<int>& numbers);
    void Layout(bool horizontal);
    void SetClueAlpha(float alpha);
    Engine::Text* GetClueText(int runIndex) const;
    int ClueCount() const;
    void SetClueCompleted(int runIndex);
    void PlayClueCompleted(int runIndex);
    void SetLaneCompleted();
    void PlayLaneCompleted();
    void PlayBlinkClue();
    void StopBlinkClue();
    // The background's material (its blending) / its own again.
    void SetBackgroundMaterial(const GameAsset::Material* material);
    void UnsetBackgroundMaterial() { SetBackgroundMaterial(nullptr); }

    // The placements of a row's numbers (from the last, nearest the board, to the first)
    // or a column's (from the first, nearest the board); textLengths are the numbers'
    // character counts in run order.
    static std::vector<ClueLayoutItem> LayoutRow(const ClueSizeConfig& config, const std::vector<int>& textLengths);
    static std::vector<ClueLayoutItem> LayoutColumn(const ClueSizeConfig& config, int count);

    const ClueLaneColorSet& ColorSet() const { return _colorSet; }

private:
    ClueSizeConfig _sizeConfig;
    ClueLaneColorSet _colorSet;
};

class ClueLayer : public Engine::Component, public IColorChipsetChangeListener {
public:
    using Lane = GameBase::Nonogram::Lane;

    Engine::Image* _horizontalStroke = nullptr;
    Engine::Image* _verticalStroke = nullptr;

    // Builds every lane (laid out at the next late update).
    void InstantiateClues(const GameBase::Nonogram::LevelData& levelData, const BoardLayout& layout,
                          const ColorChipset& chipset);
    // Marks, without animation, what a restored board already has complete.
    void MarkCompletedBlocks(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board);
    void LoadLevel(const GameBase::Nonogram::LevelData& levelData, const BoardModel& board, const BoardLayout& layout,
                   const ColorChipset& chipset) {
        InstantiateClues(levelData, layout, chipset);
        MarkCompletedBlocks(levelData, board);
    }
    ClueLane* GetClueLane(Lane lane) const;
    void SetClueCompleted(Lane lane, int runIndex) { GetClueLane(lane)->SetClueCompleted(runIndex); }
    void PlayClueCompleted(Lane lane, int runIndex) { GetClueLane(lane)->PlayClueCompleted(runIndex); }
    void Complete(Lane lane, bool playAnimation);
    void ShowStrokesForCoord(GameBase::Nonogram::Coord coord);
    void HideStrokes();
    void StartHighlightLane(Lane lane);
    void StopHighlightLane();
    void PlayBlink();
    void StopBlink();
    // Every lane's background gets the material / its own again.
    void SetBackgroundMaterial(const GameAsset::Material* material);
    void UnsetBackgroundMaterial() { SetBackgroundMaterial(nullptr); }
    bool IsLayoutDirty() const { return _layoutDirty; }
    // Lays the lanes out now when building left them dirty (the late update does this).
    void LayoutIfDirty();

protected:
    void LateUpdate() override { LayoutIfDirty(); }

private:
    std::vector<ClueLane*> _horizontalClues, _verticalClues;
    BoardLayout _layout;
    bool _layoutDirty = false;
};

}  // namespace GameFeature::NonogramGame
