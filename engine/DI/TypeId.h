#pragma once
// A compile-time identity for C++ types: one static record per type, compared by
// address. The container keys its bindings by it; the readable name (taken from the
// compiler's signature of a function template) is only used in messages.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

namespace detail {
struct TypeRecord {
    std::string Name;
};
std::string TypeNameFromSignature(std::string_view signature);
template <class T>
const TypeRecord& TypeRecordOf() {
    static const TypeRecord record{TypeNameFromSignature(__PRETTY_FUNCTION__)};
    return record;
}
}  // namespace detail

class TypeId {
public:
    template <class T>
    static TypeId Of() {
        return TypeId(&detail::TypeRecordOf<std::remove_cv_t<T>>());
    }
    const std::string& Name() const { return _record->Name; }
    bool operator==(const TypeId& o) const { return _record == o._record; }
    std::size_t Hash() const { return std::hash<const void*>{}(_record); }

private:
    explicit TypeId(const detail::TypeRecord* r) : _record(r) {}
    const detail::TypeRecord* _record;
};

}  // namespace Engine

template <>
struct std::hash<Engine::TypeId> {
    std::size_t operator()(const Engine::TypeId& t) const noexcept { return t.Hash(); }
};
