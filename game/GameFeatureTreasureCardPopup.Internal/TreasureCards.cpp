/*
 * Holds the arithmetic of the treasure cards and the carousel's snapping. The layout and mapping
 * functions are pure: they place a shard on the board, pick its part of the picture and bend text.
 * The scroll view keeps a focused index and one tween: a press stops the tween, and a release
 * chooses an item and starts a new one.
 */
#include "GameFeatureTreasureCardPopup.Internal/TreasureCards.h"

#include <cmath>

#include "engine/Scene/Transform.h"
#include "engine/Tween/TransformTweens.h"

// Size 3 has cells of 150 and an offset of -150, so the columns lie at -150, 0 and 150.
Engine::Vector2 ShardPuzzleBoardLayout::AnchoredPosition(std::pair<int, int> tile, int size) {
    const float cell = Cell(size);
    const float offset = -(BoardWidth - cell) / 2;
    return {cell * static_cast<float>(tile.first) + offset, cell * static_cast<float>(tile.second) + offset};
}

// Shard 5 of size 4 is column 1, row 1. With padding 0.1 its u runs from 0.9 / 4 = 0.225 to 2.1 /
// 4 = 0.525, around the tile's own 0.25 to 0.5.
Engine::Vector2 ShardPuzzlePieceMapping::MapUv(Engine::Vector2 uv, int shardIndex, int size, float padding) {
    const float s = static_cast<float>(size);
    const float col = static_cast<float>(shardIndex % size), row = static_cast<float>(shardIndex / size);
    return {(col + uv.x * (1 + 2 * padding) - padding) / s, (row + uv.y * (1 + 2 * padding) - padding) / s};
}

Engine::Vector2 CurvedTextMapping::Map(Engine::Vector2 vertex, float radius, float scaleFactor) {
    const float r = radius * scaleFactor;
    if (r == 0) return vertex;
    // Clockwise: a positive x turns the up vector towards +x.
    const float angle = vertex.x / (2 * 3.14159265358979f * r) * 2 * 3.14159265358979f;
    const Engine::Vector2 up{0, 1};
    const Engine::Vector2 turned{std::sin(angle), std::cos(angle)};
    // The vertex's height lengthens the radius, and taking off r upwards keeps x = 0 in place.
    // With r = 100, a baseline point a quarter turn along (x about 157) lands at (100, -100).
    return {turned.x * (r + vertex.y) - up.x * r, turned.y * (r + vertex.y) - up.y * r};
}

int TreasureCardScrollView::ChooseSnapIndex(float velocityX, float contentX, const std::vector<float>& itemX, int focused) {
    const int last = static_cast<int>(itemX.size()) - 1;
    if (last < 0) return -1;
    // A fling moves one item however fast it is, and stops at the ends. A speed of exactly 10 is
    // no fling.
    if (velocityX < -FlingVelocity) return std::min(focused + 1, last);
    if (velocityX > FlingVelocity) return std::max(focused - 1, 0);
    int best = 0;
    float bound = 100000;
    for (int i = 0; i <= last; ++i) {
        // Zero when the content stands at this item's scroll position. With items at 0 and 600 and
        // the content at 0, the distances are 540 and 60, so item 1 wins; a tie keeps the lower
        // index.
        const float distance = std::fabs(contentX - ScreenCentre + itemX[static_cast<std::size_t>(i)]);
        if (distance < bound) {
            bound = distance;
            best = i;
        }
    }
    return best;
}

void TreasureCardScrollView::SnapImmediatelyWithoutNotify(int index) {
    if (!_scrollContents || index < 0 || index >= static_cast<int>(_itemX.size())) return;
    _focusedIndex = index;
    Engine::Vector3 p = _scrollContents->localPosition();
    p.x = ScrollPosition(index);
    _scrollContents->SetLocalPosition(p);
    _isSnapped = true;
}

void TreasureCardScrollView::OnPress() {
    // Killed without completing, so the content stays where it was caught and the snapped flag is
    // not set.
    if (_move) _move.Kill(false);
    _isSnapped = false;
}

void TreasureCardScrollView::OnRelease(float velocityX) {
    if (!_scrollContents || _itemX.empty()) return;
    const int old = _focusedIndex;
    // The focus starts at -1, so it is raised to 0 for the choice; the first release then still
    // counts as a change.
    const int next = ChooseSnapIndex(velocityX, _scrollContents->localPosition().x, _itemX, std::max(old, 0));
    _focusedIndex = next;
    const Engine::Ref<TreasureCardScrollView> self(this);
    _move = Engine::DOLocalMoveX(*_scrollContents, ScrollPosition(next), SnapSeconds).OnComplete([self] {
        if (self) self->_isSnapped = true;
    });
    // Called as the move starts, not when it ends: the focus is already new, but IsSnapped is not
    // yet true.
    if (next != old && OnSnappedItemChanged) OnSnappedItemChanged(next, old);
}

void TreasureCardScrollView::OnDestroy() {
    if (_move) _move.Kill(false);
}
