#pragma once
// An image drawing mode or nothing (a pointer-guide layer's optional vignette mode).
#include <string>

#include "Core/ImageType.h"
#include "Core/OptionalValue.h"

namespace Core {

inline std::string OptionalImageTypeText(const ImageType& value) { return ImageTypeToString(value); }

using OptionalImageType = OptionalValue<ImageType, &OptionalImageTypeText>;

}  // namespace Core
