/*
 * Reads the held cat, and throws when empty rather than return the default.
 */
#include "GameBase/OptionalCatType.h"

#include "Core/Exceptions.h"

namespace GameBase {

CatType OptionalCatType::Value() const {
    if (!_hasValue) throw Core::InvalidOperationException("Nullable object must have a value.");
    return _value;
}

}  // namespace GameBase
