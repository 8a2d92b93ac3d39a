/*
 * Puts a posing cat and a gold counter into the active scene and lets the cat earn gold in an
 * endless loop. Install makes the wallet and pencil state, wraps them in the display values and
 * gives those to both the widget and the coin effect, so the two work on the same numbers.
 * EarnLoop then runs detached, taking wallet and effect from the per-runtime state, which must be
 * filled before it starts. It ends once the coins' starting point is gone.
 */
#include "DemoCats/DemoCats.h"

#include <memory>

#include "CoreScene/CanvasFactory.h"
#include "CoreScene/CanvasRegistry.h"
#include "GameBase/PencilUpdateFlag.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/PencilState.h"
#include "GameModels/Wallet.h"
#include "GameServicesScene/EarnEffectTemplates.h"
#include "GameServicesScene/MoneyEarnEffect.h"
#include "GameUIBase/MoneyWidgetTemplates.h"
#include "WorldObjects/CatClips.h"
#include "WorldObjects/CatPoseAnimationController.h"
#include "engine/Animation/VectorAnimation.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Task.h"

namespace App::DemoCats {

namespace {

// What the demonstration keeps in the current runtime.
struct DemoCatsState {
    std::shared_ptr<GameModels::Wallet> Wallet;
    std::shared_ptr<GameModels::PencilState> Pencils;
    std::shared_ptr<GameModels::DisplayValues> Values;
    std::shared_ptr<GameBase::PencilUpdateFlag> Flag;
    std::shared_ptr<GameServices::MoneyEarnEffect> Effect;
};
DemoCatsState& S() { return Engine::Runtime::Current().Get<DemoCatsState>(); }

// The coins start at the cat's head: a point of the effect canvas over it.
Engine::Task<void> EarnLoop(Engine::Ref<Engine::RectTransform> from) {
    co_await Engine::Delay(0.4);
    // Checked once a round, after the pause. A round lasts as long as the coin flight plus two
    // seconds; the first starts after 0.4 seconds.
    while (from) {
        auto& s = S();
        s.Wallet->PlusGold(GameBase::Gold(5));  // the transaction comes first
        // Read anew each round, so the coins follow the point if the layout moves it.
        const Engine::Vector3 p = from->position();
        co_await s.Effect->PlayAsync(GameBase::Gold(5), {p.x, p.y}, 0.0f);
        co_await Engine::Delay(2.0);
    }
}

}  // namespace

void Install() {
    auto& s = S();
    s.Wallet = std::make_shared<GameModels::Wallet>(120, 0, 0);
    s.Pencils = std::make_shared<GameModels::PencilState>(GameModels::PencilState::CreateInitialState());
    // Each object here is built from the ones above it: the values need wallet and pencils, and
    // the effect needs values and flag.
    s.Values = std::make_shared<GameModels::DisplayValues>(s.Wallet, s.Pencils);
    s.Flag = std::make_shared<GameBase::PencilUpdateFlag>();
    GameServices::EarnEffectTemplates::Register();
    s.Effect = std::make_shared<GameServices::MoneyEarnEffect>(s.Values, s.Flag);

    // The cat, right of the board, sitting and looping its sequences.
    WorldObjects::CatClips::RegisterAddresses();
    // If the clip cannot be loaded the cat is left out, and the widget and the coins still work.
    if (auto clip = WorldObjects::CatClips::Load(GameBase::CatType::Normal)) {
        auto* anchor = Engine::GameObject::Create("CatAnchor");
        anchor->transform()->SetPosition({5.6f, -5.5f, 0});
        anchor->transform()->SetLocalScale({1.3f, 1.3f, 1});
        auto* cat = WorldObjects::CatClips::CreateCat("Cat_00_Normal", anchor->transform(), clip);
        // Above the sprite cats of the demonstration scene, which use the orders 1 to 3.
        cat->GetComponent<Engine::VectorClip>()->SetSortingOrder(5);
        cat->PlayPose(GameBase::CatPoseType::Sit);
    }

    // The effect canvas with the widget left of the board and the coins' starting point.
    Engine::RectTransform* canvas = Core::CanvasFactory::Create(50);
    Core::CanvasRegistry::RegisterCanvas(Core::CanvasType::Effect, canvas);
    GameUIBase::MoneyWidgetTemplates::CreateGoldWidget(canvas, {0, 0.5f}, {230, 0}, s.Values);
    GameUIBase::MoneyWidgetTemplates::CreateFallbackWidgets(canvas, s.Values, s.Pencils);
    // An object without a graphic that serves as a position. It is placed on the canvas
    // independently of the cat's world position, so moving the cat means adjusting this offset
    // too.
    auto* from = Engine::GameObject::CreateUI("CoinsFrom", canvas);
    from->rectTransform()->SetAnchorMin({0.5f, 0.5f});
    from->rectTransform()->SetAnchorMax({0.5f, 0.5f});
    from->rectTransform()->SetAnchoredPosition({345, -180});
    EarnLoop(Engine::Ref<Engine::RectTransform>(from->rectTransform())).Forget();
}

}  // namespace App::DemoCats
