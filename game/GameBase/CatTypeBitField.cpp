#include "GameBase/CatTypeBitField.h"

namespace GameBase {

std::string CatTypeBitField::ToString() const {
    std::string s = "[ ";
    bool first = true;
    for (CatType cat : *this) {
        if (!first) s += ", ";
        // Bits 15 to 31 name no cat; print their value rather than fail in a log text.
        if (static_cast<int>(cat) < CatTypeUtils::Count)
            s += CatTypeUtils::ToStringFast(cat);
        else
            s += std::to_string(static_cast<int>(cat));
        first = false;
    }
    s += " ]";
    return s;
}

}  // namespace GameBase
