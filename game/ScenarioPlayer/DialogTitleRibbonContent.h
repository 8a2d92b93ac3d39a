#pragma once
// What a dialog panel's title ribbon shows: a title and the cat whose colours it wears.
#include <string>

#include "GameBase/CatType.h"

namespace ScenarioPlayer {

struct DialogTitleRibbonContent {
    std::string Title;
    GameBase::CatType CatTypeForRibbonColor = GameBase::CatType::Normal;

    // "<cat name>'s Room" in the cat's colours.
    static DialogTitleRibbonContent CatRibbon(GameBase::CatType cat);
    // The ground floor's title in the colours of cat 0.
    static DialogTitleRibbonContent FirstFloor();
};

}  // namespace ScenarioPlayer
