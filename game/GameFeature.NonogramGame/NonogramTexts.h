#pragma once
// The level's texts from the language pack, with {0} filled in where a text has it.
#include <string>

#include "GameData/Texts.h"
#include "Localization/TextKeys.h"

namespace GameFeature::NonogramGame {

inline std::string FormatText(std::string format, const std::string& arg0) {
    const auto at = format.find("{0}");
    if (at != std::string::npos) format.replace(at, 3, arg0);
    return format;
}

template <class E>
std::string NText(E key) {
    return GameData::Texts::Get(key);
}

}  // namespace GameFeature::NonogramGame
