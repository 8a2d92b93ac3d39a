#pragma once
// A virtualised list of equally sized items along one axis of a scroll view: only the
// items that intersect the viewport have views. Views that scroll out are purged and
// reused for items that scroll in; the content rectangle is sized as if every item
// existed. Views are made and filled by an IListViewItemFactory and are never destroyed
// while the list lives: steady scrolling creates no views once the pool is warm.
//
// Geometry along the axis (single precision): item i starts at
// PaddingStart + (ItemSize + Space) * i; its view sits at its centre, (c, 0, 0) on a
// horizontal list and (0, -c, 0) on a vertical one. The scroll position is
// -content.anchoredPosition.x (horizontal) or content.anchoredPosition.y (vertical).
//
// The list culls once per frame after all updates (LateUpdate) while it has a factory
// and items, and on request.
#include <climits>
#include <utility>
#include <vector>

#include "CoreScene/IListViewItemFactory.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/ScrollRect.h"

namespace Core {

class ListView : public Engine::Component {
public:
    // Scene data.
    Engine::Ref<Engine::ScrollRect> ScrollRect;
    Engine::Ref<Engine::RectTransform> Content;
    float PaddingStart = 0;
    float PaddingEnd = 0;
    float Space = 0;

    // Set by Initialize.
    float ViewportSize = 0;
    float ItemSize = 0;

    // Takes the factory (not owned: it must outlive its use by the list), the count,
    // the axis (the scroll view's horizontal flag) and the item size; reads the
    // viewport size, sizes the content and stops the inertia. Shown views and the
    // remembered ranges are left as they are.
    void Initialize(int itemCount, float itemSize, IListViewItemFactory* factory);
    bool IsInitialized() const { return _itemFactory != nullptr; }
    bool IsNotInitialized() const { return !IsInitialized(); }
    int ItemCount() const { return _itemCount; }
    bool IsHorizontal() const { return _isHorizontal; }

    // Purges every shown view (resetting the visible range), stores the count, sizes
    // the content and stops the inertia.
    void PurgeAndSetItemCount(int count);
    // Fills every shown view again for its own item.
    void Refresh();
    // The view of the item when it is shown, else null.
    Engine::Component* GetShownItemByItemIndexOrDefault(int index) const;
    // Scrolls to the start of the item + ItemSize * normalizedPosition + offset and
    // stops the inertia; culls at once when refresh is set.
    void SnapToItem(int index, float normalizedPosition, float offset, bool refresh);
    // Moves every shown view to its item's position (after a change of sizes), then culls.
    void RepositionShownItemsAndCull();
    void StopMovement();

    // The shown views in item order: entry k shows item ShownItemMinIndex() + k.
    const std::vector<Engine::Ref<Engine::Component>>& IterateShownItems() const { return _shownItems; }
    // (view, item index) pairs of the shown views.
    std::vector<std::pair<Engine::Component*, int>> IterateShownItemsWithIndex() const;
    int ShownItemMinIndex() const { return _shownItemMinIndex; }
    int ShownItemMaxIndex() const { return _shownItemMaxIndex; }
    std::pair<int, int> VisibleItemRange() const { return {_visibleItemMinIndex, _visibleItemMaxIndex}; }
    // Inactive, purged views ready for reuse.
    const std::vector<Engine::Ref<Engine::Component>>& Pool() const { return _itemPool; }

    // Geometry.
    float GetContentSize() const;
    void SetContentSize(float size);
    float GetContentPos() const;
    float GetContentAbsPos() const;
    void SetContentPosByAbsPos(float position);
    float CalculateContentSize(int count) const;
    float CalculateItemAbsStartPos(int index) const;
    Engine::Vector2 CalculateItemPos2(int index) const;
    // (min, max) of the items that intersect the viewport at the current position; an
    // item that only touches the far edge is out.
    std::pair<int, int> CalculateVisibleItemRange() const;

    // Purges and pools every shown view; with reset the visible range is forgotten too.
    void PurgeShownItems(bool reset);
    // Brings the shown views in line with the visible range.
    void Cull();

    static constexpr int NoRange = INT_MAX;

protected:
    void LateUpdate() override;

private:
    void PlaceAt(Engine::Component* view, int index) const;
    Engine::Component* CreateOrRecycleItem(int index);
    Engine::Component* CreateOrRecycleItem(int index, std::vector<Engine::Ref<Engine::Component>>& buffer);
    void ToPool(const Engine::Ref<Engine::Component>& view);

    bool _isHorizontal = false;
    int _itemCount = 0;
    IListViewItemFactory* _itemFactory = nullptr;
    std::vector<Engine::Ref<Engine::Component>> _itemPool;
    std::vector<Engine::Ref<Engine::Component>> _itemTempBuffer;
    std::vector<Engine::Ref<Engine::Component>> _shownItems;
    int _shownItemMinIndex = -1;
    int _shownItemMaxIndex = -1;
    int _visibleItemMinIndex = NoRange;
    int _visibleItemMaxIndex = NoRange;
};

}  // namespace Core
