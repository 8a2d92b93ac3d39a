#pragma once
// A notification badge: the small mark that points the player at something new. An
// id is two bytes, its category and which one within the category (a theme index, a
// cat type). Badge commands carry it in its flat 16-bit form, Category << 8 | Which.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "GameBase/Nonogram/NonogramDifficulty.h"
#include "GameBase/Nonogram/NonogramThemeKey.h"
#include "GameBase/CatType.h"

namespace GameModels {

enum class NotiBadgeCategory : std::uint8_t {
    NewShard = 0,                 // Which: the cat whose treasure has a new shard
    Unused = 1,                   // never made
    NonogramNormalThemeDone = 2,  // Which: the index of a finished Normal theme
    NonogramHardThemeDone = 3,    // Which: the index of a finished Hard theme
};

class NotiBadgeCategoryUtils {
public:
    // "NewShard", "Unused", "NonogramNormalThemeDone", "NonogramHardThemeDone"; any
    // other value gives its number.
    static std::string ToStringFast(NotiBadgeCategory category);
};

struct NotiBadgeId {
    NotiBadgeCategory Category = NotiBadgeCategory::NewShard;
    std::uint8_t Which = 0;

    constexpr NotiBadgeId() = default;
    constexpr NotiBadgeId(NotiBadgeCategory category, std::uint8_t which) : Category(category), Which(which) {}
    constexpr explicit NotiBadgeId(NotiBadgeCategory category) : Category(category), Which(0) {}

    constexpr std::pair<NotiBadgeCategory, std::uint8_t> Deconstruct() const { return {Category, Which}; }

    constexpr std::uint16_t Flat() const {
        return static_cast<std::uint16_t>((static_cast<unsigned>(Category) << 8) | Which);
    }
    static constexpr NotiBadgeId Unflat(std::uint16_t flat) {
        return {static_cast<NotiBadgeCategory>(static_cast<std::uint8_t>(flat >> 8)),
                static_cast<std::uint8_t>(flat & 0xFFu)};
    }

    constexpr bool operator==(const NotiBadgeId&) const = default;
    constexpr bool Equals(const NotiBadgeId& other) const { return *this == other; }
    // Anything that is not an id is never equal to one.
    template <class T>
    constexpr bool Equals(const T&) const {
        return false;
    }
    constexpr int GetHashCode() const { return Flat(); }

    // ("NonogramHardThemeDone", "5").
    std::string ToString() const;

    // The equality used by tables keyed by badge id.
    struct Comparer {
        static const Comparer Default;
        constexpr bool operator()(const NotiBadgeId& a, const NotiBadgeId& b) const { return a == b; }
        constexpr std::size_t operator()(const NotiBadgeId& id) const { return static_cast<std::size_t>(id.GetHashCode()); }
        constexpr bool Equals(const NotiBadgeId& a, const NotiBadgeId& b) const { return a == b; }
        constexpr int GetHashCode(const NotiBadgeId& id) const { return id.GetHashCode(); }
    };
};

inline constexpr NotiBadgeId::Comparer NotiBadgeId::Comparer::Default{};

// The badge ids the game makes.
class NotiBadgeIdFactory {
public:
    static constexpr NotiBadgeId CreateNewShard(GameBase::CatType cat) {
        return {NotiBadgeCategory::NewShard, static_cast<std::uint8_t>(cat)};
    }
    static constexpr NotiBadgeId CreateNonogramThemeDone(GameBase::Nonogram::NonogramDifficulty difficulty,
                                                         GameBase::Nonogram::NonogramThemeIndex themeIndex) {
        return {difficulty == GameBase::Nonogram::NonogramDifficulty::Normal ? NotiBadgeCategory::NonogramNormalThemeDone
                                                                             : NotiBadgeCategory::NonogramHardThemeDone,
                static_cast<std::uint8_t>(themeIndex)};
    }
};

}  // namespace GameModels

template <>
struct std::hash<GameModels::NotiBadgeId> {
    std::size_t operator()(const GameModels::NotiBadgeId& id) const noexcept { return id.Flat(); }
};
