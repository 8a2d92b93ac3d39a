#pragma once
// The album's diary of each cat: the tags on its page and the bond that reveals each.
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/Relationship.h"
#include "GameData/RowIndex.h"

namespace GameData {

class CatDiaryInfo {
public:
    struct Tag {
        GameBase::Relationship UnlockRelationship = GameBase::Relationship::Zero;
    };
    GameBase::CatType CatType = GameBase::CatType::Normal;
    std::vector<Tag> Tags;  // the text of tag i is Texts::GetCatDiaryTag(cat, i)
};

class CatDiaryTable {
public:
    std::vector<CatDiaryInfo> _data;  // indexed by cat number

    const CatDiaryInfo& operator[](GameBase::CatType cat) const { return RowAt(_data, static_cast<std::int64_t>(cat), "catType"); }
};

}  // namespace GameData
