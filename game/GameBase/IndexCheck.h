#pragma once
// Debug guard for the conversions that turn a key into an array index.
// Several key operations hand back a "none" value on purpose: 255 for a draw from an
// empty cat set or the first member of an empty interior set, 32 for an empty pose
// mask, whatever byte an unchecked FromIndex was given, the mission key of -1, the
// theme index of a missing theme. Those values may be compared and printed, but they
// must never index a table. The ToIndex / ToArrayIndex conversions pass their result
// through CheckedIndex, which stops a debug build at the first such misuse and costs
// nothing in a release build (the value is returned unchanged).
#include <cassert>

namespace GameBase {

constexpr int CheckedIndex(int index, int count) {
    assert(index >= 0 && index < count && "a key that names nothing was used as an array index");
    (void)count;
    return index;
}

}  // namespace GameBase
