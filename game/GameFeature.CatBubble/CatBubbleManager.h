#pragma once
// Bubbles above the cats: one at most is visible per cat. Features reserve bubble
// types per cat; the reservation with the lowest type value (the highest priority) is
// presented, and when it is removed the next one is shown. Views are made, placed and
// destroyed by an ICatBubbleGameObjectManager, so the rule is independent of the scene.
//
// Speech balloons shown for a number of seconds carry a generation per cat: a newer
// balloon (or any removal of the balloon) makes an older balloon's timer stop without
// removing anything.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/CatTypeBitField.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Tasks/Task.h"

namespace GameFeature::CatBubble {

// Byte flags; a lower value has a higher priority.
enum class CatBubbleType : std::uint8_t {
    None = 0,
    SpeechBubble = 1,
    MissionAccept = 2,
    CatRelationshipMaxEvent = 4,
    Chore = 8,
    MissionRequirement = 16,
    All = 255,
};

struct CatBubbleTypeUtils {
    // Every bit of b is in a.
    static constexpr bool Contains(CatBubbleType a, CatBubbleType b) {
        return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) == static_cast<unsigned>(b);
    }
    static constexpr bool NotContains(CatBubbleType a, CatBubbleType b) { return !Contains(a, b); }
    static const char* Name(CatBubbleType type);
};

class ICatBubble {
public:
    using TapHandler = std::function<void(ICatBubble&, CatBubbleType, GameBase::CatType)>;
    virtual ~ICatBubble() = default;
    virtual void SetActive(bool active) = 0;
    virtual void Hide() = 0;
    // The text of a speech balloon; other views ignore it.
    virtual void SetText(const std::string&) {}
    // Interactive views keep one tap handler; others ignore it.
    virtual void SetTapHandler(TapHandler) {}
};

class ICatBubbleGameObjectManager {
public:
    virtual ~ICatBubbleGameObjectManager() = default;
    virtual void UpdatePosition(GameBase::CatTypeBitField cats) = 0;
    virtual std::shared_ptr<ICatBubble> Spawn(CatBubbleType type, GameBase::CatType cat, bool active) = 0;
    virtual void Destroy(const std::shared_ptr<ICatBubble>& bubble) = 0;
};

// Makes no views: reservations are kept while the tower's bubble views are not built.
class NoViewCatBubbleGameObjectManager final : public ICatBubbleGameObjectManager {
public:
    void UpdatePosition(GameBase::CatTypeBitField) override {}
    std::shared_ptr<ICatBubble> Spawn(CatBubbleType, GameBase::CatType, bool) override { return nullptr; }
    void Destroy(const std::shared_ptr<ICatBubble>&) override {}
};

class CatBubbleManager final : public Engine::ILateTickable {
public:
    static inline const Core::DebugLogger _logger{"CatBubbleManager"};
    using TapHandler = ICatBubble::TapHandler;

    explicit CatBubbleManager(std::shared_ptr<ICatBubbleGameObjectManager> objects);

    void Reserve(GameBase::CatType cat, CatBubbleType type);
    std::shared_ptr<ICatBubble> ShowImmediate(GameBase::CatType cat, CatBubbleType type);
    void Remove(GameBase::CatType cat, CatBubbleType type);
    bool TryRemove(GameBase::CatType cat, CatBubbleType type);
    bool IsReserved(GameBase::CatType cat, CatBubbleType type) const;
    bool AnyReserved(GameBase::CatType cat) const;
    bool AnyReserved(CatBubbleType type) const;
    void SetHideMask(CatBubbleType mask);
    // Each frame after the other updates: the presented bubbles follow their cats.
    void LateTick() override;

    // Raised when a presented interactive bubble is tapped.
    void SetOnTap(TapHandler handler) { _onTap = std::move(handler); }
    // A developer aid: raises OnTap with the cat's presenting bubble (nothing without one).
    void DebugForceTapBubble(GameBase::CatType cat);

    CatBubbleType Presenting(GameBase::CatType cat) const { return _presenting[Index(cat)].type; }
    std::shared_ptr<ICatBubble> PresentingView(GameBase::CatType cat) const { return _presenting[Index(cat)].view; }
    CatBubbleType Reserved(GameBase::CatType cat) const { return _reserved[Index(cat)]; }

    // Shows the speech balloon with the text now and removes it after the seconds
    // (frame-loop time), unless a newer balloon or a removal came first.
    std::shared_ptr<ICatBubble> ShowSpeechBubbleImmediate(GameBase::CatType cat, const std::string& text, double seconds);

private:
    struct PresentingPair {
        CatBubbleType type = CatBubbleType::None;
        std::shared_ptr<ICatBubble> view;
    };
    static int Index(GameBase::CatType cat) { return static_cast<int>(cat); }
    void Present(GameBase::CatType cat, CatBubbleType type);
    void HideAndDestroy(PresentingPair& presenting);
    static Engine::Task<void> RemoveSpeechLaterAsync(std::weak_ptr<int> alive, CatBubbleManager* manager, GameBase::CatType cat,
                                                     std::uint64_t generation, double seconds);

    std::shared_ptr<ICatBubbleGameObjectManager> _objects;
    std::array<CatBubbleType, GameBase::CatTypeUtils::Count> _reserved{};
    std::array<PresentingPair, GameBase::CatTypeUtils::Count> _presenting{};
    std::array<std::uint64_t, GameBase::CatTypeUtils::Count> _speechGeneration{};
    GameBase::CatTypeBitField _presentingMask;
    CatBubbleType _hideMask = CatBubbleType::None;
    TapHandler _onTap;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // timers hold it weakly
};

}  // namespace GameFeature::CatBubble
