#pragma once
// Makes and fills the views of a ListView. A view is any component of the view's
// object (its RectTransform, or the screen's own cell component); the list moves it
// through its transform and (de)activates its object.
#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/RectTransform.h"

namespace Core {

class IListViewItemFactory {
public:
    virtual ~IListViewItemFactory() = default;
    // A new active view for the item under parent at that local position, filled for
    // the index.
    virtual Engine::Component* CreateNew(int index, Engine::Vector2 localPosition, Engine::RectTransform* parent) = 0;
    // Fills an existing view for another index.
    virtual void Recycle(Engine::Component* view, int index) = 0;
    // Releases what the view holds for its item before it is reused or pooled.
    virtual void Purge(Engine::Component* view) { (void)view; }
};

}  // namespace Core
