// The designer toolkit on the scene graph: the object registry, actions, triggers, the
// object switch, payload hand-over, the asset list installer, the UV scroller and the
// notification receiver.
#include <any>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "FrameworkScene/ActionBehaviour.h"
#include "Framework/AssetListInstaller.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/GameObjectRegistry.h"
#include "Framework/MessageBus.h"
#include "FrameworkScene/NotificationMarker.h"
#include "FrameworkScene/ObjectSwitch.h"
#include "FrameworkScene/PayloadAdapter.h"
#include "FrameworkScene/TriggerBehaviours.h"
#include "FrameworkScene/UVOffsetMeshEffect.h"
#include "GameUIBase/UiKit.h"
#include "engine/Animation/PlayableDirector.h"
#include "engine/Render/RenderPipeline.h"
#include "engine/Render/Renderer.h"
#include "engine/UI/Graphic.h"

namespace FrameworkTest {
namespace {

using namespace Framework;
using Engine::GameObject;

// Adds an object registry and two logs to the base fixture: error lines from the engine log, and
// events that the tests' own callbacks write down in order.
class SceneToolkitTest : public FrameworkFixture {
protected:
    void SetUp() override {
        // Comes first, because the container used two lines below has to exist.
        FrameworkFixture::SetUp();
        Registry = std::make_shared<GameObjectRegistry>();
        Container->Install(*Registry);
        // The listener captures this, so it must be removed before the fixture goes away. Only
        // error lines are kept, which lets a test count them exactly.
        _listener = Engine::Log::AddListener([this](const Engine::LogLine& line) {
            if (line.Level == Engine::LogLevel::Error) Errors.push_back(line.Text);
        });
    }
    void TearDown() override {
        // Removed before the base fixture is torn down, so errors logged during that no longer
        // reach this object.
        Engine::Log::RemoveListener(_listener);
        FrameworkFixture::TearDown();
    }
    // An object made inactive, given its components by fill, then activated.
    template <class F>
    static GameObject* Make(const std::string& name, F fill, Engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // Made inactive first, so that the components do not see their enabling until fill has set
        // their fields. Without this, a component would be enabled at the moment it is added, with
        // a null registry or no listener.
        go->SetActive(false);
        fill(*go);
        go->SetActive(true);
        return go;
    }

