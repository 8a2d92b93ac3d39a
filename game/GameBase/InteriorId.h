#pragma once
// The text identifier of an interior's artwork; also the sprite name of its thumbnail
// in its cat's thumbnail atlas.
#include <functional>
#include <string>
#include <utility>

namespace GameBase {

class InteriorId {
public:
    InteriorId() = default;
    explicit InteriorId(std::string value) : _value(std::move(value)) {}

    const std::string& GetValue() const { return _value; }
    const std::string& ToString() const { return _value; }
    const std::string& GetThumbnailSpriteName() const { return _value; }

    // Ordinal comparison of the texts.
    bool operator==(const InteriorId& other) const { return _value == other._value; }
    bool Equals(const InteriorId& other) const { return *this == other; }
    std::size_t GetHashCode() const { return std::hash<std::string>{}(_value); }

private:
    std::string _value;
};

}  // namespace GameBase

template <>
struct std::hash<GameBase::InteriorId> {
    std::size_t operator()(const GameBase::InteriorId& id) const noexcept { return id.GetHashCode(); }
};
