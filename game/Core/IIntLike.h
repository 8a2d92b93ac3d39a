#pragma once
// Integer-valued value types (durations, currencies, keys) that generic code reads
// and replaces as a plain int. Values are never owned through this interface, so
// its destructor is protected and the implementing types stay plain values.
namespace Core {

class IIntLike {
public:
    virtual int GetValue() const = 0;
    virtual void Assign(int value) = 0;

protected:
    constexpr IIntLike() = default;
    constexpr IIntLike(const IIntLike&) = default;
    constexpr IIntLike& operator=(const IIntLike&) = default;
    ~IIntLike() = default;
};

}  // namespace Core