    std::shared_ptr<GameObjectRegistry> Registry;
    std::vector<std::string> Errors;
    std::vector<std::string> Events;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(SceneToolkitTest, TheRegistryResolvesOnlyRegisteredIds) {
    EXPECT_EQ(Container->Resolve<GameObjectRegistry>(), Registry);
    GameObject* button = GameObject::Create("PlayButton");
    GameObject* found = nullptr;
    // Two ways to ask for a missing id: TryResolve answers false, the index operator throws.
    EXPECT_FALSE(Registry->TryResolve(GameObjectIds::NonogramPlayButton, found));
    EXPECT_THROW((void)(*Registry)[GameObjectIds::NonogramPlayButton], Core::KeyNotFoundException);

    GameObject* holder = Make("Register", [&](GameObject& go) {
        auto* r = go.AddComponent<GameObjectRegisterBehaviour>();
        r->_registry = Registry;
        // The second entry names the object that carries the component, so one behaviour can
        // register itself along with others.
        r->_list = {{GameObjectIds::NonogramPlayButton, button}, {GameObjectIds::QuestCell, &go}};
    });
    EXPECT_EQ((*Registry)[GameObjectIds::NonogramPlayButton], button);
    EXPECT_TRUE(Registry->TryResolve(GameObjectIds::QuestCell, found));
    EXPECT_EQ(found, holder);
    // An id that is taken is refused even for a different object; the first registration stays.
    EXPECT_THROW(Registry->Register(GameObjectIds::QuestCell, button), Core::ArgumentException);

    // The entries come and go with the component: disabling takes them out, enabling puts them
    // back in.
    holder->SetActive(false);
    EXPECT_FALSE(Registry->TryResolve(GameObjectIds::NonogramPlayButton, found)) << "findable only while enabled";
    holder->SetActive(true);
    // The holder is enabled and its entry was put back, yet the lookup must fail and also clear
    // the output, which still held the earlier object.
    Engine::DestroyImmediate(button);
    EXPECT_FALSE(Registry->TryResolve(GameObjectIds::NonogramPlayButton, found)) << "a destroyed object never resolves";
    EXPECT_EQ(found, nullptr);

    // Installing into another container empties the same registry object, so entries from an
    // earlier installation do not carry over.
    Container->CreateSubContainer()->Install(*Registry);
    EXPECT_EQ(Registry->Count(), 0) << "each installation starts empty";
}

TEST_F(SceneToolkitTest, ResolveAsyncCompletesOnTheFrameCheckAfterRegistration) {
    // The id is asked for before the object exists. Creating an object of the same name is not
    // enough; the wait ends only after a registration.
    auto wait = Registry->ResolveAsync("BoardEffectRoot");
    GameObject* root = GameObject::Create("BoardEffectRoot");
    Frame(2);
    EXPECT_FALSE(wait.IsCompleted());
    Registry->Register("BoardEffectRoot", root);
    EXPECT_FALSE(wait.IsCompleted()) << "checked once per frame";
    Frame();
    ASSERT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_EQ(wait.Result(), root);

    Engine::CancellationTokenSource cts;
    auto cancelled = Registry->ResolveAsync("Never", cts.Token());
    cts.Cancel();
    Frame();
    // Either way of ending counts as cancelled here; what matters is that the wait does not stay
    // open.
    EXPECT_TRUE(cancelled.IsFaulted() || cancelled.IsCanceled());
}

TEST_F(SceneToolkitTest, LifeTriggersRaiseAtTheirMoments) {
    GameObject* go = Make("Triggers", [&](GameObject& g) {
        g.AddComponent<TriggerBehaviour_Start>()->Callback.AddListener([&] { Events.push_back("start"); });
        g.AddComponent<TriggerBehaviour_OnEnable>()->Callback.AddListener([&] { Events.push_back("enable"); });
        g.AddComponent<TriggerBehaviour_OnDisable>()->Callback.AddListener([&] { Events.push_back("disable"); });
        g.AddComponent<TriggerBehaviour_OnDestroy>()->Callback.AddListener([&] { Events.push_back("destroy"); });
        g.AddComponent<TriggerBehaviour_OnPointerClick>()->Callback = [&](GameObject* o) { Events.push_back("click:" + o->GetName()); };
    });
    // Activating raises the enable event within the call, while start waits for the next frame.
    EXPECT_EQ(Events, std::vector<std::string>{"enable"});
    Frame();
    Engine::PointerEventData e;
    // Calls the handler directly, so no touch or hit test is involved.
    go->GetComponent<TriggerBehaviour_OnPointerClick>()->OnPointerClick(e);
    // Disabled by hand before the destruction. The object is then already inactive, so the
    // destruction adds the destroy event but no second disable.
    go->SetActive(false);
    Engine::DestroyImmediate(go);
    EXPECT_EQ(Events, (std::vector<std::string>{"enable", "start", "click:Triggers", "disable", "destroy"}));
}

TEST_F(SceneToolkitTest, OnEnableYieldRaisesOnceAFrameAfterTheLastEnabling) {
    TriggerBehaviour_OnEnableYield* trigger = nullptr;
    GameObject* go = Make("Yield", [&](GameObject& g) {
        trigger = g.AddComponent<TriggerBehaviour_OnEnableYield>();
        trigger->_callback.AddListener([&] { Events.push_back("yield"); });
    });
    // With the activation in Make this gives two enablings within one frame, and the expected
    // result is still a single event.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(Events.empty());
    Frame();
    EXPECT_EQ(Events, std::vector<std::string>{"yield"});
    // Staying enabled must not raise it again on later frames.
    Frame(3);
    EXPECT_EQ(Events.size(), 1u);
    go->SetActive(false);
    Frame(2);
    EXPECT_EQ(Events.size(), 1u) << "disabled before the frame: nothing";
}

TEST_F(SceneToolkitTest, CoroutineDelayWaitsGameTimeAfterEachEnabling) {
    GameObject* go = Make("Delay", [&](GameObject& g) {
        auto* t = g.AddComponent<TriggerBehaviour_CoroutineDelay>();
        t->_delay = 0.5f;
        t->_callback.AddListener([&] { Events.push_back("delay"); });
    });
    // The delay is 0.5 s: 20 frames stay below it, and 12 more make 32 frames, about 0.53 s, which
    // is just past it.
    Frame(20);  // 0.33 s
    EXPECT_TRUE(Events.empty());
    Frame(12);
    EXPECT_EQ(Events.size(), 1u);
    // Enabling again starts a second wait of 0.5 s. The object is destroyed at once, and the 60
    // frames that follow are a full second, so a wait that lived on would have shown.
    go->SetActive(false);
    go->SetActive(true);
    Engine::DestroyImmediate(go);
    Frame(60);
    EXPECT_EQ(Events.size(), 1u) << "a wait whose component is gone raises nothing";
}

TEST_F(SceneToolkitTest, MessageTriggersHearTheirTopicAndTheFeedHearsAll) {
    auto* bus = System->MessageBus.get();
    Make("Listeners", [&](GameObject& g) {
        auto* feed = g.AddComponent<TriggerBehaviour_MessageFeed>();
        feed->_system = System;
        feed->_callback.AddListener([&](const std::string& topic, const std::any& arg) {
            // The cast throws for any other type, so the messages in this test have to carry a
            // std::string and not a plain literal.
            Events.push_back("feed:" + topic + "=" + std::any_cast<std::string>(arg));
        });
        auto* topic = g.AddComponent<TriggerBehaviour_MessageTopic>();
        topic->_system = System;
        topic->_topic = "Open";
        topic->_callback.AddListener([&] { Events.push_back("topic"); });
    });
    // Sent before the first frame, so the components have not started and nobody hears it.
    bus->Send("Open", std::string("a"));
    EXPECT_TRUE(Events.empty()) << "listeners join when they start";
    Frame();
    GameObject* sender = Make("Sender", [&](GameObject& g) {
        auto* send = g.AddComponent<ActionBehaviour_MessageSend>();
        send->_system = System;
        send->_topic = "Open";
        send->_args = "b";
    });
    sender->GetComponent<ActionBehaviour_MessageSend>()->Execute();
    bus->Send("Other", std::string("c"));
    // The topic listener is heard before the feed although the feed was added first. A message on
    // another topic reaches the feed alone.
    EXPECT_EQ(Events, (std::vector<std::string>{"topic", "feed:Open=b", "feed:Other=c"}));
    Engine::DestroyImmediate(GameObject::Find("Listeners"));
    // Leaving the bus matters because it outlives the listeners and would otherwise call into
    // destroyed components.
    EXPECT_FALSE(bus->HasTopic("Open")) << "destroyed listeners leave the bus";
}

TEST_F(SceneToolkitTest, ObjectSwitchAppliesEachListBothWays) {
    GameObject* shown = GameObject::Create("Shown");
    GameObject* hidden = GameObject::Create("Hidden");
    GameObject* imageObject = GameUIBase::UiKit::Box("Image", PopupRoot, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* image = imageObject->AddComponent<Engine::Image>();
    auto* component = GameObject::Create("WithComponent")->AddComponent<TriggerBehaviour_OnEnable>();
    auto onSprite = std::make_shared<Engine::Sprite>();
    auto offSprite = std::make_shared<Engine::Sprite>();
    auto* sw = GameObject::Create("Switch")->AddComponent<ObjectSwitch>();
    // The flag is the state that a target takes when the switch is on; off applies the opposite.
    // So the hidden object, entered with false, is active exactly while the switch is off.
    sw->_gameObjects = {{shown, true}, {hidden, false}};
    // Works on the enabled flag of one component and leaves its object active.
    sw->_components = {{component, false}};
    // Colours and sprites have no opposite, so their entries name both values, first the one for
    // on and then the one for off.
    sw->_graphicColors = {{image, Engine::Color::red(), Engine::Color::blue()}};
    sw->_imageSprites = {{image, onSprite, offSprite}};
    sw->Set(true);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(component->enabled());
    EXPECT_EQ(image->color(), Engine::Color::red());
    EXPECT_EQ(image->sprite(), onSprite);
    sw->Set(false);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf()) << "OnActive false: off activates it";
    EXPECT_TRUE(component->enabled());
    EXPECT_EQ(image->color(), Engine::Color::blue());
    EXPECT_EQ(image->sprite(), offSprite);
    // The list still has its entry for this object, so the next switching meets a target that no
    // longer exists.
    Engine::DestroyImmediate(shown);
    EXPECT_NO_THROW(sw->Set(true)) << "a target that is gone is skipped";

    auto* group = GameObject::Create("Group")->AddComponent<GraphicGroup>();
    group->Members = {image};
    group->SetColor(Engine::Color::green());
    EXPECT_EQ(image->color(), Engine::Color::green());
}

TEST_F(SceneToolkitTest, DestroyAndPopupExitAndBackKeyActions) {
    GameObject* self = Make("SelfDestroy", [](GameObject& g) { g.AddComponent<ActionBehaviour_Destroy>(); });
    self->GetComponent<ActionBehaviour_Destroy>()->Execute();
    // The destruction is only requested at this point, so the pointer may still be read until the
    // frame below.
    EXPECT_TRUE(self->IsDestroyRequested()) << "its own object by default";
    // A target set to null differs from one never set: it does not fall back to the action's own
    // object but is reported as an error.
    auto* other = Make("Other", [](GameObject& g) { g.AddComponent<ActionBehaviour_Destroy>()->SetTarget(nullptr); })
                      ->GetComponent<ActionBehaviour_Destroy>();
    other->Execute();
    // Stops the test when the count is wrong, because the next line reads the first entry.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "[ActionBehaviour_Destroy] Target is null.");
    Frame();

    // The popup exit closes the popup that contains the action.
    YesNoPopup& popup = System->GlobalPopupOpener->YesNo("Title", "Content");
    // Made as a child of the popup, because the action finds what to close by looking at where it
    // sits.
    auto* exitAction = GameObject::Create("ExitAction", popup.transform())->AddComponent<ActionBehaviour_PopupExit>();
    exitAction->Execute();
    Frame(30);
    EXPECT_FALSE(Stack().IsOpen(popup.gameObject()));

    // The back-key action presses the nearest handler; the answer is ignored.
    int pressed = 0;
    GameObject* screen = Make("Screen", [&](GameObject& g) { g.AddComponent<BackKeyHandlerBehaviour>()->_system = System; });
    BackKeyHandlerUtils::Push(*screen->GetComponent<BackKeyHandlerBehaviour>(), &pressed, 0, [&] { ++pressed; });
    // A child of the screen, so the handler is found on an ancestor and not on the action's own
    // object.
    auto* backAction = GameObject::Create("Back", screen->transform())->AddComponent<ActionBehaviour_BackKey>();
    backAction->Execute();
    EXPECT_EQ(pressed, 1);
    // Nothing lies above this object, so the press finds no handler and adds the second error to
    // the one from the null target.
    GameObject::Create("Orphan")->AddComponent<ActionBehaviour_BackKey>()->Execute();
    EXPECT_EQ(Errors.size(), 2u) << "no handler above: reported";
}

TEST_F(SceneToolkitTest, PointerGuideWaitsForItsIdUnderTheInputLockAndShowsThere) {
    int tapped = 0;
    ActionBehaviour_PointerGuide* action = nullptr;
    Make("Guide", [&](GameObject& g) {
        action = g.AddComponent<ActionBehaviour_PointerGuide>();
        action->_system = System;
        action->_gameObjectRegistry = Registry;
        // Makes the action look up its target by id in the registry instead of taking a transform
        // that was set on it.
        action->_useExplicitTransform = false;
        action->_targetGameObjectId = GameObjectIds::NonogramPlayButton;
        action->_callback.AddListener([&] { ++tapped; });
    });
    action->Execute();
    Frame(120);  // two seconds
    // The input lock is held during the whole wait, and a missing id does not end it: after 120
    // frames there is still no guide.
    EXPECT_GT(TouchLock::Count(), 0) << "input blocked while the id is missing";
    EXPECT_EQ(System->PointerGuideFactory->Last(), nullptr);
    GameObject* button = GameObject::Create("PlayButton");
    // An uneven position, so that a guide left at the origin or with x and y mixed up would fail
    // the checks.
    button->transform()->SetPosition({2, 3, 0});
    Registry->Register(GameObjectIds::NonogramPlayButton, button);
    Frame(3);
    PointerGuideLayer* layer = System->PointerGuideFactory->Last();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->_container->position().x, 2);
    EXPECT_FLOAT_EQ(layer->_container->position().y, 3);
    // The lock covers the wait only. Once the guide is on screen it must be free, or the tap that
    // the guide asks for could not get through.
    ExpectNothingHeld("guide shown");
    layer->HandleOnClick();
    EXPECT_EQ(tapped, 1);

