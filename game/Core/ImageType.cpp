/*
 * Maps a drawing mode to its name; the throw after the switch is reached only by a number cast to
 * the enum without a matching member.
 */
#include "Core/ImageType.h"

#include "Core/Exceptions.h"

namespace Core {

std::string ImageTypeToString(ImageType type) {
    switch (type) {
        case ImageType::Simple: return "Simple";
        case ImageType::Sliced: return "Sliced";
        case ImageType::Tiled: return "Tiled";
        case ImageType::Filled: return "Filled";
    }
    throw ArgumentOutOfRangeException("type", static_cast<std::int64_t>(type));
}

}  // namespace Core
