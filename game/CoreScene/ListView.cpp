/*
 * Keeps a small window of live views in step with the scroll position of a long list. Cull turns
 * the content offset into an index range and, when that differs from the last one, purges the
 * views that left and refills them for the items that entered, turning to the pool and then to the
 * factory when it runs short. Entry k of _shownItems stands for item _shownItemMinIndex + k, so
 * the vector and both shown indices must change together. The visible range is stored unclamped
 * and only detects change; the shown range is clamped to real items.
 */
#include "CoreScene/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene/GameObject.h"

namespace Core {

// ---- geometry ----

float ListView::CalculateContentSize(int count) const {
    const float n = static_cast<float>(count);
    // Space lies only between items, hence n - 1. With paddings of 10, size 100 and space 5, three
    // items take 10 + 300 + 10 + 10 = 330.
    return PaddingStart + ItemSize * n + Space * (n - 1) + PaddingEnd;
}

float ListView::CalculateItemAbsStartPos(int index) const {
    return PaddingStart + (ItemSize + Space) * static_cast<float>(index);
}

Engine::Vector2 ListView::CalculateItemPos2(int index) const {
    // With the same numbers, item 2 starts at 10 + 105 * 2 = 220 and its centre is 270, which is y
    // = -270 on a vertical list because items run downwards.
    const float centre = CalculateItemAbsStartPos(index) + ItemSize * 0.5f;
    return _isHorizontal ? Engine::Vector2{centre, 0} : Engine::Vector2{0, -centre};
}

float ListView::GetContentSize() const {
    const Engine::Vector2 size = Content->sizeDelta();
    return _isHorizontal ? size.x : size.y;
}

void ListView::SetContentSize(float size) {
    Engine::Vector2 delta = Content->sizeDelta();
    (_isHorizontal ? delta.x : delta.y) = size;
    Content->SetSizeDelta(delta);
}

float ListView::GetContentPos() const {
    const Engine::Vector2 p = Content->anchoredPosition();
    return _isHorizontal ? p.x : p.y;
}

// A horizontal content moves to negative x as the list scrolls forward. Flipping the sign gives a
// distance that grows with scrolling on both axes.
float ListView::GetContentAbsPos() const { return _isHorizontal ? -GetContentPos() : GetContentPos(); }

void ListView::SetContentPosByAbsPos(float position) {
    Engine::Vector2 p = Content->anchoredPosition();
    if (_isHorizontal) p.x = -position;
    else p.y = position;
    Content->SetAnchoredPosition(p);
}

std::pair<int, int> ListView::CalculateVisibleItemRange() const {
    const float p = GetContentAbsPos();
    const float step = ItemSize + Space;
    // Each index covers its item and the space after it. floor, unlike a plain cast, gives -1
    // rather than 0 when the content is pulled slightly before the first item.
    const int min = static_cast<int>(std::floor((p - PaddingStart) / step));
    // The small subtraction keeps out an item that starts exactly at the far edge. With start
    // padding 10, step 105, p = 10 and a viewport of 210, the quotient is 2, so max becomes 1.
    const int max = static_cast<int>(std::floor((p + ViewportSize - PaddingStart) / step - 0.00001f));
    return {min, max};
}

// ---- set-up ----

void ListView::Initialize(int itemCount, float itemSize, IListViewItemFactory* factory) {
    _itemFactory = factory;
    _itemCount = itemCount;
    // The axis must be known first: the viewport and content sizes below are both read or written
    // along it.
    _isHorizontal = ScrollRect->horizontal;
    ItemSize = itemSize;
    const Engine::RectTransform* viewport = ScrollRect->viewport();
    const Engine::Rect rect = viewport ? viewport->rect() : Engine::Rect{};
    ViewportSize = _isHorizontal ? rect.width : rect.height;
    SetContentSize(CalculateContentSize(_itemCount));
    StopMovement();
}

void ListView::PurgeAndSetItemCount(int count) {
    // Forgetting the visible range matters here: with the same scroll position the next Cull would
    // otherwise find its range unchanged, return early and show nothing.
    PurgeShownItems(true);
    _itemCount = count;
    SetContentSize(CalculateContentSize(_itemCount));
    StopMovement();
}

void ListView::StopMovement() {
    if (auto* scroll = ScrollRect.get()) scroll->StopMovement();
}

void ListView::Refresh() {
    if (!_itemFactory) return;
    for (size_t k = 0; k < _shownItems.size(); ++k) {
        if (auto* view = _shownItems[k].get()) _itemFactory->Recycle(view, _shownItemMinIndex + static_cast<int>(k));
    }
}

Engine::Component* ListView::GetShownItemByItemIndexOrDefault(int index) const {
    // After a purge both shown indices are -1, so index -1 would pass the range test; the empty
    // check stops it from reading an empty vector.
    if (_shownItems.empty() || index < _shownItemMinIndex || index > _shownItemMaxIndex) return nullptr;
    return _shownItems[static_cast<size_t>(index - _shownItemMinIndex)].get();
}

void ListView::SnapToItem(int index, float normalizedPosition, float offset, bool refresh) {
    // The position is not clamped to the content. With the numbers above, item 2, 0.5 and offset
    // -150 give 220 + 50 - 150 = 120, which centres the item in a viewport of 300.
    SetContentPosByAbsPos(CalculateItemAbsStartPos(index) + ItemSize * normalizedPosition + offset);
    StopMovement();
    if (refresh) Cull();
}

void ListView::RepositionShownItemsAndCull() {
    // Cull places only views that receive a new item, and returns early on an unchanged range, so
    // views that stay shown must be moved here.
    for (size_t k = 0; k < _shownItems.size(); ++k) PlaceAt(_shownItems[k].get(), _shownItemMinIndex + static_cast<int>(k));
    Cull();
}

std::vector<std::pair<Engine::Component*, int>> ListView::IterateShownItemsWithIndex() const {
    std::vector<std::pair<Engine::Component*, int>> out;
    out.reserve(_shownItems.size());
    for (size_t k = 0; k < _shownItems.size(); ++k) {
        out.emplace_back(_shownItems[k].get(), _shownItemMinIndex + static_cast<int>(k));
    }
    return out;
}

void ListView::LateUpdate() {
    if (IsInitialized() && _itemCount > 0) Cull();
}

// ---- views ----

void ListView::PlaceAt(Engine::Component* view, int index) const {
    if (!view) return;
    const Engine::Vector2 p = CalculateItemPos2(index);
    view->transform()->SetLocalPosition({p.x, p.y, 0});
}

// Callers purge the view first; this only hides and stores it.
void ListView::ToPool(const Engine::Ref<Engine::Component>& view) {
    if (auto* v = view.get()) v->gameObject()->SetActive(false);
    _itemPool.push_back(view);
}

Engine::Component* ListView::CreateOrRecycleItem(int index) {
    if (!_itemPool.empty()) {
        // One pooled entry is tried. If its view is gone, the entry is dropped and the factory
        // makes a new view. A reused view is placed before activation and filled after it.
        Engine::Ref<Engine::Component> view = _itemPool.back();
        _itemPool.pop_back();
        if (auto* v = view.get()) {
            PlaceAt(v, index);
            v->gameObject()->SetActive(true);
            _itemFactory->Recycle(v, index);
            return v;
        }
    }
    return _itemFactory->CreateNew(index, CalculateItemPos2(index), Content.get());
}

Engine::Component* ListView::CreateOrRecycleItem(int index, std::vector<Engine::Ref<Engine::Component>>& buffer) {
    // Taking trimmed views first avoids switching objects off and on again within one cull.
    if (!buffer.empty()) {
        Engine::Ref<Engine::Component> view = buffer.back();
        buffer.pop_back();
        if (auto* v = view.get()) {
            // Still active: it left the shown range in this same cull.
            PlaceAt(v, index);
            _itemFactory->Recycle(v, index);
            return v;
        }
    }
    return CreateOrRecycleItem(index);
}

void ListView::PurgeShownItems(bool reset) {
    for (const auto& view : _shownItems) {
        if (auto* v = view.get()) {
            if (_itemFactory) _itemFactory->Purge(v);
            v->gameObject()->SetActive(false);
        }
        _itemPool.push_back(view);
    }
    _shownItems.clear();
    _shownItemMinIndex = -1;
    _shownItemMaxIndex = -1;
    // Without reset the remembered range stays, so further culls with nothing in view return early
    // instead of purging again.
    if (reset) {
        _visibleItemMinIndex = NoRange;
        _visibleItemMaxIndex = NoRange;
    }
}

void ListView::Cull() {
    if (IsNotInitialized()) return;
    const auto [min, max] = CalculateVisibleItemRange();
    const int count = _itemCount;
    const int last = count - 1;

    if (min >= count && max < 0) {
        PurgeShownItems(true);
        return;
    }
    // This keeps the cull in each frame cheap, but a change of sizes that leaves the range the
    // same goes unnoticed here.
    if (min == _visibleItemMinIndex && max == _visibleItemMaxIndex) return;
    _visibleItemMinIndex = min;
    _visibleItemMaxIndex = max;

    // No item visible. An empty list counts as such too: a cull on request with no
    // items would otherwise clamp into the empty range 0..-1 and show views for
    // indices that do not exist.
    if (min >= count || max < 0 || count <= 0) {
        if (!_shownItems.empty()) PurgeShownItems(false);
        return;
    }

    // When pulled past the start, a range of -1..3 over ten items becomes 0..3.
    int first = std::clamp(min, 0, last);
    int lastShown = std::min(max, last);

    if (_shownItems.empty()) {
        _shownItemMinIndex = first;
        _shownItemMaxIndex = lastShown;
        for (int i = first; i <= lastShown; ++i) _shownItems.emplace_back(CreateOrRecycleItem(i));
        return;
    }

    if (_shownItemMinIndex <= max && _shownItemMaxIndex >= min) {
        // Overlap: trim the views that left at either end, then add the items that
        // entered, reusing the trimmed views first.
        _itemTempBuffer.clear();
        // Example: shown 2..5, visible 4..7. Items 2 and 3 leave at the front, then item 6 takes
        // the view of 3 and item 7 the view of 2, as the buffer is used from its back.
        while (_shownItemMaxIndex > max && !_shownItems.empty()) {
            Engine::Ref<Engine::Component> view = _shownItems.back();
            _shownItems.pop_back();
            if (auto* v = view.get()) _itemFactory->Purge(v);
            _itemTempBuffer.push_back(view);
            --_shownItemMaxIndex;
        }
        while (_shownItemMinIndex < min && !_shownItems.empty()) {
            Engine::Ref<Engine::Component> view = _shownItems.front();
            _shownItems.erase(_shownItems.begin());
            if (auto* v = view.get()) _itemFactory->Purge(v);
            _itemTempBuffer.push_back(view);
            ++_shownItemMinIndex;
        }
        first = std::clamp(min, 0, last);
        lastShown = std::clamp(max, 0, last);
        while (_shownItemMinIndex > first) {
            --_shownItemMinIndex;
            _shownItems.insert(_shownItems.begin(), Engine::Ref<Engine::Component>(
                                                        CreateOrRecycleItem(_shownItemMinIndex, _itemTempBuffer)));
        }
        while (_shownItemMaxIndex < lastShown) {
            ++_shownItemMaxIndex;
            _shownItems.emplace_back(CreateOrRecycleItem(_shownItemMaxIndex, _itemTempBuffer));
        }
        // Views left over after a shrinking range are still active, so they are hidden here.
        for (const auto& view : _itemTempBuffer) ToPool(view);
        _itemTempBuffer.clear();
        return;
    }

    // The ranges are apart (a jump): reuse the shown views in place for the new items.
    const int n = lastShown - first + 1;
    const int s = static_cast<int>(_shownItems.size());
    // Example: 2..5 jumps to 8..10. The first three views take items 8, 9 and 10, and the fourth
    // is purged and pooled below.
    for (int k = 0; k < n && k < s; ++k) {
        if (auto* v = _shownItems[static_cast<size_t>(k)].get()) {
            _itemFactory->Purge(v);
            PlaceAt(v, first + k);
            _itemFactory->Recycle(v, first + k);
        }
    }
    for (int k = s; k < n; ++k) _shownItems.emplace_back(CreateOrRecycleItem(first + k));
    while (static_cast<int>(_shownItems.size()) > n) {
        Engine::Ref<Engine::Component> view = _shownItems.back();
        _shownItems.pop_back();
        if (auto* v = view.get()) _itemFactory->Purge(v);
        ToPool(view);
    }
    _shownItemMinIndex = first;
    _shownItemMaxIndex = lastShown;
}

}  // namespace Core
