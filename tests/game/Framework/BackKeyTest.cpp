// The back-key order: ascending priority, the newest first among equals, a popup
// always consumes, a held lock swallows; chains, optional entries and submits.
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "FrameworkScene/BackKeyHandler.h"
#include "FrameworkScene/BackKeyHandlerUtils.h"
#include "FrameworkScene/QuitPopupDaemon.h"
#include "engine/UI/Selectable.h"

using namespace Framework;

namespace FrameworkTest {
namespace {

// A receiver that records its name and answers as told.
struct Receiver : IBackKeyDelegate {
    Receiver(std::string name, bool consumes, std::vector<std::string>& log) : Name(std::move(name)), Consumes(consumes), Log(&log) {}
    bool Invoke() override {
        Log->push_back(Name);
        return Consumes;
    }
    std::string Name;
    bool Consumes;
    std::vector<std::string>* Log;
};

class BackKeyTest : public FrameworkFixture {};

TEST_F(BackKeyTest, ReceiversAreAskedByPriorityNewestFirstUntilOneConsumes) {
    struct Case {
        const char* What;
        std::vector<std::tuple<std::string, int, bool>> Receivers;  // name, priority, consumes (in order added)
        std::vector<std::string> Asked;
    };
    const Case cases[] = {
        {"lower priority first", {{"quit", 100, true}, {"story", -50, false}, {"popup", -100, false}},
         {"popup", "story", "quit"}},
        {"ties: the newest first", {{"old", -80, false}, {"new", -80, false}, {"last", 100, false}},
         {"new", "old", "last"}},
        {"the first that consumes ends it", {{"a", 0, false}, {"b", 1, true}, {"c", 2, true}}, {"a", "b"}},
        {"nobody consumes: nothing else happens", {{"a", 5, false}}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> log;
        std::vector<std::unique_ptr<Receiver>> receivers;
        for (auto& [name, priority, consumes] : c.Receivers) {
            receivers.push_back(std::make_unique<Receiver>(name, consumes, log));
            Manager().Add(receivers.back().get(), priority);
        }
        PressBack();
        EXPECT_EQ(log, c.Asked);
        for (auto& r : receivers) Manager().Remove(r.get());
    }
}

TEST_F(BackKeyTest, AHeldLockSwallowsTheKeyEverywhere) {
    std::vector<std::string> log;
    Receiver r("r", true, log);
    Manager().Add(&r, 0);
    {
        auto hold = System->BackKeyLock->Lock();
        PressBack();
        EXPECT_TRUE(log.empty()) << "the manager delivers nothing while the lock is held";
    }
    {
        // The input lock holds the back-key lock too.
        auto hold = System->InputLock->Lock();
        PressBack();
        EXPECT_TRUE(log.empty());
    }
    PressBack();
    EXPECT_EQ(log, std::vector<std::string>{"r"});
    Manager().Remove(&r);

    // A handler pressed directly (a back-key button, a touch blocker) swallows it.
    auto* go = Engine::GameObject::Create("Handler");
    auto* proxy = go->AddComponent<BackKeyHandlerProxy>();
    int called = 0;
    BackKeyHandlerUtils::Push(*proxy, &called, 0, [&] { ++called; });
    EXPECT_FALSE(proxy->Invoke()) << "not connected: the key passes";
    proxy->Connect(Manager(), 0);
    auto hold = System->BackKeyLock->Lock();
    EXPECT_TRUE(proxy->Invoke());
    EXPECT_EQ(called, 0);
    BackKeyHandler plain(*System->BackKeyLock);
    BackKeyHandlerUtils::Push(plain, &called, 0, [&] { ++called; });
    EXPECT_TRUE(plain.Invoke());
    EXPECT_EQ(called, 0);
}

TEST_F(BackKeyTest, ChainsOrderTheirEntriesAndPassOnWhenNothingConsumes) {
    BackKeyHandler handler(*System->BackKeyLock);
    std::vector<std::string> log;
    int keys[8];
    // More entries than the first reservation of four.
    for (int i = 0; i < 6; ++i) {
        BackKeyHandlerUtils::PushOptional(handler, &keys[i], 10 - i, [&log, i] {
            log.push_back("opt" + std::to_string(i));
            return false;
        });
    }
    EXPECT_FALSE(handler.Invoke()) << "only optional entries that decline: unconsumed";
    EXPECT_EQ(log, (std::vector<std::string>{"opt5", "opt4", "opt3", "opt2", "opt1", "opt0"}));

    log.clear();
    BackKeyHandlerUtils::Push(handler, &keys[6], 7, [&](BackKeyKey key) { log.push_back(key == &keys[6] ? "act" : "?"); });
    EXPECT_TRUE(handler.Invoke());
    // Pushed at 7, it stands before the entry already at 7.
    EXPECT_EQ(log, (std::vector<std::string>{"opt5", "opt4", "act"}));

    // A key pushed twice: Erase removes the later entry by index, the one of higher priority.
    BackKeyCallbackChain chain(4);
    int k = 0;
    chain.Push(&k, 1, std::function<void()>([&] { log.push_back("low"); }));
    chain.Push(&k, 9, std::function<void()>([&] { log.push_back("high"); }));
    chain.Erase(&k);
    log.clear();
    EXPECT_TRUE(chain.Invoke());
    EXPECT_EQ(log, std::vector<std::string>{"low"});
}

TEST_F(BackKeyTest, AHandlerThatDeclinesLetsTheManagerAskTheNext) {
    auto* go = Engine::GameObject::Create("Screen");
    auto* behaviour = go->AddComponent<BackKeyHandlerBehaviour>();
    go->SetActive(false);
    behaviour->_system = System;
    behaviour->_priority = -10;
    go->SetActive(true);
    int key = 0;
    BackKeyHandlerUtils::PushOptional(*behaviour, &key, 0, [] { return false; });
    std::vector<std::string> log;
    Receiver next("next", true, log);
    Manager().Add(&next, 0);
    PressBack();
    EXPECT_EQ(log, std::vector<std::string>{"next"});
    go->SetActive(false);
    EXPECT_EQ(Manager().IndexOf(behaviour), -1) << "a disabled behaviour leaves the manager";
    Manager().Remove(&next);
}

// A screen that counts submits.
struct SubmitCounter : Engine::Component, ISubmitHandler {
    void Submit(Engine::GameObject*) override { ++Count; }
    int Count = 0;
};

TEST_F(BackKeyTest, SubmitOnBackKeyTurnsTheKeyIntoASubmitOnlyForAUsableButton) {
    auto* screen = Engine::GameObject::Create("Screen");
    auto* counter = screen->AddComponent<SubmitCounter>();
    auto* proxy = screen->AddComponent<BackKeyHandlerProxy>();
    proxy->Connect(Manager(), 0);
    auto* buttonGo = Engine::GameObject::CreateUI("Button", screen->transform());
    auto* button = buttonGo->AddComponent<Engine::Button>();
    auto* submitGo = Engine::GameObject::Create("Submit", buttonGo->transform());
    submitGo->SetActive(false);
    auto* submit = submitGo->AddComponent<SubmitOnBackKey>();
    submit->_interactableProvider = button;
    submitGo->SetActive(true);

    PressBack();
    EXPECT_EQ(counter->Count, 1);
    button->SetInteractable(false);
    PressBack();
    EXPECT_EQ(counter->Count, 1) << "a button that cannot be pressed lets the key pass";
    button->SetInteractable(true);
    submitGo->SetActive(false);
    EXPECT_EQ(proxy->IndexOf(submit), -1);
}

}  // namespace
}  // namespace FrameworkTest
