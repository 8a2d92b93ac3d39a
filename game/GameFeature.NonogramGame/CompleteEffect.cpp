/*
 * Plays the visual, sound and haptic feedback of a level. CompleteEffect recolours the board ring
 * by ring outward from a cell: its coroutine starts a tween per ring and moves on before that
 * tween has ended. LaneCompleteEffectPlayer spreads short-lived tiles along a lane from a starting
 * cell. The stroke daemon and the cat spawner listen on the context's event bus and remove their
 * handlers when disabled or destroyed. The coroutines run across frames, so they hold Ref handles
 * and test them after a wait before touching the scene again.
 */
#include "GameFeature.NonogramGame/CompleteEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Core/Chrono.h"
#include "FrameworkScene/SfxPlayer.h"
#include "GameFeature.NonogramGame/BoardArt.h"
#include "GameFeature.NonogramGame/BoardView.h"
#include "GameFeature.NonogramGame/LaneCompleteEffectPlayer.h"
#include "GameFeature.NonogramGame/NonogramGameContext.h"
#include "GameFeature.NonogramGame/NonogramGameSeams.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "TimelineUtils/TimelineHaptics.h"
#include "engine/Core/Random.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Tasks.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Tweens/UITweens.h"

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;
using GameBase::Nonogram::Lane;
using GameBase::Nonogram::LaneAxis;

NonogramGameSeams& NonogramGameSeams::Current() { return Engine::Runtime::Current().Get<NonogramGameSeams>(); }

void PlayHaptic(NonogramHaptic kind) {
    auto& seams = NonogramGameSeams::Current();
    // An installed hook takes over every kind. Without one, LightImpact alone has a fallback, and
    // Selection and Warning do nothing.
    if (seams.Haptic) {
        seams.Haptic(static_cast<int>(kind));
        return;
    }
    if (kind == NonogramHaptic::LightImpact) {
        if (const auto& haptics = TimelineUtils::TimelineHaptics::Get()) haptics->Impact(TimelineUtils::ImpactFeedback::Light);
    }
}

void PlaySfx(const char* address) { Framework::SfxPlayer::SafePlay(address); }

// --- completion rings ---

void CompleteEffect::Ring(Coord center, int size, int distance, std::vector<Coord>& out) {
    out.clear();
    auto add = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < size && y < size) out.emplace_back(x, y);
    };
    // The walk below has 4 * distance steps, which is none at distance 0, so the centre is added
    // on its own.
    if (distance == 0) {
        add(center.X, center.Y);
        return;
    }
    const int d = distance, n = 4 * d;
    for (int k = 0; k < n; ++k) {
        // Both offsets follow the same triangle wave between d and -d, with dy a quarter turn
        // ahead, so |dx| + |dy| stays d. For d = 1 the steps give (1, 0), (0, -1), (-1, 0) and (0,
        // 1). Cells off the board are dropped by add, which leaves the order of the others intact.
        const int dx = std::abs((k % n) - 2 * d) - d;
        const int dy = std::abs(((k + d) % n) - 2 * d) - d;
        add(center.X + dx, center.Y + dy);
    }
}

double CompleteEffect::RingInterval(int size, int distance) {
    // The base wait shrinks as the board grows, with a floor of 0.1 s. Size 5 waits 0.14, then
    // 0.118, then 0.1 from distance 2 on; size 10 starts from 0.07 and so waits 0.1 throughout.
    const double base = 0.14 / (size / 5.0);
    return std::max(0.1, base - 0.022 * distance);
}

// Falls from 0.9 s at the centre to the floor of 0.3 s, reached at distance 15.
double CompleteEffect::RingDuration(int distance) { return std::max(0.3, 0.9 - 0.04 * distance); }

Engine::Task<void> CompleteEffect::PlayAsync(Engine::GameObject* holder, const GameBase::Nonogram::LevelData& levelData,
                                             BoardView* boardView, Coord center) {
    // Destroying the earlier effect also ends its coroutine, which finds its own Ref empty after
    // its current wait. The level data is kept by pointer, so it must outlive the effect.
    if (auto* old = holder->GetComponent<CompleteEffect>()) Engine::Destroy(old);
    auto* effect = holder->AddComponent<CompleteEffect>();
    effect->_levelData = &levelData;
    effect->_boardView = boardView;
    return effect->Run(center);
}

