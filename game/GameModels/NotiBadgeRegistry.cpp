/*
 * Turns badge ids into text and keeps the list of marked ids. Both ways of filling a registry from
 * existing data pass each id through TryMark, which uses IndexOf to refuse repeats, so the list
 * stays unique and in marking order. Lookups are linear scans of that list, and Flat writes it
 * back out in the same order.
 */
#include "GameModels/NotiBadgeRegistry.h"

#include <algorithm>

namespace GameModels {

std::string NotiBadgeCategoryUtils::ToStringFast(NotiBadgeCategory category) {
    switch (category) {
        case NotiBadgeCategory::NewShard: return "NewShard";
        case NotiBadgeCategory::Unused: return "Unused";
        case NotiBadgeCategory::NonogramNormalThemeDone: return "NonogramNormalThemeDone";
        case NotiBadgeCategory::NonogramHardThemeDone: return "NonogramHardThemeDone";
    }
    // Reached by a value outside the enumerators, which a cast from a stored byte can produce:
    // category 7 gives "7".
    return std::to_string(static_cast<int>(category));
}

std::string NotiBadgeId::ToString() const {
    return "(\"" + NotiBadgeCategoryUtils::ToStringFast(Category) + "\", \"" + std::to_string(Which) + "\")";
}

NotiBadgeRegistry::NotiBadgeRegistry(std::vector<NotiBadgeId> marks) {
    _marks.reserve(std::max<std::size_t>(marks.size(), 4));
    // Adding one by one instead of taking over the vector is what drops repeats: A, B, A becomes
    // A, B.
    for (const NotiBadgeId id : marks) TryMark(id);
}

NotiBadgeRegistry NotiBadgeRegistry::Create(const FlatBufGen::IUserData& data) {
    NotiBadgeRegistry registry;
    const int length = data.NotiBadgeLength();
    for (int j = 0; j < length; ++j) {
        // An entry that yields no value is skipped. The category byte is cast without a range
        // check, so an unknown category stays in the list and is written back by Flat.
        if (const auto stored = data.NotiBadge(j))
            registry.TryMark(NotiBadgeId(static_cast<NotiBadgeCategory>(stored->Category()), stored->Which()));
    }
    return registry;
}

std::vector<FlatBufGen::NotiBadgeId> NotiBadgeRegistry::Flat() const {
    std::vector<FlatBufGen::NotiBadgeId> stored;
    stored.reserve(_marks.size());
    for (const NotiBadgeId id : _marks) stored.emplace_back(static_cast<std::uint8_t>(id.Category), id.Which);
    return stored;
}

int NotiBadgeRegistry::IndexOf(NotiBadgeId id) const {
    for (std::size_t i = 0; i < _marks.size(); ++i)
        if (_marks[i] == id) return static_cast<int>(i);
    return -1;
}

bool NotiBadgeRegistry::TryMark(NotiBadgeId id) {
    if (IsMarked(id)) return false;
    _marks.push_back(id);
    return true;
}

bool NotiBadgeRegistry::TryUnmark(NotiBadgeId id) {
    const int index = IndexOf(id);
    if (index < 0) return false;
    _marks.erase(_marks.begin() + index);
    return true;
}

void NotiBadgeRegistry::UnmarkAll(NotiBadgeCategory category) {
    // Walks from the back because erasing shifts only the later elements, which have been visited
    // already. The test compares before it decrements, so the body sees size - 1 down to 0 and an
    // empty list is left alone.
    for (std::size_t i = _marks.size(); i-- > 0;)
        if (_marks[i].Category == category) _marks.erase(_marks.begin() + static_cast<std::ptrdiff_t>(i));
}

bool NotiBadgeRegistry::IsCategoryMarked(NotiBadgeCategory category) const {
    return std::any_of(_marks.begin(), _marks.end(), [category](NotiBadgeId id) { return id.Category == category; });
}

int NotiBadgeRegistry::Count(NotiBadgeCategory category) const {
    return static_cast<int>(
        std::count_if(_marks.begin(), _marks.end(), [category](NotiBadgeId id) { return id.Category == category; }));
}

}  // namespace GameModels
