/*
 * Looks up the interiors a mission requires and measures how many of them the player owns.
 * Progress and the remaining count both intersect the owned set with the required one, so other
 * interiors don't count.
 */
#include "GameData/InteriorBatchTable.h"

#include <cstdio>

namespace GameData {

using namespace GameBase;

std::string InteriorBatchKey::ToString() const {
    // Index is at most 255, so three digits and the terminator fit.
    char index[8];
    std::snprintf(index, sizeof index, "%02u", static_cast<unsigned>(Index));
    return "(" + CatTypeUtils::ToStringFast(CatType) + ", " + index + ")";
}

float InteriorBatchInfo::CalculateProgress(const InteriorBitField& owningInteriors) const {
    const int size = Interiors.Count();
    const int owned = (owningInteriors & Interiors).Count();
    // Owning 3 of 4 gives 0.75. An empty requirement has 0 < 0 false, which avoids dividing by
    // zero.
    if (owned < size) return static_cast<float>(owned) / static_cast<float>(size);
    return 1.0f;
}

int InteriorBatchInfo::CountInteriorsToCollect(const InteriorBitField& owningInteriors) const {
    return Interiors.Count() - (owningInteriors & Interiors).Count();
}

InteriorBitField InteriorBatchTable::operator[](const InteriorBatchKey& key) const {
    for (const auto& row : _data)
        if (row.CatType() == key.CatType && row.Index == key.Index) return row.Interiors;
    return InteriorBitField(key.CatType);
}

InteriorBitField InteriorBatchTable::AllRequiredInteriorsByCat(CatType cat) const {
    // Starts empty for this cat; the union keeps an interior shared by several rows once.
    InteriorBitField all(cat);
    for (const auto& row : _data)
        if (row.CatType() == cat) all = all | row.Interiors;
    return all;
}

const Core::DebugLogger& InteriorBatchTable::Logger() {
    static const Core::DebugLogger logger("InteriorBatchTable");
    return logger;
}

}  // namespace GameData