Engine::Task<void> CompleteEffect::Run(Coord center) {
    const Engine::Ref<CompleteEffect> self(this);
    const int size = _levelData->Size;
    double lastDuration = 0;
    std::vector<Coord> ring;
    // The farthest cell from a corner lies at distance 2 * size - 2, so this bound covers any
    // centre on the board. The loop normally leaves through the empty-ring test: once a ring has
    // no cell on the board, no wider one has. A centre off the board ends it at once.
    for (int d = 0; d < 2 * size; ++d) {
        Ring(center, size, d, ring);
        if (ring.empty()) break;
        struct RingColors {
            std::vector<Coord> cells;
            std::vector<Engine::Color32> from, to;
        };
        // Shared because the tween callbacks still use the colours after this pass of the loop is
        // over: rings overlap, with a new one starting while earlier ones are still fading.
        auto colors = std::make_shared<RingColors>();
        colors->cells = ring;
        for (Coord c : ring) {
            // The start colour is read when the ring begins, so the fade continues from what the
            // cell shows at that moment.
            const Engine::Color32 start = _boardView->GetColor(c);
            Engine::Color32 end = start;
            if (GameBase::Nonogram::CellTypeUtils::IsFill((*_levelData)[c])) end = _levelData->ColorMatrix[c];
            else end.a = 0;
            colors->from.push_back(start);
            colors->to.push_back(end);
        }
        lastDuration = RingDuration(d);
        auto progress = std::make_shared<float>(0.0f);
        BoardView* view = _boardView;
        auto apply = [self, view, colors, progress] {
            if (!self) return;
            const float t = std::clamp(*progress, 0.0f, 1.0f);
            auto lerp = [t](std::uint8_t a, std::uint8_t b) {
                // The difference is taken as a signed number, so a channel can fall as well as
                // rise: 200 to 100 at t = 0.5 gives 150.
                return static_cast<std::uint8_t>(a + (static_cast<int>(b) - static_cast<int>(a)) * t);
            };
            for (std::size_t i = 0; i < colors->cells.size(); ++i) {
                const auto& f = colors->from[i];
                const auto& e = colors->to[i];
                view->InternalSetColor(colors->cells[i], Engine::Color32(lerp(f.r, e.r), lerp(f.g, e.g), lerp(f.b, e.b), lerp(f.a, e.a)));
            }
            // Called once after the whole ring is written, not once per cell.
            view->InternalSetBoardFillVertexesDirty();
        };
        Engine::Tweens::To([progress] { return *progress; }, [progress](const float& v) { *progress = v; }, 1.0f,
                           static_cast<float>(lastDuration))
            .SetTarget(this, [self] { return static_cast<bool>(self); })
            .OnUpdate(apply);
        co_await Engine::Delay(RingInterval(size, d));
        if (!self) co_return;
    }
    // Waits for half of the last ring's fade, so the task completes while that ring is still on
    // its way to its final colours.
    co_await Engine::Delay(lastDuration / 2);
}

// --- lane flashes ---

int LaneCompleteEffectPlayer::StepCount(int size, int position) { return std::max(position, size - 1 - position) + 1; }

void LaneCompleteEffectPlayer::CreateTile(Coord coord, bool positive, Engine::Transform* parent) const {
    auto* go = Engine::GameObject::CreateUI("", parent);
    auto* rt = go->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Cells are 100 units wide and the pivot is central, hence the extra 50: cell (2, 3) sits at
    // (250, 350).
    rt->SetAnchoredPosition({coord.X * 100.0f + 50, coord.Y * 100.0f + 50});
    rt->SetSizeDelta({100, 100});
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(BoardArt::WhiteSprite());
    image->SetRaycastTarget(false);
    const Engine::Color color = positive ? _positiveColor : _negativeColor;
    // Starts fully transparent and fades to the configured colour's own alpha, not to 1.
    image->SetColor(Engine::Color(color.r, color.g, color.b, 0));
    Engine::DOFade(*image, color.a, 0.05f);
}

namespace {

// The player is taken by value, so the coroutine has its own copy of the colours across its waits.
// The level data is a plain pointer and must stay valid until the last tile is made.
Engine::Task<void> RunLaneEffect(LaneCompleteEffectPlayer player, Engine::Ref<Engine::GameObject> container,
                                 const GameBase::Nonogram::LevelData* levelData, Lane lane, Coord start) {
    const int size = levelData->Size;
    const int p = lane.Axis == LaneAxis::Horizontal ? start.X : start.Y;
    const int steps = LaneCompleteEffectPlayer::StepCount(size, p);
    for (int i = 0; i < steps; ++i) {
        if (!container) co_return;
        auto tile = [&](int pos) {
            const Coord c = lane.GetCoord(pos);
            player.CreateTile(c, GameBase::Nonogram::CellTypeUtils::IsFill((*levelData)[c]), container->transform());
        };
        if (p - i >= 0) tile(p - i);
        // Step 0 would otherwise put two tiles on the start cell. From 3 in a lane of 10, step 1
        // adds 2 and 4, step 3 adds 0 and 6, and steps 4 to 6 add 7 to 9 on one side.
        if (i > 0 && p + i < size) tile(p + i);
        co_await Engine::NextFrame();
    }
    if (!container) co_return;
    if (auto* group = container->GetComponent<Engine::CanvasGroup>()) Engine::DOFade(*group, 0, 0.3f).SetDelay(0.3f);
    // The group fade ends 0.6 s after the last step, so the container is already invisible when it
    // is destroyed at 1 s.
    co_await Engine::Delay(1.0);
    if (container) Engine::Destroy(container.get());
}

}  // namespace

