#pragma once
// The Otherland's templates: the activity ("OtherlandActivity": the totem zone, the
// close button), the veil ("OtherlandTransition") and the flower's bloom
// ("FlowerBloomFx"), drawn from the "Otherland" atlas.
namespace GameFeature::Otherland {

class OtherlandTemplates {
public:
    static constexpr int VeilSortingOrder = 50;
    // Registers the three templates' addresses (every runtime).
    static void Register();
};

}  // namespace GameFeature::Otherland
