#pragma once
// How a UI image draws its sprite. Values and names match the image component's
// drawing modes.
#include <cstdint>
#include <string>

namespace Core {

enum class ImageType : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

// The member name; a value outside the set throws ArgumentOutOfRangeException.
std::string ImageTypeToString(ImageType type);

}  // namespace Core
