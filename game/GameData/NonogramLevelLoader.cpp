/*
 * Turns a level key into resource paths, loads the picture and the hint bytes found there, and
 * joins them into checked level data. The easy variant is tried first when asked for, and a
 * missing easy picture leads on to the normal one. Both variants end in Build, which refuses
 * pictures and hints that do not fit together. The functions share no state; the picture that was
 * used goes back to the caller through an output parameter.
 */
#include "GameData/NonogramLevelLoader.h"

#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "engine/Assets/AssetError.h"
#include "engine/Assets/Resources.h"
#include "engine/Assets/TextAsset.h"

namespace GameData {

using GameBase::Nonogram::CellTypeUtils;
using GameBase::Nonogram::NonogramThemeCollection;
using GameBase::Nonogram::NonogramThemeKeyUtils;
using GameBase::Nonogram::NonogramThemeLevelUtils;

std::string NonogramLevelLoader::NormalTexturePath(const LevelKey& levelKey) {
    const std::string name = NonogramThemeCollection::ToStringFast(levelKey.Theme);
    // The theme name appears twice, in the folder and in the file name, while the three-digit
    // theme number appears only in the folder.
    return "NonogramLevels/" + NonogramThemeKeyUtils::ToThreeDigits(levelKey.Theme) + "_" + name + "/" + name + "_" +
           NonogramThemeLevelUtils::ToTwoDigits(levelKey.Level);
}

std::string NonogramLevelLoader::EasyTexturePath(const LevelKey& levelKey) { return NormalTexturePath(levelKey) + "_Easy"; }

std::string NonogramLevelLoader::HintPath(const LevelKey& levelKey, bool easyLevel) {
    // Theme and level digits stand side by side with no separator: theme 12, level 5 gives 01205.
    // The fixed widths keep the two apart.
    return "NonogramHints/" + NonogramThemeKeyUtils::ToThreeDigits(levelKey.Theme) +
           NonogramThemeLevelUtils::ToTwoDigits(levelKey.Level) + (easyLevel ? "_Easy" : "");
}

NonogramLevelLoader::LevelTexture NonogramLevelLoader::GetLevelTexture(const LevelKey& levelKey, bool tryLoadEasyLevelFirst) {
    if (tryLoadEasyLevelFirst) {
        // A null pointer means the easy picture was not found, and control falls through to the
        // normal one.
        if (auto easy = GetEasyLevelTexture(levelKey)) return easy;
    }
    return GetNormalLevelTexture(levelKey);
}

NonogramLevelLoader::LevelTexture NonogramLevelLoader::GetEasyLevelTexture(const LevelKey& levelKey) {
    return Engine::Resources::Load<Engine::Texture2D>(EasyTexturePath(levelKey));
}

NonogramLevelLoader::LevelTexture NonogramLevelLoader::GetNormalLevelTexture(const LevelKey& levelKey) {
    return Engine::Resources::Load<Engine::Texture2D>(NormalTexturePath(levelKey));
}

NonogramLevelLoader::LevelData NonogramLevelLoader::CreateLevelData(const LevelKey& levelKey, bool tryLoadEasyLevelFirst,
                                                                    LevelTexture& levelTexture) {
    if (tryLoadEasyLevelFirst) {
        LevelData easy;
        // On failure levelTexture has been set to null, but the normal path below assigns it again
        // before use.
        if (TryCreateEasyLevelData(levelKey, easy, levelTexture)) return easy;
    }
    return CreateNormalLevelData(levelKey, levelTexture);
}

bool NonogramLevelLoader::TryCreateEasyLevelData(const LevelKey& levelKey, LevelData& levelData, LevelTexture& levelTexture) {
    levelTexture = GetEasyLevelTexture(levelKey);
    // Only the picture decides whether an easy level exists; an easy hint file without its picture
    // is never loaded.
    if (!levelTexture) {
        levelData = LevelData();
        return false;
    }
    // Picture and hints must be of the same variant, since a hint that is right for one picture
    // may fall on a filled cell of the other. The path is passed along just for error messages.
    levelData = Build(*levelTexture, LoadHints(levelKey, true), HintPath(levelKey, true));
    return true;
}

NonogramLevelLoader::LevelData NonogramLevelLoader::CreateNormalLevelData(const LevelKey& levelKey, LevelTexture& levelTexture) {
    levelTexture = GetNormalLevelTexture(levelKey);
    // This is the last fallback, so a missing picture is an error here, unlike in the easy
    // variant.
    if (!levelTexture) throw Engine::AssetError("no level picture at " + NormalTexturePath(levelKey) + " (" + levelKey.ToString() + ")");
    return Build(*levelTexture, LoadHints(levelKey, false), HintPath(levelKey, false));
}

std::vector<NonogramLevelLoader::Coord> NonogramLevelLoader::LoadHints(const LevelKey& levelKey, bool easyLevel) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(HintPath(levelKey, easyLevel));
    // A level without a hint file is valid and simply starts with no cells crossed out.
    if (!asset) return {};
    return ParseHints(asset->bytes());
}

std::vector<NonogramLevelLoader::Coord> NonogramLevelLoader::ParseHints(std::span<const std::uint8_t> hintBytes) {
    // The integer division drops an odd last byte: 5 bytes give 2 cells, read from bytes 0 and 1,
    // then 2 and 3.
    std::vector<Coord> cells(hintBytes.size() / 2);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = Coord(hintBytes[2 * i], hintBytes[2 * i + 1]);
    return cells;
}

NonogramLevelLoader::LevelData NonogramLevelLoader::Build(const Engine::Texture2D& texture, std::vector<Coord> hints,
                                                          const std::string& hintPath) {
    // A picture that is not square would become a board of another shape (a 25 x 1
    // picture a 5 x 5 board); one without pixels a level won before a move.
    if (texture.width() != texture.height() || texture.width() <= 0) {
        throw Engine::AssetError("level picture '" + texture.GetName() + "' is " + std::to_string(texture.width()) + " x " +
                                 std::to_string(texture.height()) + " pixels; a level picture is square");
    }
    // The hints are moved into the level here, so the loop below must read them from level.Hints
    // and not from the parameter.
    LevelData level(texture.GetPixels32(), std::move(hints));
    // Hint cells are crossed out on the board: one outside it would be written out of
    // bounds, one on a filled cell would make the level unsolvable.
    for (const Coord& c : *level.Hints) {
        // This test has to come before the fill test, which indexes the board with the same cell.
        if (!c.IsInSize(level.Size))
            throw Engine::AssetError("hint file " + hintPath + " names the cell " + c.ToString() + " outside the " +
                                     std::to_string(level.Size) + " x " + std::to_string(level.Size) + " board of '" +
                                     texture.GetName() + "'");
        if (CellTypeUtils::IsFill(level[c]))
            throw Engine::AssetError("hint file " + hintPath + " crosses out the cell " + c.ToString() + " that '" +
                                     texture.GetName() + "' fills");
    }
    return level;
}

}  // namespace GameData