void LaneCompleteEffectPlayer::PlayAsync(Lane lane, Coord start) const {
    PlayHaptic(NonogramHaptic::LightImpact);
    auto* container = Engine::GameObject::CreateUI("", _root);
    auto* rt = container->rectTransform();
    // A container of zero size at the root's lower left corner makes the tiles' own corner anchors
    // resolve to that same point.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({0, 0});
    container->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);
    container->transform()->SetAsFirstSibling();
    RunLaneEffect(*this, Engine::Ref<Engine::GameObject>(container), _levelData, lane, start).Forget();
}

// --- stroke feedback ---

void StrokeFeedbackDaemon::OnEnable() {
    if (!_context || !_context->GameModel) return;
    // The flag is captured by value in a new handler at each enable, so enabling again does not
    // replay the warning for old mistakes.
    bool first = true;
    _subscription = _context->GameModel->WrongGuessCount().Subscribe([first](const int&) mutable {
        if (first) {
            first = false;  // the value current at subscription
            return;
        }
        PlaySfx(NonogramSoundCatalog::NonogramTick);
        PlayHaptic(NonogramHaptic::Warning);
    });
    _strokeHandler = _context->EventBus.AfterFillCellWithStroke.Add([](const Stroke&) {
        PlaySfx(NonogramSoundCatalog::NonogramTick);
        PlayHaptic(NonogramHaptic::Selection);
    });
}

void StrokeFeedbackDaemon::OnDisable() {
    if (_subscription) _subscription->Dispose();
    _subscription.reset();
    // An id of 0 stands for no handler. It is reset below, so a second disable removes nothing.
    if (_context && _strokeHandler) _context->EventBus.AfterFillCellWithStroke.Remove(_strokeHandler);
    _strokeHandler = 0;
}

// --- the cat beside the board ---

void NonogramGameCatAnimationSpawner::Start() {
    GameBase::CatType cat = static_cast<GameBase::CatType>(0);
    if (_context && _context->Record && _context->Record->CatRepo->Count() > 0) {
        const auto& cats = *_context->Record->CatRepo;
        // The upper bound of the integer range is exclusive, so the index stays inside the list.
        // With no context, no record or an empty list, the cat type stays 0.
        cat = cats[Engine::Random::Range(0, cats.Count())].Type;
    }
    if (auto& spawn = NonogramGameSeams::Current().SpawnCat) {
        _cat = spawn(transform(), cat);
        if (_cat) {
            _cat->SetLayer(5);
            auto* group = _cat->GetComponent<Engine::CanvasGroup>();
            if (group) {
                group->SetAlpha(0);
                Engine::DOFade(*group, 1, 0.3f);
            }
        }
    }
    // The cat has been spawned by now; without a context it just does not react to completion.
    if (!_context) return;
    const Engine::Ref<NonogramGameCatAnimationSpawner> self(this);
    _handleOnComplete = _context->EventBus.OnGameComplete.Add([self] {
        if (!self) return;
        Engine::GameObject* go = self->gameObject();
        auto* group = self->_cat ? self->_cat->GetComponent<Engine::CanvasGroup>() : nullptr;
        // With no canvas group to fade, the anchor is hidden at once. Otherwise it stays active
        // until the fade is over, 0.5 s after completion.
        if (!group) {
            go->SetActive(false);
            return;
        }
        const Engine::Ref<Engine::GameObject> holder(go);
        Engine::DOFade(*group, 0, 0.2f).SetDelay(0.3f).OnComplete([holder] {
            if (holder) holder->SetActive(false);
        });
    });
}

void NonogramGameCatAnimationSpawner::OnDestroy() {
    if (_context && _handleOnComplete) _context->EventBus.OnGameComplete.Remove(_handleOnComplete);
}

}  // namespace GameFeature::NonogramGame
