#include "GameBase/InteriorKey.h"

#include <array>

#include "Core/Exceptions.h"
#include "GameBase/IndexCheck.h"

namespace GameBase {

namespace {
const std::array<std::string, 100>& TwoDigitTexts() {
    static const std::array<std::string, 100> texts = [] {
        std::array<std::string, 100> t;
        for (int i = 0; i < 100; ++i) t[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
        return t;
    }();
    return texts;
}
}  // namespace

const std::string& InteriorIndexUtils::ToStringFast(InteriorIndex index) {
    const int v = static_cast<int>(index);
    if (v > 99) throw Core::IndexOutOfRangeException();
    return TwoDigitTexts()[v];
}

int InteriorIndexUtils::ToIndex(InteriorIndex index) { return CheckedIndex(static_cast<int>(index), 64); }

std::string InteriorKey::ToString() const {
    return CatTypeUtils::ToStringFast(CatType()) + ":" + InteriorIndexUtils::ToStringFast(Index());
}

}  // namespace GameBase
