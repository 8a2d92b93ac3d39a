/*
 * Builds the coloured and the hidden forms of a cat's album texts. The tag line exists in both
 * forms, with the same tag order and separators, while the secret is coloured by scanning for
 * pairs of quotes. Strings are UTF-8, and only Hide has to tell characters from bytes.
 */
#include "GameFeature.Album/AlbumTexts.h"

#include "GameData/Texts.h"

namespace GameFeature::Album {

std::string AlbumTexts::BuildTagText(GameBase::CatType cat, const GameData::CatDiaryInfo& row) {
    std::string out;
    for (size_t i = 0; i < row.Tags.size(); ++i) {
        if (i > 0) out += ", ";
        const std::string tag = GameData::Texts::GetCatDiaryTag(cat, static_cast<int>(i));
        if (row.Tags[i].UnlockRelationship != GameBase::Relationship::Zero) {
            out += SecretRichTextTagBegin + tag + SecretRichTextTagEnd;
        } else {
            out += tag;
        }
    }
    return out;
}

std::string AlbumTexts::Hide(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte of the character just hidden
        out += c == ' ' ? ' ' : '?';
    }
    return out;
}

std::string AlbumTexts::BuildHiddenTagText(GameBase::CatType cat, const GameData::CatDiaryInfo& row) {
    std::string out;
    for (size_t i = 0; i < row.Tags.size(); ++i) {
        if (i > 0) out += ", ";
        out += Hide(GameData::Texts::GetCatDiaryTag(cat, static_cast<int>(i)));
    }
    return out;
}

std::string AlbumTexts::BuildSecretText(const std::string& source) {
    std::string out;
    size_t i = 0;
    while (i < source.size()) {
        const size_t open = source.find('"', i);
        if (open == std::string::npos) {
            out.append(source, i, std::string::npos);
            break;
        }
        const size_t close = source.find('"', open + 1);
        if (close == std::string::npos) {
            Logger.Error("여는 따옴표와 닫는 따옴표가 짝이 맞지 않습니다: " + source);
            // Copying starts at i, so the text before the lone quote and the quote itself are
            // kept, after any pairs already coloured.
            out.append(source, i, std::string::npos);
            break;
        }
        out.append(source, i, open - i);
        // CatDetailHelper::GetSecretRects counts on these tag lengths, 17 characters here and 8
        // for the end tag.
        out += SecretRichTextTagBegin;
        out.append(source, open + 1, close - open - 1);
        out += SecretRichTextTagEnd;
        i = close + 1;
    }
    return out;
}

}  // namespace GameFeature::Album
