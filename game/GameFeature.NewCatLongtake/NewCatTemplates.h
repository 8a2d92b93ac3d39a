#pragma once
// The templates of a new cat's arrival, drawn with the UI kit and the tower art:
// "Fx_MoveInBoxOpen" (the opened box with its button, whose animation raises
// "StartLongtake"), "NewCatLongtake" (the two pages), "CatAppearFx" (sparkles round the
// new floor's cat) and "NewMoveInBoxFX" (the next box dropping onto the roof).
namespace GameFeature::NewCatLongtake {

class NewCatTemplates {
public:
    // Registers every template under its address (replacing earlier ones).
    static void Register();
};

}  // namespace GameFeature::NewCatLongtake
