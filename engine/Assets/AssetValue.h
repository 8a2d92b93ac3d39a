#pragma once
// A loaded asset of any type, kept with enough of its type to test "is it a T" later
// (the asset's own pointer type is thrown and caught as T*, which accepts exactly the
// type and its public, unambiguous bases).
#include <memory>
#include <string>

#include "engine/DI/TypeId.h"

namespace Engine {

class AssetValue {
public:
    AssetValue() = default;
    template <class T>
    static AssetValue Of(std::shared_ptr<T> p) {
        AssetValue v;
        if (!p) return v;
        v._ptr = std::shared_ptr<void>(std::move(p));
        v._throw = &Throw<T>;
        v._typeName = &TypeId::Of<T>().Name();
        return v;
    }
    bool Empty() const { return !_ptr; }
    // The asset's address as the type it was made with.
    const std::shared_ptr<void>& Pointer() const { return _ptr; }
    // The asset as a T, or null when it is none.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!_ptr) return nullptr;
        try {
            _throw(_ptr.get());
        } catch (T* p) {
            return std::shared_ptr<T>(_ptr, p);
        } catch (...) {
        }
        return nullptr;
    }
    const std::string& TypeName() const {
        static const std::string none = "nothing";
        return _typeName ? *_typeName : none;
    }

private:
    template <class T>
    [[noreturn]] static void Throw(void* p) {
        throw static_cast<T*>(p);
    }
    std::shared_ptr<void> _ptr;
    void (*_throw)(void*) = nullptr;
    const std::string* _typeName = nullptr;
};

}  // namespace Engine
