/*
 * Chooses a chore, creates the game for it and runs it to the end. The sampler turns random draws
 * into a model, the factory maps the model's type to a game, and that game's RunAsync puts out
 * tappable items and waits until enough are collected. The count goes up in HandleTap, which
 * reports the progress while the item still exists and then destroys it. Cleaning scatters
 * drifting motes over the suggester's floor, while collecting hides items in slots on the other
 * floors. The tap handlers hold a plain this, so a game must outlive the items it has put out.
 */
#include "GameFeature.ChoreGame/ChoreGames.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

#include "CameraHandlers/TransitionCameraHandler.h"
#include "Core/Exceptions.h"
#include "Core/Prob.h"
#include "GameData/Tables.h"
#include "CoreScene/LayerIndex.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/Audio/Taptic.h"
#include "FrameworkScene/CameraOwnership.h"
#include "GameBase/ConfigConstants.h"
#include "GameFeature.ChoreGame/ChoreGameUtils.h"
#include "GameModels/CatRepo.h"
#include "WorldObjects/TowerActor.h"
#include "engine/Assets/Resources.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/Render/Renderer2D.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Prefab.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"

namespace GameFeature::ChoreGame {

namespace {

// The result refers into the list, so the list must live as long as the result is used. An empty
// list throws, as it has no element to refer to.
template <class T>
const T& PickUniform(const std::vector<T>& list) {
    if (list.empty()) throw Core::InvalidOperationException("The chore row has nothing to pick from.");
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// --- context, sampler, factory ---

ChoreGameContext::ChoreGameContext(ChoreGameModel model, const GameData::ChoreInfo& choreInfo, WorldObjects::TowerActor* towerActor,
                                   std::shared_ptr<Framework::CameraOwnership> cameraOwnership)
    : Model(model),
      ChoreInfo(choreInfo),
      EventBus(std::make_shared<ChoreGameEventBus>()),
      TowerActor(towerActor),
      CameraOwnership(std::move(cameraOwnership)) {}

// The two vectors run in parallel: weight i belongs to type i. The sum is taken once, so changing
// the weights later would leave it stale.
ChoreGameSampler::WeightSet::WeightSet(std::vector<GameData::ChoreType> choreTypes, std::vector<int> weights)
    : _choreTypes(std::move(choreTypes)), _weights(std::move(weights)) {
    for (int w : _weights) _weightSum += w;
}

// The draw gives an index into the weights, and at() throws if there is no type at that index.
GameData::ChoreType ChoreGameSampler::WeightSet::Sample() const {
    return _choreTypes.at(static_cast<std::size_t>(Core::Prob::SampleDiscrete(_weights, _weightSum)));
}

// Collecting asks for one item fewer than the cats owned, in step with the slots, which leave out
// the suggester's floor. No cat or one cat gives 0, four give 3, and nine are held at 5. With a
// requirement of 0 the game places nothing and its wait condition holds from the first check.
int ChoreGameSampler::RequirementOf(GameData::ChoreType type, int ownedCats) {
    if (type == GameData::ChoreType::CleanRoom) return 5;
    return std::clamp(ownedCats - 1, 0, 5);
}

ChoreGameModel ChoreGameSampler::Sample(GameBase::CatType suggester, const GameModels::CatRepo& cats) {
    const WeightSet individual({GameData::ChoreType::CleanRoom}, {10});
    const WeightSet relationship({GameData::ChoreType::CollectThings}, {10});
    const float r = Engine::Random::Value();
    // Values above 0.8 are the upper fifth of the range from 0 to 1. The weights of 10 have no
    // influence on this share, since each set holds a single type.
    const GameData::ChoreType type = r > 0.8f ? individual.Sample() : relationship.Sample();
    const auto rows = GameData::Tables::Chore()[type];
    const GameData::ChoreInfo* row = PickUniform(rows);
    return ChoreGameModel(type, row->SubKey, suggester, RequirementOf(type, cats.Count()));
}

// The context is moved only in branches that return, so the throw at the end can still read the
// type from it. It must not be null.
std::shared_ptr<IChoreGame> ChoreGameFactory::Create(std::shared_ptr<ChoreGameContext> context) {
    switch (context->ChoreType()) {
        case GameData::ChoreType::CollectThings: return std::make_shared<ChoreGameCollectThings>(std::move(context));
        case GameData::ChoreType::CleanRoom: return std::make_shared<ChoreGameCleanRoom>(std::move(context));
    }
    throw Core::ArgumentOutOfRangeException("choreType", static_cast<int>(context->ChoreType()));
}

// --- dust ---

void ChoreItemDust::Advance(float dt) {
    Engine::Transform* t = transform();
    Engine::Vector3 p = t->localPosition();
    // The edges are tested on the position before the step, so a mote can pass an edge by the
    // length of one step before its velocity is reversed.
    if (p.x < MoveBoundary.xMin() || p.x > MoveBoundary.xMax()) Velocity.x = -Velocity.x;
    if (p.y < MoveBoundary.yMin() || p.y > MoveBoundary.yMax()) Velocity.y = -Velocity.y;
    p.x += Velocity.x * dt;
    p.y += Velocity.y * dt;
    t->SetLocalPosition(p);
    Engine::Vector3 e = t->localEulerAngles();
    e.z += AngularVelocity * dt;
    t->SetLocalEulerAngles(e);
    ScaleTime += dt;
    // The size swings by 0.02 to either side of BaseScale. The factor 4 gives a period of 2 * pi /
    // 4, about 1.57 s.
    const float s = BaseScale + std::sin(4 * ScaleTime) * 0.02f;
    t->SetLocalScale({s, s, s});
    // Asks for a further frame, because the motes have to keep drifting when nothing else on
    // screen changes.
    Engine::FrameLoop::Main().RequestFrame();
}

void ChoreItemDust::Update() { Advance(Engine::Time::deltaTime()); }

ChoreItemDust* ChoreGameCleanRoom::SetUpDust(Engine::GameObject& mote) {
    auto* dust = mote.AddComponent<ChoreItemDust>();
    // In the floor's local space, as the motes are its children: x from -6 to 6 and y from -3.7 to
    // 3. The start position is drawn from the same rectangle, so a mote begins inside its bounds.
    dust->MoveBoundary = Engine::Rect(-6, -3.7f, 12, 6.7f);
    // A random point of the unit disc.
    const float angle = Engine::Random::Value() * 2 * std::numbers::pi_v<float>;
    // The square root spreads the points evenly over the disc; a plain random radius would crowd
    // them at the centre. A draw of 0.25 gives a radius of 0.5, the circle that holds a quarter of
    // the area. After the factor 0.1 the speed is at most 0.1 units per second.
    const float radius = std::sqrt(Engine::Random::Value());
    dust->Velocity = Engine::Vector2{std::cos(angle) * radius, std::sin(angle) * radius} * 0.1f;
    // From -20 to 20 degrees per second, so motes turn either way.
    dust->AngularVelocity = Engine::Random::Value() * 40 - 20;
    dust->BaseScale = 0.8f + Engine::Random::Value() * 0.2f;
    const Engine::Rect& b = dust->MoveBoundary;
    mote.transform()->SetLocalPosition(
        {b.xMin() + Engine::Random::Value() * b.width, b.yMin() + Engine::Random::Value() * b.height, GameBase::ConfigConstants::Chore_DustPosZ});
    mote.transform()->SetLocalEulerAngles({0, 0, Engine::Random::Value() * 360});
    mote.transform()->SetLocalScale({dust->BaseScale, dust->BaseScale, dust->BaseScale});
    return dust;
}

// --- clean room ---

Engine::Task<void> ChoreGameCleanRoom::RunAsync() {
    // The local copy keeps the context alive across the waits below.
    auto context = _context;
    WorldObjects::TowerActor* tower = context->TowerActor;
    if (!tower) throw Core::InvalidOperationException("No tower for the chore.");
    WorldObjects::BoxActor& floor = (*tower)[context->Model.Suggester];
    Engine::Ref<WorldObjects::BoxActor> floorRef(&floor);
    if (context->CameraOwnership) {
        CameraHandlers::TransitionCameraHandler::Play(*context->CameraOwnership,
                                                      CameraHandlers::TransitionCameraOptions(0.3f).WithY(floor.transform()->position().y));
    }
    // As long as the camera move above, so the motes appear when the view has reached the floor.
    // The floor can be destroyed meanwhile, which is why the loop tests floorRef.
    co_await Engine::Delay(0.3);

    std::optional<Framework::CameraUpdateLock::Scope> cameraLock;
    // Taken after the camera move has had its time. As a local of the coroutine it is held while
    // the player collects, and is released when the task ends or an exception leaves it.
    if (context->CameraOwnership) cameraLock.emplace(context->CameraOwnership->UpdateLock().Lock());
    for (int i = 0; i < context->Model.Requirement && floorRef; ++i) {
        const std::string& path = PickUniform(context->ChoreInfo.ItemPrefabs);
        auto prefab = Engine::Resources::Load<Engine::Prefab>(path);
        if (!prefab) throw Core::InvalidOperationException("No dust template at " + path);
        Engine::GameObject* mote = Engine::Instantiate(*prefab, floorRef->transform());
        SetUpDust(*mote);
        ChoreGameUtils::AddTapHandler(mote, [this, context](Engine::GameObject* go) { HandleTap(go); });
    }
    const int requirement = context->Model.Requirement;
    std::function<bool()> done = [this, requirement] { return _collected >= requirement; };
    co_await Engine::WaitUntil(done);
}

// The dust component doubles as the sign that a mote has not been counted. It is removed
// immediately, while the mote itself stays until the end of the frame, so a second tap in that
// frame finds no component and returns. A mote without a picture still counts and reports a null
// sprite. The event comes before Destroy because the listener reads the mote's position.
void ChoreGameCleanRoom::HandleTap(Engine::GameObject* mote) {
    if (!mote || mote->GetComponent<ChoreItemDust>() == nullptr) return;
    ++_collected;
    std::shared_ptr<Engine::Sprite> sprite;
    for (auto* sr : mote->GetComponentsInChildren<Engine::SpriteRenderer>(true))
        if (sr->sprite()) {
            sprite = sr->sprite();
            break;
        }
    // The mote is no longer tappable from here; it is gone at the end of the frame.
    if (auto* dust = mote->GetComponent<ChoreItemDust>()) Engine::DestroyImmediate(dust);
    _context->EventBus->RaiseProgress(_collected, mote, sprite);
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    Engine::Destroy(mote);
}

// --- collect things ---

float ChoreItemShine::PowerAt(double t) {
    // A glint with a period of 2.5 s. Only the part of the sine above 0.75 gives any power: at t =
    // 0.625 the sine is 1, so (1 - 0.75) * 4 = 1 and the result is the peak of 0.3. Below 0.75 the
    // clamp gives 0, which leaves a glint of just under 0.6 s in each period.
    const double s = (std::sin(2 * std::numbers::pi * t / 2.5) - 0.75) * 4;
    return static_cast<float>(std::clamp(s, 0.0, 1.0) * 0.3);
}

Engine::Task<void> ChoreGameCollectThings::RunAsync() {
    auto context = _context;
    WorldObjects::TowerActor* tower = context->TowerActor;
    if (!tower) throw Core::InvalidOperationException("No tower for the chore.");
    // Lies one second ahead, so the first second has no glint; the wait condition below treats a
    // negative time as power 0.
    _shineStart = Engine::Time::time() + 1.0;
    auto slots = ChoreGameUtils::SelectAvailableSlots(*tower, context->Model.Suggester);
    for (int i = 0; i < context->Model.Requirement; ++i) {
        // Throws when the other floors have fewer active and fallback slots together than the
        // requirement asks for.
        Engine::Transform* slot = slots.Next();
        const std::string& path = PickUniform(context->ChoreInfo.ItemSprites);
        auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
        if (!sprite) throw Core::InvalidOperationException("No chore item picture at " + path);
        Engine::GameObject* item = ChoreGameUtils::InstantiateItemInSlot(slot, sprite);
        ChoreGameUtils::InstantiateBling(item);
        ChoreGameUtils::AddTapHandler(item, [this, context](Engine::GameObject* go) { HandleTap(go); });
        // The two lists grow together, so one index names the same item in both. HandleTap clears
        // an entry in place and does not erase it, which keeps the indexes matched.
        _items.emplace_back(item);
        _itemSprites.push_back(sprite);
    }
    // The glint: the items' pictures are brightened by the shine power each frame.
    const int requirement = context->Model.Requirement;
    // The wait condition doubles as the update of each frame, so the brightening stops once the
    // last item is collected. At the peak power of 0.3 the colour channels reach 1.3. Collected
    // items have an empty Ref and are passed over.
    std::function<bool()> done = [this, requirement] {
        const double t = Engine::Time::time() - _shineStart;
        const float power = t >= 0 ? ChoreItemShine::PowerAt(t) : 0.0f;
        for (auto& item : _items) {
            if (!item) continue;
            if (auto* sr = item->GetComponent<Engine::SpriteRenderer>()) {
                const float v = 1.0f + power;
                sr->SetColor({v, v, v, 1});
            }
        }
        Engine::FrameLoop::Main().RequestFrame();
        return _collected >= requirement;
    };
    co_await Engine::WaitUntil(done);
}

// An item that is unknown or already counted is not found and is ignored. Null needs its own test,
// because it would match an entry cleared by an earlier tap. The event carries the source sprite,
// which has no hidden-area marks, so the flight shows the whole picture, and it is raised before
// the item is destroyed because the listener reads its position.
void ChoreGameCollectThings::HandleTap(Engine::GameObject* item) {
    auto it = std::find_if(_items.begin(), _items.end(), [item](const Engine::Ref<Engine::GameObject>& r) { return r.get() == item; });
    if (!item || it == _items.end()) return;
    const std::size_t index = static_cast<std::size_t>(it - _items.begin());
    *it = nullptr;  // counted once
    ++_collected;
    _context->EventBus->RaiseProgress(_collected, item, _itemSprites[index]);
    Framework::Taptic::Impact(Framework::ImpactFeedback::Light);
    ChoreGameUtils::DestroyItemInSlot(item);
}

}  // namespace GameFeature::ChoreGame
