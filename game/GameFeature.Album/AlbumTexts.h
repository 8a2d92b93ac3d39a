#pragma once
// The album's texts with their colour tags: the tag line of a cat (tags unlocked above
// the first relationship coloured), the same line hidden ("?" for every character but
// blanks) and the secret, whose quoted parts are coloured in place of the quotes.
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameData/CatDiaryTable.h"

namespace GameFeature::Album {

class AlbumTexts {
public:
    static inline const Core::DebugLogger Logger{"AlbumTexts"};
    static constexpr const char* SecretRichTextTagBegin = "<color=#bd6b3aff>";
    static constexpr const char* SecretRichTextTagEnd = "</color>";

    static std::string BuildTagText(GameBase::CatType cat, const GameData::CatDiaryInfo& row);
    static std::string BuildHiddenTagText(GameBase::CatType cat, const GameData::CatDiaryInfo& row);
    // An opening quote without its closing one is logged; the rest is copied as it is.
    static std::string BuildSecretText(const std::string& source);
    // Each character but blanks as "?" (UTF-8 aware).
    static std::string Hide(const std::string& text);
};

}  // namespace GameFeature::Album
