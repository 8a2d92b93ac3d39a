#pragma once
#include <vector>

#include "GameBase/Nonogram/NonogramThemeKey.h"

namespace GameData {

// The order in which the level gallery shows the themes.
class NonogramGalleryThemeList {
public:
    std::vector<GameBase::Nonogram::NonogramThemeKey> Data;

    int Count() const { return static_cast<int>(Data.size()); }
    // Position of the theme, -1 when the gallery does not list it.
    int IndexOf(GameBase::Nonogram::NonogramThemeKey themeKey) const {
        for (std::size_t i = 0; i < Data.size(); ++i)
            if (Data[i] == themeKey) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace GameData
