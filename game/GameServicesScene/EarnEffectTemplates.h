#pragma once
// The earn effects' templates, drawn with the UI kit: the gold and pencil particles
// (the kit's coin and pencil icons) and the small pop where a particle lands.
// Register puts the catalogue at "EarnEffectCatalog" in the current runtime.
namespace GameServices {

class EarnEffectTemplates {
public:
    static void Register();
};

}  // namespace GameServices
