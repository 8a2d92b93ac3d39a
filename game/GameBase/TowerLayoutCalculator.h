#pragma once
// Heights of the tower's floors and roof, so that the tower, the camera handlers, the
// title scene and floor effects agree on one layout. Floors are numbered from 0 at the
// bottom; a floor's reference height is its middle, the roof's is the top of the
// highest floor. Local heights are relative to the tower's base, world heights add
// the base's height.
#include "GameBase/ConfigConstants.h"

namespace GameBase {

class TowerLayoutCalculator {
public:
    static constexpr float CalculateBoxLocalY(int floor) {
        return (static_cast<float>(floor) + 0.5f) * ConfigConstants::FloorHeight;
    }
    static constexpr float CalculateBoxWorldY(int floor) {
        return (static_cast<float>(floor) + 0.5f) * ConfigConstants::FloorHeight + ConfigConstants::TowerBaseY;
    }
    static constexpr float CalculateRoofLocalY(int floorCount) {
        return static_cast<float>(floorCount) * ConfigConstants::FloorHeight;
    }
    static constexpr float CalculateRoofWorldY(int floorCount) {
        return static_cast<float>(floorCount) * ConfigConstants::FloorHeight + ConfigConstants::TowerBaseY;
    }
};

}  // namespace GameBase
