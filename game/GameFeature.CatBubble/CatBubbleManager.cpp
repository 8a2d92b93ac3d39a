/*
 * Keeps a bit mask of reserved bubble types for each cat and presents one of them at a time.
 * Reserve and ShowImmediate add bits and Remove clears them; each swaps the view through
 * HideAndDestroy and Present when the presented type has to change. The presenting mask tells
 * LateTick which cats' bubbles the object manager must keep in place. Speech balloons take the
 * same path, with a timed removal on top.
 */
#include "GameFeature.CatBubble/CatBubbleManager.h"

#include <bit>

#include <string>
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::CatBubble {

using GameBase::CatType;

namespace {
unsigned Bits(CatBubbleType type) { return static_cast<unsigned>(type); }
CatBubbleType FromBits(unsigned bits) { return static_cast<CatBubbleType>(bits & 0xFFu); }
}  // namespace

const char* CatBubbleTypeUtils::Name(CatBubbleType type) {
    switch (type) {
        case CatBubbleType::None: return "None";
        case CatBubbleType::SpeechBubble: return "SpeechBubble";
        case CatBubbleType::MissionAccept: return "MissionAccept";
        case CatBubbleType::CatRelationshipMaxEvent: return "CatRelationshipMaxEvent";
        case CatBubbleType::Chore: return "Chore";
        case CatBubbleType::MissionRequirement: return "MissionRequirement";
        case CatBubbleType::All: return "All";
    }
    return "Unknown";
}

CatBubbleManager::CatBubbleManager(std::shared_ptr<ICatBubbleGameObjectManager> objects) : _objects(std::move(objects)) {}

// A type in the hide mask is spawned inactive: with a mask of SpeechBubble and Chore (9), Chore
// gives 8 & 9 = 8 and starts hidden, while MissionAccept gives 2 & 9 = 0 and is shown. A null view
// is accepted, and the type still counts as presented.
void CatBubbleManager::Present(CatType cat, CatBubbleType type) {
    auto& presenting = _presenting[Index(cat)];
    const bool active = (Bits(type) & Bits(_hideMask)) == 0;
    presenting.type = type;
    presenting.view = _objects->Spawn(type, cat, active);
    // _onTap is read when the tap comes, so a handler set later also serves bubbles already on
    // show.
    if (presenting.view)
        presenting.view->SetTapHandler([this](ICatBubble& bubble, CatBubbleType tapped, CatType tappedCat) {
            if (_onTap) _onTap(bubble, tapped, tappedCat);
        });
}

void CatBubbleManager::HideAndDestroy(PresentingPair& presenting) {
    if (presenting.view) {
        // Cleared first, because the view may live on for some seconds while it hides, and it must
        // not report taps in that time.
        presenting.view->SetTapHandler(nullptr);
        _objects->Destroy(presenting.view);
    }
    presenting = PresentingPair{};
}

void CatBubbleManager::Reserve(CatType cat, CatBubbleType type) {
    auto& reserved = _reserved[Index(cat)];
    // None is contained in every mask, so Reserve(None) also ends here and changes nothing.
    if (CatBubbleTypeUtils::Contains(reserved, type)) {
        _logger.Error("이미 존재하는 버블을 다시 추가하려 했습니다.");
        return;
    }
    _presentingMask.Set(cat);
    reserved = FromBits(Bits(reserved) | Bits(type));
    auto& presenting = _presenting[Index(cat)];
    // The lower value wins. With MissionAccept (2) on show, a new Chore (8) waits, as 2 < 8. With
    // Chore on show, a new MissionAccept replaces it, and Chore keeps its bit in the reserved mask
    // for later.
    if (presenting.type != CatBubbleType::None && Bits(presenting.type) < Bits(type)) return;  // waits
    HideAndDestroy(presenting);
    Present(cat, type);
}

// Skips the priority test: the type is presented whatever is on show, and a displaced type keeps
// its reservation. A type already reserved is logged but still gets a fresh view. The result is
// null when the object manager makes no views.
std::shared_ptr<ICatBubble> CatBubbleManager::ShowImmediate(CatType cat, CatBubbleType type) {
    _presentingMask.Set(cat);
    auto& reserved = _reserved[Index(cat)];
    if (CatBubbleTypeUtils::Contains(reserved, type) && type != CatBubbleType::None)
        _logger.Error("이미 존재하는 버블을 다시 추가하려 했습니다. 기존 것을 파괴합니다.");
    reserved = FromBits(Bits(reserved) | Bits(type));
    HideAndDestroy(_presenting[Index(cat)]);
    Present(cat, type);
    return _presenting[Index(cat)].view;
}

void CatBubbleManager::Remove(CatType cat, CatBubbleType type) {
    auto& reserved = _reserved[Index(cat)];
    if (type == CatBubbleType::None || !CatBubbleTypeUtils::Contains(reserved, type)) {
        _logger.Error(std::string("존재하지 않는 버블을 제거하려 했습니다: catType=") + GameBase::CatTypeUtils::ToStringFast(cat) +
                      " bubbleType=" + CatBubbleTypeUtils::Name(type));
        return;
    }
    // Done before the presented type is compared, so a balloon displaced by ShowImmediate also has
    // its timer cancelled.
    if (type == CatBubbleType::SpeechBubble) ++_speechGeneration[Index(cat)];
    reserved = FromBits(Bits(reserved) & ~Bits(type));
    auto& presenting = _presenting[Index(cat)];
    // A type that is not on show has no view to take down; clearing its bit was enough.
    if (presenting.type != type) return;
    HideAndDestroy(presenting);
    if (reserved != CatBubbleType::None) {
        // The lowest set bit is the highest priority. With MissionAccept and Chore left the mask
        // is 10, binary 1010; it has one trailing zero, and 1 << 1 = 2 gives MissionAccept. The
        // test for None above is needed, because an empty mask would give a shift of 32.
        Present(cat, FromBits(1u << std::countr_zero(Bits(reserved))));
    } else {
        _presentingMask.Unset(cat);
    }
}

// An absent reservation is an ordinary false here, where Remove would log an error.
bool CatBubbleManager::TryRemove(CatType cat, CatBubbleType type) {
    if (type == CatBubbleType::None || !IsReserved(cat, type)) return false;
    Remove(cat, type);
    return true;
}

bool CatBubbleManager::IsReserved(CatType cat, CatBubbleType type) const {
    return CatBubbleTypeUtils::Contains(_reserved[Index(cat)], type);
}

bool CatBubbleManager::AnyReserved(CatType cat) const { return _reserved[Index(cat)] != CatBubbleType::None; }

// A combined type needs all its bits on one cat: 10 is not matched by one cat with 2 and another
// with 8.
bool CatBubbleManager::AnyReserved(CatBubbleType type) const {
    for (auto reserved : _reserved)
        if (CatBubbleTypeUtils::Contains(reserved, type)) return true;
    return false;
}

// Changes visibility only. A hidden bubble stays presented and still keeps lower priorities
// waiting; the stored mask applies to views spawned later.
void CatBubbleManager::SetHideMask(CatBubbleType mask) {
    _hideMask = mask;
    for (auto& presenting : _presenting)
        if (presenting.view) presenting.view->SetActive((Bits(presenting.type) & Bits(mask)) == 0);
}

void CatBubbleManager::DebugForceTapBubble(CatType cat) {
    auto& presenting = _presenting[Index(cat)];
    if (presenting.view && _onTap) _onTap(*presenting.view, presenting.type, cat);
}

void CatBubbleManager::LateTick() { _objects->UpdatePosition(_presentingMask); }

std::shared_ptr<ICatBubble> CatBubbleManager::ShowSpeechBubbleImmediate(CatType cat, const std::string& text, double seconds) {
    auto view = ShowImmediate(cat, CatBubbleType::SpeechBubble);
    if (view) view->SetText(text);
    // Outdates the timers of earlier balloons. With balloons of 5 s shown at 0 s and 3 s as
    // generations 1 and 2, the first timer finds 2 at 5 s and stops, and the second removes the
    // balloon at 8 s.
    const std::uint64_t generation = ++_speechGeneration[Index(cat)];
    RemoveSpeechLaterAsync(_alive, this, cat, generation, seconds).Forget();
    return view;
}

Engine::Task<void> CatBubbleManager::RemoveSpeechLaterAsync(std::weak_ptr<int> alive, CatBubbleManager* manager, CatType cat,
                                                            std::uint64_t generation, double seconds) {
    // The raw manager pointer may dangle after this wait, so the weak token has to be tested
    // before the pointer is used.
    co_await Engine::Delay(seconds);
    // The manager is gone, or a newer balloon or a removal came first: stop here.
    if (alive.expired() || manager->_speechGeneration[Index(cat)] != generation) co_return;
    manager->TryRemove(cat, CatBubbleType::SpeechBubble);
}

}  // namespace GameFeature::CatBubble
