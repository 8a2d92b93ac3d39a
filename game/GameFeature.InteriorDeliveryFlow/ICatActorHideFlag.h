#pragma once
// Hides the tower's cats while held (they fade out). The tower binds one when it has
// it; the shop and the delivery run without it.
namespace GameFeature::InteriorDeliveryFlow {

class ICatActorHideFlag {
public:
    virtual ~ICatActorHideFlag() = default;
    virtual void Set() = 0;
    virtual void Unset() = 0;
};

}  // namespace GameFeature::InteriorDeliveryFlow
