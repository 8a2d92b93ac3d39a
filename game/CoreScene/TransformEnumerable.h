#pragma once
// Walks the children of a transform forwards or backwards without allocating:
//
//   for (Engine::Transform* child : TransformEnumerableUtils::AsEnumerable(parent)) ...
//
// Each child is read from the transform at the moment it is reached. Forwards, the
// child count is fixed when the iteration begins; backwards, the walk starts at the
// count at that moment and goes down to index 0.
#include <cstddef>
#include <iterator>

#include "engine/Scene/Transform.h"

namespace Core {

// Forwards: the child count is fixed when the walk begins.
class ForwardChildEnumerator {
public:
    using value_type = Engine::Transform*;
    using difference_type = std::ptrdiff_t;

    explicit ForwardChildEnumerator(Engine::Transform* parent)
        : _parent(parent), _count(parent ? parent->childCount() : 0), _index(-1) {}
    bool MoveNext() { return ++_index < _count; }
    Engine::Transform* Current() const { return _parent->GetChild(_index); }

    // Range-for support: begin() moves to the first child, end() is a sentinel.
    Engine::Transform* operator*() const { return Current(); }
    ForwardChildEnumerator& operator++() {
        MoveNext();
        return *this;
    }
    bool operator!=(std::default_sentinel_t) const { return _index < _count; }
    bool operator==(std::default_sentinel_t) const { return _index >= _count; }

private:
    Engine::Transform* _parent;
    int _count;
    int _index;
};

// Backwards: from the child count at that moment down to index 0.
class ReverseChildEnumerator {
public:
    using value_type = Engine::Transform*;
    using difference_type = std::ptrdiff_t;

    explicit ReverseChildEnumerator(Engine::Transform* parent)
        : _parent(parent), _index(parent ? parent->childCount() : 0) {}
    // Lowers the index; continues while the previous index was above 0.
    bool MoveNext() { return _index-- > 0; }
    Engine::Transform* Current() const { return _parent->GetChild(_index); }

    Engine::Transform* operator*() const { return Current(); }
    ReverseChildEnumerator& operator++() {
        MoveNext();
        return *this;
    }
    bool operator!=(std::default_sentinel_t) const { return _index >= 0; }
    bool operator==(std::default_sentinel_t) const { return _index < 0; }

private:
    Engine::Transform* _parent;
    int _index;
};

// The children of one transform as a range, walked by E.
template <class E>
class ChildEnumerable {
public:
    using Enumerator = E;
    explicit ChildEnumerable(Engine::Transform* parent) : _parent(parent) {}

    Enumerator GetEnumerator() const { return Enumerator(_parent); }
    Enumerator begin() const {
        Enumerator e(_parent);
        e.MoveNext();
        return e;
    }
    std::default_sentinel_t end() const { return {}; }

private:
    Engine::Transform* _parent;
};

using TransformEnumerable = ChildEnumerable<ForwardChildEnumerator>;
using TransformReverseEnumerable = ChildEnumerable<ReverseChildEnumerator>;

class TransformEnumerableUtils {
public:
    static TransformEnumerable AsEnumerable(Engine::Transform* transform) { return TransformEnumerable(transform); }
    static TransformEnumerable AsEnumerable(Engine::Transform& transform) { return TransformEnumerable(&transform); }
    static TransformReverseEnumerable AsReverseEnumerable(Engine::Transform* transform) {
        return TransformReverseEnumerable(transform);
    }
    static TransformReverseEnumerable AsReverseEnumerable(Engine::Transform& transform) {
        return TransformReverseEnumerable(&transform);
    }
};

}  // namespace Core
