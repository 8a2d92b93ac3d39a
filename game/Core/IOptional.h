#pragma once
// Optional values seen generically. IOptional<> tells whether a value is held;
// IOptional<T> adds the typed value (reading it when empty throws
// NullReferenceException).
namespace Core {

template <class T = void>
class IOptional;

template <>
class IOptional<void> {
public:
    virtual bool HasValue() const = 0;

protected:
    constexpr IOptional() = default;
    constexpr IOptional(const IOptional&) = default;
    constexpr IOptional& operator=(const IOptional&) = default;
    ~IOptional() = default;
};

template <class T>
class IOptional : public IOptional<void> {
public:
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;

protected:
    constexpr IOptional() = default;
    constexpr IOptional(const IOptional&) = default;
    constexpr IOptional& operator=(const IOptional&) = default;
    ~IOptional() = default;
};

}  // namespace Core