    // Destroyed while it waits: the wait ends and input comes back.
    Make("Guide2", [&](GameObject& g) {
        action = g.AddComponent<ActionBehaviour_PointerGuide>();
        action->_system = System;
        action->_gameObjectRegistry = Registry;
        action->_useExplicitTransform = false;
        action->_targetGameObjectId = "NeverRegistered";
        // The delay of 0.2 s is 12 frames. After the 30 frames below it is over, so the action is
        // destroyed while it waits for the id and not during the delay.
        action->_delay = 0.2f;
    });
    action->Execute();
    Frame(30);
    EXPECT_GT(TouchLock::Count(), 0);
    Engine::DestroyImmediate(action->gameObject());
    // The destroyed action cannot release anything through a later click, so the wait itself has
    // to notice the loss and give the lock back.
    Frame(2);
    ExpectNothingHeld("action destroyed while waiting");
}

TEST_F(SceneToolkitTest, APayloadIsHandedToTheFirstInstanceOnce) {
    Engine::Prefab prefab("Popup", [](GameObject& root) { root.AddComponent<PayloadAdapter>(); });
    // The payload is attached to the prefab, before an instance exists, and is moved on when the
    // first one is made.
    PayloadAdapterUtils::SetPayloadForPrefab(prefab, std::string("context"));
    auto* first = Engine::Instantiate<PayloadAdapter>(prefab);
    // Comes from the same prefab but finds nothing, so a payload meant for one opening does not
    // leak into the next.
    auto* second = Engine::Instantiate<PayloadAdapter>(prefab);
    ASSERT_TRUE(first->Payload().has_value());
    EXPECT_EQ(std::any_cast<std::string>(first->Payload()), "context");
    EXPECT_EQ(std::any_cast<std::string>(first->Payload()), "context") << "kept once taken";
    EXPECT_FALSE(second->Payload().has_value()) << "the container ended with the first hand-over";

    Engine::Prefab bare("Bare", [](GameObject&) {});
    // Setting a payload on a prefab without an adapter is accepted; the error comes when it is
    // instantiated and nobody can take the payload.
    PayloadAdapterUtils::SetPayloadForPrefab(bare, 1);
    EXPECT_THROW(Engine::Instantiate(bare), Core::InvalidOperationException);
}

TEST_F(SceneToolkitTest, AssetListStopsAtTheFirstEmptyEntry) {
    struct TableA {};
    struct TableB {};
    AssetListInstaller installer;
    auto a = std::make_shared<TableA>();
    // The empty entry stands in the middle on purpose. The list ends there, so the valid table
    // after it is never bound, and the container has no binding for that type.
    installer._assets = {AssetListInstaller::Entry::Of(a), AssetListInstaller::Entry::Of<TableB>(nullptr),
                         AssetListInstaller::Entry::Of(std::make_shared<TableB>())};
    auto c = std::make_shared<Engine::DiContainer>();
    c->Install(installer);
    EXPECT_EQ(c->Resolve<TableA>(), a);
    EXPECT_FALSE(c->HasBinding<TableB>());
}

TEST_F(SceneToolkitTest, UVOffsetRebuildsOnlyOnAChange) {
    GameObject* go = GameUIBase::UiKit::Box("Scroll", PopupRoot, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameUIBase::UiKit::Panel(go, Engine::Color::white());
    auto* effect = go->AddComponent<UVOffsetMeshEffect>();
    auto renderer = Engine::Renderer::CreateOffscreen(108, 192);
    auto render = [&] { Engine::RenderPipeline::RenderFrame(*renderer); };
    // The mesh is built while a frame is rendered and not when a value is set, so a render has to
    // come before each reading of the count.
    render();
    const int built = effect->ModifiedMeshCount();
    EXPECT_EQ(built, 1);
    // Zero is also the offset the effect starts with, so nothing has changed and the count stays
    // at 1.
    effect->SetUVOffset({0, 0});
    render();
    EXPECT_EQ(effect->ModifiedMeshCount(), built) << "the same offset rebuilds nothing";
    effect->SetUVOffset({0.25f, 0});
    render();
    EXPECT_EQ(effect->ModifiedMeshCount(), built + 1);
    std::vector<Engine::RenderVertex> vertices(1);
    vertices[0].uv = {0.5f, 0.5f};
    std::vector<int> indices;
    // Called directly to see the numbers: the offset of 0.25 is added to u, so 0.5 becomes 0.75,
    // and v stays at 0.5.
    effect->ModifyMesh(vertices, indices);
    EXPECT_EQ(vertices[0].uv, (Engine::Vector2{0.75f, 0.5f}));
}

TEST_F(SceneToolkitTest, TheNotificationReceiverForwardsOnlyNotificationMarkers) {
    // Has to come before the timeline is read, so that the type name in the text leads to a marker
    // of this class.
    NotificationMarker::RegisterType();
    auto timeline = Engine::TimelineAsset::FromJson(
        R"({"duration": 2, "markers": [
            {"type": "NotificationMarker", "name": "Open", "time": 0.5, "Float0": 1.5},
            {"type": "SignalEmitter", "name": "Other", "time": 0.6, "signal": "x"}]})",
        "Notify");
    ASSERT_NE(timeline, nullptr);
    // Shows that the marker's own field was read from the text along with its name and time.
    EXPECT_FLOAT_EQ(dynamic_cast<NotificationMarker*>(timeline->markers()[0].get())->Float0, 1.5f);
    GameObject* go = GameObject::Create("Director");
    auto* director = go->AddComponent<Engine::PlayableDirector>();
    std::vector<std::string> seen;
    go->AddComponent<NotificationReceiver>()->Callback = [&](GameObject* o, const std::string& name, double time) {
        seen.push_back(o->GetName() + ":" + name + "@" + std::to_string(time));
    };
    director->SetPlayableAsset(timeline);
    director->Play();
    // 60 frames are one second of a two-second timeline, enough to pass both markers, at 0.5 s and
    // at 0.6 s.
    Frame(60);
    // The signal marker adds nothing to the list. The time handed over is the marker's own 0.5,
    // and both sides use the same conversion, so the digits agree.
    EXPECT_EQ(seen, std::vector<std::string>{"Director:Open@" + std::to_string(0.5)});
}

}  // namespace
}  // namespace FrameworkTest
