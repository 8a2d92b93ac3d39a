#pragma once
// Which engine layers take part in tap routing. Starts at AllInteractable (3872:
// UI, ChoreItem, CatActor, AUI, WorldTouchable). Scripted sequences and mini-games
// narrow it (long takes to AUI only, the chore game to ChoreItem only, mission and
// relationship sequences to None) and give it back when done.
//
// Two ways to change it:
// - Set and Restore replace the base mask (no stack: the last one wins).
// - Narrow returns a move-only scope: while it lives, its mask is in force; when it
//   goes, the mask of the newest scope still alive is in force, or the base mask when
//   none is. So a flow that narrows through a scope gives the mask back on every path
//   out of it (return, throw, cancellation), and overlapping flows cannot strand the
//   mask narrowed. A Set while scopes are alive changes the mask at once and becomes the
//   base the scopes fall back to.
//
// Main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "Core/DebugLogger.h"
#include "CoreScene/LayerIndex.h"

namespace Framework {

class GlobalTapGestureMask {
public:
    class [[nodiscard]] Scope {
    public:
        Scope() = default;
        Scope(Scope&& other) noexcept
            : _mask(std::exchange(other._mask, nullptr)), _id(std::exchange(other._id, 0)) {}
        Scope& operator=(Scope&& other) noexcept {
            if (this != &other) {
                Dispose();
                _mask = std::exchange(other._mask, nullptr);
                _id = std::exchange(other._id, 0);
            }
            return *this;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { Dispose(); }
        bool IsHeld() const { return _mask != nullptr; }
        void Dispose();

    private:
        friend class GlobalTapGestureMask;
        Scope(GlobalTapGestureMask* mask, std::uint64_t id) : _mask(mask), _id(id) {}
        GlobalTapGestureMask* _mask = nullptr;  // not owned: the mask outlives its scopes
        std::uint64_t _id = 0;
    };

    static inline const Core::DebugLogger _logger{"GlobalTapGestureMask"};

    // Replaces the mask.
    void Set(Core::LayerMask mask);
    // Puts AllInteractable back as the mask.
    void Restore() { Set(Core::LayerMask::AllInteractable); }
    // Narrows to the mask until the scope goes.
    Scope Narrow(Core::LayerMask mask);

    // Whether the layer (taken modulo 32) takes part.
    bool Contains(int layerIndex) const { return ((Value() >> (layerIndex & 31)) & 1) != 0; }
    // The mask without the UI and AUI bits: the layers of world colliders.
    std::int32_t WorldMask() const {
        return Value() & ~(static_cast<std::int32_t>(Core::LayerMask::UI) | static_cast<std::int32_t>(Core::LayerMask::AUI));
    }
    std::int32_t Value() const { return static_cast<std::int32_t>(_mask); }
    operator Core::LayerMask() const { return _mask; }
    int ScopeCount() const { return static_cast<int>(_scopes.size()); }

private:
    void Release(std::uint64_t id);

    Core::LayerMask _mask = Core::LayerMask::AllInteractable;
    Core::LayerMask _base = Core::LayerMask::AllInteractable;
    std::vector<std::pair<std::uint64_t, Core::LayerMask>> _scopes;  // oldest first
    std::uint64_t _nextId = 1;
};

}  // namespace Framework
