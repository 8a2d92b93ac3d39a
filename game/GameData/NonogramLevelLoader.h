#pragma once
// Builds a level from its picture and its hint file among the built-in resources.
//
//   picture  NonogramLevels/<theme, 3 digits>_<theme name>/<theme name>_<level, 2 digits>
//   easy     the picture's address + "_Easy"
//   hints    NonogramHints/<theme, 3 digits><level, 2 digits>, easy ones + "_Easy"
//
// A hint file is a sequence of (x, y) unsigned byte pairs, the cells that start
// crossed out (a lone last byte is ignored). The easy hint file goes only with the
// easy picture and the normal one only with the normal picture.
//
// Pictures and hint files are checked before they become a level: a picture that
// is not square is refused (it would silently become another board), and so is a
// hint cell outside the board or on a cell the solution fills; both are AssetErrors
// naming the asset. Nothing is cached: every call loads again. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramThemeLevelKey.h"
#include "engine/Assets/Texture2D.h"

namespace GameData {

class NonogramLevelLoader {
public:
    using LevelTexture = std::shared_ptr<Engine::Texture2D>;
    using LevelKey = GameBase::Nonogram::NonogramThemeLevelKey;
    using LevelData = GameBase::Nonogram::LevelData;
    using Coord = GameBase::Nonogram::Coord;

    // The resource addresses of a level (no extension).
    static std::string NormalTexturePath(const LevelKey& levelKey);
    static std::string EasyTexturePath(const LevelKey& levelKey);
    static std::string HintPath(const LevelKey& levelKey, bool easyLevel);

    // The easy picture when asked for and present, else the normal one; null when
    // that is missing too.
    static LevelTexture GetLevelTexture(const LevelKey& levelKey, bool tryLoadEasyLevelFirst);
    static LevelTexture GetEasyLevelTexture(const LevelKey& levelKey);
    static LevelTexture GetNormalLevelTexture(const LevelKey& levelKey);

    // The easy level when asked for and its picture exists, else the normal level.
    // levelTexture receives the picture the level was built from. A missing normal
    // picture throws Engine::AssetError.
    static LevelData CreateLevelData(const LevelKey& levelKey, bool tryLoadEasyLevelFirst, LevelTexture& levelTexture);
    // False, with an empty level and a null picture, when there is no easy picture.
    static bool TryCreateEasyLevelData(const LevelKey& levelKey, LevelData& levelData, LevelTexture& levelTexture);
    static LevelData CreateNormalLevelData(const LevelKey& levelKey, LevelTexture& levelTexture);

    // The cells of the hint file; empty (never absent) when the file is missing or
    // has no bytes.
    static std::vector<Coord> LoadHints(const LevelKey& levelKey, bool easyLevel);
    static std::vector<Coord> ParseHints(std::span<const std::uint8_t> hintBytes);

private:
    static LevelData Build(const Engine::Texture2D& texture, std::vector<Coord> hints, const std::string& hintPath);
};

}  // namespace GameData
